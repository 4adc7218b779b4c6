using System.Collections;
using System.Collections.Generic;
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

        // Besides its component, a launch must draw its id (15 characters of
        // the engine's random numbers) and put its entry at the front of the
        // registry, newest first, and a stop must take the entry out again:
        // the hand-written side does that same work beside each empty script,
        // the entry found by reference from both ends as the kit finds it.
        const string kIdAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";
        static readonly char[] s_IdCharacters = new char[15];
        static readonly List<string> s_Registry = new List<string>();

        static string DrawId()
        {
            for (int i = 0; i < s_IdCharacters.Length; ++i)
                s_IdCharacters[i] = kIdAlphabet[Random.Range(0, kIdAlphabet.Length)];
            return new string(s_IdCharacters);
        }

        static int IndexOfEntry(string entry)
        {
            for (int front = 0, back = s_Registry.Count - 1; front <= back; ++front, --back)
            {
                if (ReferenceEquals(s_Registry[front], entry))
                    return front;
                if (ReferenceEquals(s_Registry[back], entry))
                    return back;
            }
            return -1;
        }

        public static void AddAndDestroy(GameObject[] targets)
        {
            Component[] added = new Component[targets.Length];
            string[] entries = new string[targets.Length];
            for (int i = 0; i < targets.Length; ++i)
            {
                entries[i] = DrawId();
                s_Registry.Insert(0, entries[i]);
                added[i] = targets[i].AddComponent(typeof(EmptyScript));
            }
            for (int i = 0; i < added.Length; ++i)
            {
                int index = IndexOfEntry(entries[i]);
                if (index >= 0)
                    s_Registry.RemoveAt(index);
                Object.Destroy(added[i]);
            }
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
