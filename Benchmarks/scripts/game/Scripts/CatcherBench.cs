using OrvexEngine;

namespace GameBenchmarks
{
    // The first set's catchers with their start-up left out (it loads sounds
    // and reads the round): the benchmark sets their state itself. Their
    // per-frame work is the game's own.
    public class BenchBasket : MainBasket
    {
        public new void Start()
        {
        }
    }

    public class BenchBonusBasket : BonusBasket
    {
        public new void Start()
        {
        }
    }

    public class BenchRoller : RollingCrosser
    {
        public override void Init()
        {
        }
    }

    public class BenchFlyer : FlyingCrosser
    {
        public new void Start()
        {
        }
    }

    // The hand-written catchers: the same eases and transform writes,
    // written straight.
    public class HandPacer : MonoBehaviour
    {
        public float fromX;
        public float toX;
        public float duration;
        public float elapsed;

        public void Update()
        {
            elapsed += Time.deltaTime;
            float t = Mathf.Min(1f, elapsed / duration) * 2f;
            float eased = t < 1f ? 0.5f * t * t * t : 0.5f * ((t - 2f) * (t - 2f) * (t - 2f) + 2f);
            Vector3 p = transform.position;
            p.x = fromX + (toX - fromX) * eased;
            transform.position = p;
        }
    }

    public class HandHold : MonoBehaviour
    {
        public float holdStart;
        public float holdDuration = 1e9f;
        public float holdElapsed;
        public bool holding = true;

        public void Update()
        {
            if (!holding)
                return;
            holdElapsed = Time.time - holdStart;
            if (holdElapsed >= holdDuration)
                holding = false;
        }
    }

    // The guest's marker: a linear bob up and down, each write announced
    // below the marker as the sprite kit's animations announce theirs.
    public class HandMarker : MonoBehaviour
    {
        public Vector3 from;
        public float height = 0.5f;
        public float pass = 2f;
        public float elapsed;
        public float direction = 1f;

        public void Update()
        {
            elapsed += Time.deltaTime * direction;
            if (elapsed >= pass)
            {
                direction = -1f;
                elapsed = pass - (elapsed - pass);
            }
            else if (elapsed < 0f)
            {
                direction = 1f;
                elapsed = -elapsed;
            }
            transform.localPosition = from + new Vector3(0f, height * elapsed / pass, 0f);
            BroadcastMessage(KitTransform.PositionMessage, SendMessageOptions.DontRequireReceiver);
        }
    }

    public class HandCrosser : MonoBehaviour
    {
        public Transform mover;
        public float speed;
        public int direction = 1;
        public bool turns;

        public void Update()
        {
            float x = mover.position.x;
            if (x > -12.5f && x < 12.5f)
            {
                float step = Time.deltaTime;
                mover.Translate(step * speed * direction, 0f, 0f);
                if (turns)
                    transform.Rotate(Vector3.forward, step * (direction * -22f), Space.Self);
            }
        }
    }

    public static class CatcherBench
    {
        // Slow enough that nothing reaches its end while the benchmark runs.
        const float Crawl = 1e-6f;
        const float FarX = 1e6f;

        static GameObject s_Game;
        static GameObject s_Hand;
        static Transform s_Basket;
        static LumoAnimation s_Bob;
        static GameObject s_Marker;
        static Transform s_HandBasket;

