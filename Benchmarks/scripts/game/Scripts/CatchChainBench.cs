using System;
using System.Collections;
using OrvexEngine;

namespace GameBenchmarks
{
    // The second set's main basket with its start-up left out (it loads the
    // sounds, sets its clips' speeds and walks in): the benchmark readies it
    // itself. Its catch is the game's.
    public class BenchBasketB : MainBasketB
    {
        public new void Start()
        {
        }
    }

    // The catch written by hand, step for step the game's with each step
    // calling the next straight: the relay calls the basket it found up its
    // parents on its first entry, the basket calls the projectile's stick,
    // and the projectile goes home once its move has finished.
    public class HandPickupTrigger : MonoBehaviour
    {
        public bool armed = true;
        HandBasketB basket;
        bool looked;

        public void OnTriggerEnter(Collider other)
        {
            if (!armed)
                return;
            if (!looked)
            {
                for (Transform t = transform.parent; t != null && basket == null; t = t.parent)
                    basket = t.GetComponent<HandBasketB>();
                looked = true;
            }
            if ((object)basket != null)
                basket.CatchDirect(other.gameObject);
            armed = false;
            StartCoroutine(Rearm(RealTime.WaitSeconds(2f)));
        }

        IEnumerator Rearm(float gameSeconds)
        {
            return PlayRoutine.After(gameSeconds, () => armed = true);
        }
    }

    // MainBasketCore.Catch with the projectile's stick called on the hand-written
    // projectile; the effects' faces are left out as the bench runs with
    // effects off.
    public class HandBasketB : BenchBasketB
    {
        public void CatchDirect(GameObject thrown)
        {
            HandProjectileB projectile = thrown ? thrown.GetComponent<HandProjectileB>() : null;
            if (!projectile || projectile.Set != Set)
                return;
            Tween.Stop(gameObject);
            if (state == FirstCatch)
                return;
            if (state == Holding)
                holdStart = Time.time;
            else if (state == Ready)
                state = FirstCatch;
            PlaySceneCore controller = Controller;
            if (controller.soundOn)
                audio.PlayOneShot(catchSound);
            bodyAnimation.Blend(GameLiterals.BasketHitAnimation, 1f, 0.3f);
            OnCaught(thrown);
            projectile.StickDirect(catchPoint);
            bonus = CatchBonus.Earned(projectile, name);
            if (bonus)
                OnBonus();
            int points = CatchBonus.Points(pointsFactor * projectile.points[controller.level], bonus);
            AddScore(points);
            lastTag = thrown.tag;
            scoreText.Text = points.ToString();
            Tween.MoveFrom(scorePopup, Tween.Hash(GameLiterals.TweenY, -0.27f,
                                                  GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
                                                  GameLiterals.TweenCompletionMethod, GameLiterals.ScoreShownMethod,
                                                  GameLiterals.TweenCompletionTarget, gameObject));
        }
    }

    // The second set's projectile sticking by the same two tweens without a
    // completion message: after the frame's updates it reads whether its move
    // has finished and then goes home itself. It has no holder to tell (the
    // basket takes no message when a projectile leaves it).
    public class HandProjectileB : ProjectileB
    {
        Tween stickMove;

