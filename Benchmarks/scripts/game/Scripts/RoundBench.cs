using System.Collections.Generic;
using OrvexEngine;

namespace GameBenchmarks
{
    // The first set's controller and round clock with their start-up left
    // out: the benchmark sets their round state itself. Their per-frame work
    // is the game's own.
    public class BenchController : PlaySceneControllerA
    {
        public new void Start()
        {
        }
    }

    public class BenchClock : RoundTimer
    {
        public new void Start()
        {
        }
    }

    // The hand-written round: one behaviour per part of the game's frame,
    // each making the engine calls the game's makes, written straight.
    public class HandRound : MonoBehaviour
    {
        public static HandRound current;
        public int state = 2;
        public bool paused;
        public bool shakeArmed;
        public int streak;
        public int throwArmed;
        public bool tracking;
        public Rect touchArea = new Rect(0f, 0f, 640f, 1136f);
        public Vector2 touchStart;
        public float touchStartTime;
        public bool specialMode;
        public int liveProjectiles = 10;
        public bool soundOn = true;

        public void Awake()
        {
            current = this;
        }

        public void Update()
        {
            if (state != 2 || paused)
                return;
            if (shakeArmed && Input.acceleration.sqrMagnitude > 2.25f)
                shakeArmed = false;
            if (streak == 10)
                streak = 0;
            Touch[] touches = Input.touches;
            for (int i = 0; i < touches.Length; ++i)
            {
                Touch touch = touches[i];
                TouchPhase phase = touch.phase;
                if (phase == TouchPhase.Began)
                {
                    if (touchArea.Contains(touch.position) && throwArmed == 1)
                    {
                        touchStart = touch.position;
                        touchStartTime = Time.time;
                        tracking = true;
                    }
                }
                else if ((phase == TouchPhase.Ended || phase == TouchPhase.Canceled) && tracking)
                {
                    tracking = false;
                }
            }
        }
    }

    public class HandClock : MonoBehaviour
    {
        public SpriteText timerText;
        public bool running = true;
        public float remaining = 100000f;
        public bool warned;
        public bool timeUp;
        string cachedText = "";
        int shownMinutes, shownSeconds;

        public void Update()
        {
            HandRound round = HandRound.current;
            if (running)
            {
                float scale = Time.timeScale;
                if (scale > 0f)
                    remaining -= Time.deltaTime * (1f / scale);
                remaining = Mathf.Max(0f, remaining);
                int minutes = Mathf.FloorToInt(remaining / 60f);
                int seconds = Mathf.FloorToInt(remaining - minutes * 60);
                if (minutes != shownMinutes || seconds != shownSeconds)
                {
                    cachedText = (minutes == 0 ? "" : minutes.ToString()) + ":" +
                                 (seconds < 10 ? "0" + seconds : seconds.ToString());
                    shownMinutes = minutes;
                    shownSeconds = seconds;
                }
                if (timerText.Text != cachedText)
                    timerText.Text = cachedText;
                if (remaining <= 11f && running && !warned)
                    warned = true;
            }
            if (timeUp && round.liveProjectiles < 1)
                timeUp = false;
        }
    }

    public class HandThrown : MonoBehaviour
    {
        public int phase = 2;
        public bool timeoutArmed = true;
        public float timeoutStart;
        public float timeoutElapsed;
        public float timeoutLength = 1e9f;
        public float timeoutSpecial = 6f;
        public bool voicePlaying;

        public void FixedUpdate()
        {
            if (HandRound.current.specialMode)
                timeoutLength = timeoutSpecial;
            if (phase != 1)
                return;
            phase = 2;
        }

        public void Update()
        {
            if (timeoutArmed)
            {
                timeoutElapsed = Time.time - timeoutStart;
                if (timeoutElapsed >= timeoutLength)
                    timeoutArmed = false;
            }
            if (voicePlaying && !audio.isPlaying)
                voicePlaying = false;
        }
    }

    public class HandVoice : MonoBehaviour
    {
        public bool talking;

        public void Update()
        {
            if (!talking || audio.isPlaying)
                return;
            talking = false;
        }
    }

    public static class RoundBench
    {
        public const int Projectiles = 10;

        static BenchClock s_Clock;
        static HandClock s_HandClock;
        static GameObject s_Game;
        static GameObject s_Hand;
        static BenchController s_Controller;
        static TextAsset s_Font;

        // The game's round in play, with the clock far from time-up and ten
        // projectiles in flight, and the hand-written one: their two roots.
        public static GameObject[] MakeScene(TextAsset font)
        {
            s_Font = font;
            GameObject game = new GameObject("Game");
            BenchController controller = BenchScene.Add<BenchController>("Controller", game.transform);
            controller.state = PlaySceneCore.Playing;
            controller.touchArea = new Rect(0f, 0f, 640f, 1136f);
            controller.soundOn = true;
            BenchClock clock = BenchScene.Add<BenchClock>("Clock", game.transform);
            clock.timerText = BenchScene.Label("Clock text", clock.transform, font);
            clock.remaining = 100000f;
            clock.running = true;
            controller.roundTimer = clock;
            s_Clock = clock;
            BenchScene.Child("Presenter", game.transform).AddComponent(typeof(ProjectilePresenter));
            BenchScene.Child("Commentator", game.transform).AddComponent(typeof(Commentator));
            for (int i = 0; i < Projectiles; ++i)
            {
                Projectile p = BenchScene.Add<Projectile>("Projectile" + i, game.transform);
                p.phase = 2;
                p.timeoutArmed = true;
                p.timeoutStart = Time.time;
                p.timeoutLength = 1e9f;
            }
            controller.liveProjectiles = Projectiles;
            s_Controller = controller;

            GameObject hand = new GameObject("Hand");
            BenchScene.Child("Round", hand.transform).AddComponent(typeof(HandRound));
            HandClock handClock = BenchScene.Add<HandClock>("Clock", hand.transform);
            handClock.timerText = BenchScene.Label("Clock text", handClock.transform, font);
            s_HandClock = handClock;
            BenchScene.Child("Presenter", hand.transform);
            BenchScene.Child("Voice", hand.transform).AddComponent(typeof(HandVoice));
            for (int i = 0; i < Projectiles; ++i)
            {
                HandThrown p = BenchScene.Add<HandThrown>("Thrown" + i, hand.transform);
                p.timeoutStart = Time.time;
            }
            s_Game = game;
            s_Hand = hand;
            return new GameObject[] { game, hand };
        }

        // One side runs with its controller as the first set's, the other is
        // switched off with all its objects (an object's own flag does not
        // switch its children), and so is every other scene of the program;
        // the round is made again when another benchmark's level load took it.
        public static bool Run(bool game)
        {
            if (!BenchScene.Alive(s_Game, s_Hand, s_Controller, s_Clock, s_HandClock))
                MakeScene(s_Font);
            BenchScene.SwitchOffOthers(false, s_Game, s_Hand);
            BenchScene.RunSide(s_Game, s_Hand, game);
            BenchScene.TakeSet(s_Controller);
            return true;
        }

        // What both clocks show, so that both are seen to run.
        public static string Clocks(int unused)
        {
            return s_Clock.timerText.Text + " " + s_HandClock.timerText.Text;
        }
    }
}
