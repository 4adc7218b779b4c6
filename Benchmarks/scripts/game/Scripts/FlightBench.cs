using System.Collections.Generic;
using System.Reflection;
using OrvexEngine;

namespace GameBenchmarks
{
    // A flying target without its countdown: the benchmark starts its flight
    // itself, through the game's own take-off of the flight.
    public class BenchFlyingTarget : FlyingTarget
    {
        public new void Start()
        {
            maxShadowScale = 2f;
            minShadowScale = 0.3f;
        }
    }

    // The hand-written flight: the object moved along the same spline by
    // hand, its shadow placed by a direct call making the flight update's
    // engine calls.
    public class HandFlight : MonoBehaviour
    {
        public Vector3[] controlPoints;
        public float duration;
        public float elapsed;
        public Transform self;
        public Transform shadow;
        public float minShadowScale = 0.3f;
        public float maxShadowScale = 2f;

        public void Update()
        {
            elapsed += Time.deltaTime;
            self.position = Tween.SamplePath(controlPoints, Mathf.Clamp01(elapsed / duration));
            PlaceShadow(self, shadow);
        }

        void PlaceShadow(Transform flying, Transform shade)
        {
            Vector3 at = flying.position;
            float s = Mathf.Clamp(0.25f * at.y, minShadowScale, maxShadowScale);
            shade.localScale = new Vector3(s, s, s);
            shade.position = new Vector3(at.x, -5f, shade.position.z);
        }
    }

    public static class FlightBench
    {
        public const int Targets = 20;
        // Long enough that no flight ends while it is measured.
        const float FlightSeconds = 100000f;

        static GameObject s_Game;
        static GameObject s_Hand;
        // The paths' holders, and the two roots: what the flights need.
        static readonly List<GameObject> s_Kept = new List<GameObject>();

        // The six paths of the scene, five points each, one group of codes a pair.
        static Vector3[] PathPoints(int code)
        {
            Vector3[] points = new Vector3[5];
            for (int i = 0; i < points.Length; ++i)
                points[i] = new Vector3(-8f + 4f * i, 2f + code + (i % 2) * 3f, 5f);
            return points;
        }

        // Twenty targets on their paths, flying, and the hand-written twenty:
        // their two roots.
        public static GameObject[] MakeFlights(int unused)
        {
            foreach (GameObject kept in s_Kept)
            {
                if (kept)
                    OrvexEngine.Object.DestroyImmediate(kept);
            }
            s_Kept.Clear();
            for (int code = 1; code <= 6; ++code)
            {
                GameObject holder = new GameObject("path " + code);
                holder.active = false;
                TweenPath path = (TweenPath)holder.AddComponent(typeof(TweenPath));
                path.pathName = FlyingTarget.PathName(code, 1);
                path.nodes = new List<Vector3>(PathPoints(code));
                holder.active = true;
                s_Kept.Add(holder);
            }
            MethodInfo fly = typeof(FlyingTarget).GetMethod("Fly", BindingFlags.Instance | BindingFlags.NonPublic);
            GameObject game = new GameObject("Flights");
            GameObject hand = new GameObject("HandFlights");
            for (int i = 0; i < Targets; ++i)
            {
                int code = i % 6 + 1;
                GameObject target = BenchScene.Child("Target" + i, game.transform);
                BenchFlyingTarget flying = (BenchFlyingTarget)target.AddComponent(typeof(BenchFlyingTarget));
                flying.shadow = BenchScene.Child("Shadow", target.transform);
                flying.pathCode = code;
                flying.pathVariant = 1;
                flying.flightTime = FlightSeconds;
                fly.Invoke(flying, null);

                GameObject twin = BenchScene.Child("Hand" + i, hand.transform);
                HandFlight handFlight = (HandFlight)twin.AddComponent(typeof(HandFlight));
                handFlight.self = twin.transform;
                handFlight.shadow = BenchScene.Child("Shadow", twin.transform).transform;
                Vector3[] points = PathPoints(code);
                if (code % 2 == 0)
                    points = FlyingTarget.ReversePath(points);
                handFlight.controlPoints = Tween.MakeControlPoints(points);
                handFlight.duration = RealTime.TweenSeconds(FlightSeconds);
            }
            s_Game = game;
            s_Hand = hand;
            s_Kept.Add(game);
            s_Kept.Add(hand);
            return new GameObject[] { game, hand };
        }

        // One side flies, the other is switched off with all its objects, and
        // so is everything else the benchmark program holds; the flights are
        // made again when another benchmark's level load took them.
        public static bool Run(bool game)
        {
            if (!BenchScene.Alive(s_Kept.ToArray()))
                MakeFlights(0);
            // The sprite kit's managers too: nothing of the flights uses them.
            BenchScene.SwitchOffOthers(false, s_Kept.ToArray());
            foreach (GameObject kept in s_Kept)
                kept.SetActiveRecursively(true);
            BenchScene.RunSide(s_Game, s_Hand, game);
            return true;
        }

        // Where the first target and its twin are, so both are seen to move.
        public static string Positions(int unused)
        {
            Vector3 a = s_Game.transform.GetChild(0).position;
            Vector3 b = s_Hand.transform.GetChild(0).position;
            return a.x.ToString("0.000") + " " + b.x.ToString("0.000");
        }
    }
}