        public void StickDirect(Transform target)
        {
            timeoutArmed = false;
            rigidbody.isKinematic = true;
            float duration = RealTime.TweenSeconds(1f);
            Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenPosition, target.position,
                                                GameLiterals.TweenDuration, duration));
            stickMove = (Tween)GetComponent(typeof(Tween));
            Tween.RotateTo(gameObject, Tween.Hash(GameLiterals.TweenRotation, target.eulerAngles,
                                                  GameLiterals.TweenDuration, duration));
            CountKind();
        }

        public void LateUpdate()
        {
            Tween move = stickMove;
            if ((object)move == null || move.isRunning || move.progress < 1f)
                return;
            stickMove = null;
            ResetProjectile();
        }
    }

    // One catch of the second set on each side: a basket under a root with
    // its pickup trigger below it, and a projectile that enters the trigger;
    // the game's classes on one side, the hand-written ones on the other.
    // A shared controller (switched off: its frames are no part of the
    // catch) takes the points. Sound, voice and effects are off.
    public static class CatchChainBench
    {
        class Side
        {
            public GameObject root;
            public MonoBehaviour trigger;
            public MainBasketCore basket;
            public ProjectileCore projectile;
            public Collider thrown;
        }

        static readonly Side[] s_Sides = new Side[2];
        static readonly int[] s_Home = new int[2];
        static TextAsset s_Font;
        static GameObject s_Shared;
        static PlaySceneControllerB s_Controller;
        static PlaySceneCore s_OtherController;
        static PlaySceneControllerB s_OtherInstance;

        static int Of(bool game)
        {
            return game ? 1 : 0;
        }

        // Whether the scene is all there: another benchmark of the program
        // loads a level, which takes every scene with it.
        public static bool Alive()
        {
            return s_Shared && s_Controller && s_Sides[0] != null && s_Sides[0].root && s_Sides[1] != null &&
                   s_Sides[1].root;
        }

        // The shared controller made, the sides left to Remake.
        public static bool Make(TextAsset font)
        {
            s_Font = font;
            s_Sides[0] = null;
            s_Sides[1] = null;
            PlaySceneCore before = PlaySet.B.controller;
            PlaySceneControllerB beforeInstance = PlaySceneControllerB.instance;
            s_Shared = new GameObject("Catch chain");
            s_Controller = BenchScene.Add<BenchControllerB>("Controller", s_Shared.transform);
            s_Controller.bonusBlock = int.MaxValue;
            s_Controller.scoreText = BenchScene.Label("Score", s_Shared.transform, font);
            s_Controller.soundOn = false;
            s_Controller.voiceOn = false;
            s_Controller.effectsOn = false;
            s_Controller.state = PlaySceneCore.Idle;
            s_Controller.enabled = false;
            // Its waking made it the set's; the set is given back until a run.
            PlaySet.B.controller = before;
            PlaySceneControllerB.instance = beforeInstance;
            return true;
        }

        // A new side, its earlier objects (if any) destroyed: the animations
        // that need the basket's clips. The basket's points label is the
        // earlier basket's, moved over: a new one only adds the warnings of
        // its start-up (the bench's font has no texture).
        public static Animation[] Remake(bool game)
        {
            Side old = s_Sides[Of(game)];
            SpriteText points = null;
            if (old != null)
            {
                points = old.basket.scoreText;
                points.transform.parent = s_Shared.transform;
                OrvexEngine.Object.DestroyImmediate(old.root);
            }
            return MakeSide(game, points);
        }

        static Animation[] MakeSide(bool game, SpriteText points)
        {
            Side side = new Side();
            side.root = new GameObject(game ? "Game catch" : "Hand catch");
            GameObject basketObject = BenchScene.Child("Basket", side.root.transform);
            MainBasketCore basket = (MainBasketCore)basketObject.AddComponent(game ? typeof(BenchBasketB)
                                                                                  : typeof(HandBasketB));
            Transform t = basketObject.transform;
            GameObject catchPoint = BenchScene.Child("Catch point", t);
            catchPoint.transform.localPosition = new Vector3(0f, 0.5f, 0f);
            basket.catchPoint = catchPoint.transform;
            basket.bodyAnimation = BenchScene.Add<Animation>("Body", t);
            basket.extraAnimation = BenchScene.Add<Animation>("Extra", t);
            if (points == null)
                points = BenchScene.Label("Points", t, s_Font);
            points.transform.parent = t;
            points.transform.localPosition = Vector3.zero;
            basket.scoreText = points;
            basket.scorePopup = basket.scoreText.gameObject;
            basket.pointsFactor = 1;
            basket.holdDuration = 1e9f;
            basket.entered = true;
            basket.state = MainBasketCore.Ready;
            side.basket = basket;
            GameObject pickup = BenchScene.Child("Pickup", t);
            side.trigger = (MonoBehaviour)pickup.AddComponent(game ? typeof(PickupTriggerB) : typeof(HandPickupTrigger));

            GameObject thrown = BenchScene.Child("Thrown", side.root.transform);
            thrown.active = false;
            thrown.transform.position = new Vector3(0f, 3f, 0f);
            side.thrown = (Collider)thrown.AddComponent(typeof(BoxCollider));
            ((Rigidbody)thrown.AddComponent(typeof(Rigidbody))).isKinematic = true;
            ProjectileCore p = (ProjectileCore)thrown.AddComponent(game ? typeof(ProjectileB) : typeof(HandProjectileB));
            p.face = BenchScene.Add<BenchFace>("Face", thrown.transform);
            p.points = new int[] { 100 };
            thrown.active = true;
            side.projectile = p;
            s_Sides[Of(game)] = side;
            return new Animation[] { basket.bodyAnimation };
        }

        // One side runs with this bench's controller as the set's; the other
        // side and other benchmarks' scenes are switched off (not the kits'
        // managers, which other benchmarks expect to find running).
        public static void Run(bool game)
        {
            BenchScene.SwitchOffOthers(true, s_Shared, s_Sides[0].root, s_Sides[1].root);
            s_Shared.SetActiveRecursively(true);
            s_Controller.enabled = false;
            BenchScene.RunSide(s_Sides[1].root, s_Sides[0].root, game);
            s_OtherController = PlaySet.B.controller;
            s_OtherInstance = PlaySceneControllerB.instance;
            PlaySet.B.controller = s_Controller;
            PlaySceneControllerB.instance = s_Controller;
        }

        // Both sides switched off and the set's controller given back.
        public static void Park()
        {
            BenchScene.SwitchOff(s_Shared, s_Sides[0].root, s_Sides[1].root);
            PlaySet.B.controller = s_OtherController;
            PlaySceneControllerB.instance = s_OtherInstance;
        }

        // The projectile enters the pickup trigger, as the physics step would
        // tell it.
        public static void Enter(bool game)
        {
            Side side = s_Sides[Of(game)];
            if (game)
                ((PickupTriggerB)side.trigger).OnTriggerEnter(side.thrown);
            else
                ((HandPickupTrigger)side.trigger).OnTriggerEnter(side.thrown);
        }

        // Whether the projectile is home (switched off), counted.
        public static bool Home(bool game)
        {
            Side side = s_Sides[Of(game)];
            bool home = !side.projectile.gameObject.active;
            if (home)
                s_Home[Of(game)] += 1;
            return home;
        }

        // The same objects ready for another catch: the trigger armed, its
        // re-arm dropped, the basket ready with its points in place, the
        // projectile back in play.
        public static void Ready(bool game)
        {
            Side side = s_Sides[Of(game)];
            side.trigger.StopAllCoroutines();
            if (game)
                ((PickupTriggerB)side.trigger).armed = true;
            else
                ((HandPickupTrigger)side.trigger).armed = true;
            MainBasketCore basket = side.basket;
            Tween.Stop(basket.scorePopup);
            basket.scorePopup.transform.localPosition = Vector3.zero;
            basket.state = MainBasketCore.Ready;
            ((MainBasketB)basket).caught = null;
            side.projectile.gameObject.active = true;
        }

        // The handles of the dropped re-arm steps collected and their engine
        // records queued for release now, while the program runs.
        public static void Settle()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        // "n home, score s": the catches that came home on the side, and the
        // points the controller took.
        public static string Report(bool game)
        {
            return s_Home[Of(game)] + " home, score " + s_Controller.score;
        }
    }
}
