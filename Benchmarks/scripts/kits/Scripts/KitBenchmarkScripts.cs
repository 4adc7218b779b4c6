using System.Collections;
using OrvexEngine;

namespace KitBenchmarks
{
    // What a script would write by hand for one tween: the same ease of three
    // components every frame, written where the tween kind writes them.
    public abstract class HandEase : MonoBehaviour
    {
        public Vector3 from;
        public Vector3 to;
        public float duration = 100000f;
        float elapsed;
        protected Transform cached;

        void Awake()
        {
            cached = transform;
        }

        void Update()
        {
            float t = elapsed / duration;
            Write(new Vector3(Tween.ExpoOut(from.x, to.x, t), Tween.ExpoOut(from.y, to.y, t), Tween.ExpoOut(from.z, to.z, t)));
            elapsed += Time.deltaTime;
        }

        protected abstract void Write(Vector3 eased);
    }

    // A look tween: the angles eased, the rotation written.
    public class HandLook : HandEase
    {
        public HandLook()
        {
            to = new Vector3(0f, 90f, 0f);
        }

        protected override void Write(Vector3 eased)
        {
            cached.rotation = Quaternion.Euler(eased);
        }
    }

    // A move-to tween: the coordinates eased, the position written.
    public class HandMove : HandEase
    {
        public HandMove()
        {
            to = new Vector3(10f, 0f, 0f);
        }

        protected override void Write(Vector3 eased)
        {
            cached.position = eased;
        }
    }

    public class EmptyScript : MonoBehaviour
    {
    }

    public static class KitBench
    {
        public static void LaunchLook(GameObject target)
        {
            Hashtable args = Tween.NormalizeArgs(Tween.Hash("lookat", new Vector3(10f, 0f, 0f), "duration", 100000f));
            args["kind"] = "look";
            args["mode"] = "to";
            Tween.Launch(target, args);
        }

        public static void LaunchMove(GameObject target)
        {
            Tween.MoveTo(target, Tween.Hash("position", new Vector3(10f, 0f, 0f), "duration", 100000f));
        }

        public static void AddHandMove(GameObject target)
        {
            target.AddComponent(typeof(HandMove));
        }

        public static void AddHandLook(GameObject target)
        {
            target.AddComponent(typeof(HandLook));
        }

        // A script's launch (table, normalising, launch) and stop of a tween on each object.
        public static void LaunchAndStop(GameObject[] targets)
        {
            foreach (GameObject target in targets)
            {
                Hashtable args = Tween.NormalizeArgs(Tween.Hash("from", 0f, "to", 1f, "duration", 1f));
                args["kind"] = "value";
                args["mode"] = "float";
                Tween.Launch(target, args);
            }
            foreach (GameObject target in targets)
                Tween.Stop(target);
        }

        public static void AddAndDestroy(GameObject[] targets)
        {
            Component[] added = new Component[targets.Length];
            for (int i = 0; i < targets.Length; ++i)
                added[i] = targets[i].AddComponent(typeof(EmptyScript));
            foreach (Component component in added)
                Object.Destroy(component);
        }

        public static GameObject[] MakeObjects(int count)
        {
            GameObject[] objects = new GameObject[count];
            for (int i = 0; i < count; ++i)
                objects[i] = new GameObject("Target");
            return objects;
        }
    }
}
