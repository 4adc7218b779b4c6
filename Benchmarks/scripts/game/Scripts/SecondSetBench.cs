using OrvexEngine;

namespace GameBenchmarks
{
    // The second set's controller with its start-up left out, as the first
    // set's BenchController: the benchmark sets the round state itself.
    public class BenchControllerB : PlaySceneControllerB
    {
        public new void Start()
        {
        }
    }

    // The same playing round in both sets: the controller tracking and
    // measuring the swipes of five fingers, and three projectiles in flight
    // watching their time-outs. No swipe throws (the minimum power is out of
    // reach), so both sides do the same work every frame and differ only in
    // the set their shared code runs for.
    public static class SecondSetBench
    {
        public const int Projectiles = 3;

        static GameObject s_First;
        static GameObject s_Second;
        static PlaySceneCore s_FirstController;
        static PlaySceneCore s_SecondController;

        static PlaySceneCore Controller(PlaySceneCore controller)
        {
            controller.state = PlaySceneCore.Playing;
            controller.touchArea = new Rect(0f, 0f, 640f, 1136f);
            controller.throwArmed = 1;
            controller.minPower = float.MaxValue;
            controller.powerCap = 125f;
            controller.maxSwipeTime = 1f;
            controller.soundOn = true;
            return controller;
        }

        static void InFlight(ProjectileCore p)
        {
            p.phase = 2;
            p.timeoutArmed = true;
            p.timeoutStart = Time.time;
            p.timeoutLength = 1e9f;
        }

        public static void MakeScene(int unused)
        {
            s_First = new GameObject("First set");
            s_FirstController = Controller((PlaySceneCore)BenchScene.Child("Controller", s_First.transform)
                                               .AddComponent(typeof(BenchController)));
            s_Second = new GameObject("Second set");
            s_SecondController = Controller((PlaySceneCore)BenchScene.Child("Controller", s_Second.transform)
                                                .AddComponent(typeof(BenchControllerB)));
            for (int i = 0; i < Projectiles; ++i)
            {
                InFlight(BenchScene.Add<Projectile>("Projectile" + i, s_First.transform));
                InFlight(BenchScene.Add<ProjectileB>("Projectile" + i, s_Second.transform));
            }
            s_FirstController.liveProjectiles = Projectiles;
            s_SecondController.liveProjectiles = Projectiles;
        }

        // One set runs, each controller its set's; the other set and every
        // other scene of the program are switched off. The sets are made
        // again when another benchmark's level load took them.
        public static bool Run(bool second)
        {
            if (!BenchScene.Alive(s_First, s_Second, s_FirstController, s_SecondController))
                MakeScene(0);
            BenchScene.SwitchOffOthers(false, s_First, s_Second);
            BenchScene.RunSide(s_First, s_Second, !second);
            BenchScene.TakeSet(s_FirstController);
            BenchScene.TakeSet(s_SecondController);
            return true;
        }

        // The last measured power of each set, so that both are seen to
        // measure the swipes.
        public static string Powers(int unused)
        {
            return "power " + s_FirstController.power + " / " + s_SecondController.power;
        }
    }
}
