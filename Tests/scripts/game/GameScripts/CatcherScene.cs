using System;
using System.Collections.Generic;
using OrvexEngine;

namespace BehaviourTests
{
    // Receives what the catchers, crossers and the guest send scene objects;
    // each message is traced as "object:Message" or "object:Message(argument)".
    public class CatcherRecorder : MonoBehaviour
    {
        void Note(string message) { Trace.Add(name + ":" + message); }
        void Note(string message, object argument) { Trace.Add(name + ":" + message + "(" + RoundScene.Text(argument) + ")"); }

        public void OnOneShotHit() { Note("OnOneShotHit"); }
    }

    // The first play scene's catchers, crossers, guest and overlays, built on
    // RoundScene: a rolling crosser whose wheel turns under its root.
    public static class CatcherScene
    {
        static T Add<T>(GameObject go) where T : Component
        {
            return RoundScene.Add<T>(go);
        }

        static GameObject Recorder(string name)
        {
            GameObject go = new GameObject(name);
            Add<CatcherRecorder>(go);
            return go;
        }

        public static string Build(TextAsset font, int flags)
        {
            BuildRoller();
            return "built";
        }

        // Its lanes start at +-3 (lane A, depth 1) and +-5 (lane B, depth 2).
        static void BuildRoller()
        {
            GameObject root = new GameObject("roller");
            root.transform.position = new Vector3(0f, -20f, 0f);
            GameObject wheel = new GameObject("roller wheel");
            wheel.transform.parent = root.transform;
            wheel.transform.localPosition = Vector3.zero;
            // It wakes with its mover set.
            wheel.active = false;
            Add<AudioSource>(wheel);
            RollingCrosser roller = Add<RollingCrosser>(wheel);
            roller.mover = root.transform;
            roller.hitTarget = Recorder("rollerTarget");
            roller.laneAStartX1 = 3f;
            roller.laneAStartX2 = -3f;
            roller.laneBStartX1 = 5f;
            roller.laneBStartX2 = -5f;
            roller.laneAZ = 1f;
            roller.laneBZ = 2f;
            wheel.active = true;
            RoundScene.AddPart("roller", roller);
        }

        static Component PartOf(string name)
        {
            return (Component)RoundScene.Part(name);
        }

        public static AudioSource SourceOf(string part)
        {
            return PartOf(part).audio;
        }

        // The part's world position and the Euler angles of its own transform.
        public static string Pose(string part)
        {
            Transform t = PartOf(part).transform;
            return RoundScene.Text(t.position) + " " + RoundScene.Text(t.eulerAngles);
        }

        public static void ResetTurn(string part)
        {
            PartOf(part).transform.localRotation = Quaternion.identity;
        }

        public static string RollerPose()
        {
            RollingCrosser roller = (RollingCrosser)RoundScene.Part("roller");
            return RoundScene.Text(roller.mover.position) + " " + RoundScene.F(roller.transform.eulerAngles.z);
        }
    }
}