        // A catcher frame: a main basket pacing, another holding, the bonus
        // basket holding, the guest's marker bobbing, the roller and the
        // flyer crossing; and the hand-written one. Their two roots.
        public static GameObject[] MakeScene(int unused)
        {
            GameObject game = new GameObject("Game");
            BenchBasket pacer = BenchScene.Add<BenchBasket>("Basket", game.transform);
            pacer.state = MainBasketCore.Ready;
            pacer.patrolXs = new float[] { -FarX, FarX };
            pacer.speeds = new float[] { 0f, 1f };
            pacer.Patrol(1);
            s_Basket = pacer.transform;
            BenchBasket holder = BenchScene.Add<BenchBasket>("Holder", game.transform);
            holder.state = MainBasketCore.Holding;
            holder.holdStart = Time.time;
            holder.holdDuration = 1e9f;
            BenchBonusBasket bonus = BenchScene.Add<BenchBonusBasket>("Bonus", game.transform);
            bonus.state = BonusBasketCore.Holding;
            bonus.holdStart = Time.time;
            bonus.holdDuration = 1e9f;
            s_Marker = BenchScene.Child("Guest", game.transform);
            GameObject rollerRoot = BenchScene.Child("Roller", game.transform);
            GameObject wheel = BenchScene.Child("Wheel", rollerRoot.transform);
            wheel.active = false;
            BenchRoller roller = (BenchRoller)wheel.AddComponent(typeof(BenchRoller));
            roller.mover = rollerRoot.transform;
            wheel.active = true;
            roller.rolling = true;
            roller.speed = Crawl;
            roller.direction = 1;
            BenchFlyer flyer = BenchScene.Add<BenchFlyer>("Flyer", game.transform);
            flyer.flying = true;
            flyer.speed = Crawl;
            flyer.direction = 1;

            GameObject hand = new GameObject("Hand");
            HandPacer handPacer = BenchScene.Add<HandPacer>("Basket", hand.transform);
            handPacer.fromX = 0f;
            handPacer.toX = -FarX;
            handPacer.duration = FarX;
            s_HandBasket = handPacer.transform;
            for (int i = 0; i < 2; ++i)
                BenchScene.Add<HandHold>("Holder" + i, hand.transform).holdStart = Time.time;
            BenchScene.Child("Guest", hand.transform).AddComponent(typeof(HandMarker));
            GameObject handRoot = BenchScene.Child("Roller", hand.transform);
            HandCrosser handRoller = BenchScene.Add<HandCrosser>("Wheel", handRoot.transform);
            handRoller.mover = handRoot.transform;
            handRoller.speed = Crawl;
            handRoller.turns = true;
            GameObject handFlyer = BenchScene.Child("Flyer", hand.transform);
            HandCrosser flies = (HandCrosser)handFlyer.AddComponent(typeof(HandCrosser));
            flies.mover = handFlyer.transform;
            flies.speed = Crawl;

            s_Game = game;
            s_Hand = hand;
            return new GameObject[] { game, hand };
        }

        // The scene, made again when another benchmark's level load took it;
        // other benchmarks' scenes of the program are switched off (not the
        // sprite kit's managers), so that a frame measures the catchers only.
        public static bool Run(bool game)
        {
            if (!BenchScene.Alive(s_Game, s_Hand))
                MakeScene(0);
            BenchScene.SwitchOffOthers(true, s_Game, s_Hand);
            LumoAnimationManager.Instance.gameObject.SetActiveRecursively(true);
            BenchScene.RunSide(s_Game, s_Hand, game);
            // The sprite kit's animations step from a manager of their own,
            // outside both roots: the guest's bob runs only on its side, set
            // going as the guest's visit does.
            if (s_Bob != null)
                s_Bob.Stop();
            s_Bob = null;
            if (game)
            {
                s_Bob = LocalPositionAnimation.Do(s_Marker, LumoAnimation.ANIM_MODE.FromTo, Vector3.zero,
                                                  new Vector3(0f, 0.5f, 0f), LumoAnimation.Linear,
                                                  -1f * Time.timeScale, 0f, null, null);
                s_Bob.pingPong = true;
            }
            return true;
        }

        // The guest's bob stopped, so that it does not run in the kit's
        // manager through other benchmarks' frames.
        public static void Park()
        {
            if (s_Bob != null)
                s_Bob.Stop();
            s_Bob = null;
        }

        // Where both pacing baskets are, so that both are seen to move.
        public static string Baskets(int unused)
        {
            return s_Basket.position.x.ToString("0.###") + " " + s_HandBasket.position.x.ToString("0.###");
        }
    }
}
