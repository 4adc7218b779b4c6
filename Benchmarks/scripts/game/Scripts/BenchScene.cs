using OrvexEngine;

namespace GameBenchmarks
{
    // What the benchmarks' scenes are made and switched with.
    public static class BenchScene
    {
        public static GameObject Child(string name, Transform parent)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            return go;
        }

        // A new child holding a new component of the type.
        public static T Add<T>(string name, Transform parent) where T : Component
        {
            return (T)Child(name, parent).AddComponent(typeof(T));
        }

        // A sprite text in the font, woken once its mesh parts are there.
        public static SpriteText Label(string name, Transform parent, TextAsset font)
        {
            GameObject go = new GameObject(name);
            go.active = false;
            go.transform.parent = parent;
            go.AddComponent(typeof(MeshFilter));
            go.AddComponent(typeof(MeshRenderer));
            SpriteText text = (SpriteText)go.AddComponent(typeof(SpriteText));
            text.SetFont(font, null);
            go.active = true;
            return text;
        }

        // One side of a scene runs, the other is switched off with all its
        // objects (an object's own flag does not switch its children).
        public static void RunSide(GameObject first, GameObject second, bool firstRuns)
        {
            first.SetActiveRecursively(firstRuns);
            second.SetActiveRecursively(!firstRuns);
        }

        // The roots given switched off with all their objects, those not
        // made yet or gone passed over.
        public static void SwitchOff(params GameObject[] roots)
        {
            foreach (GameObject root in roots)
            {
                if (root)
                    root.SetActiveRecursively(false);
            }
        }

        // Every running root of the program but the kept ones switched off
        // with all its objects, so that a frame measures one scene only;
        // with spareKitManagers the sprite kit's managers keep running (and
        // run again when another benchmark switched them off).
        public static void SwitchOffOthers(bool spareKitManagers, params GameObject[] kept)
        {
            foreach (Object found in Object.FindObjectsOfType(typeof(Transform)))
            {
                Transform t = (Transform)found;
                GameObject root = t.gameObject;
                if (t.parent != null || Holds(kept, root))
                    continue;
                if (spareKitManagers && (root.GetComponent(typeof(LumoAnimationManager)) ||
                                         root.GetComponent(typeof(AnimationPump))))
                    continue;
                root.SetActiveRecursively(false);
            }
            if (!spareKitManagers)
                return;
            if (LumoAnimationManager.Exists)
                LumoAnimationManager.Instance.gameObject.SetActiveRecursively(true);
            if (AnimationPump.IsRunning)
                AnimationPump.Instance.gameObject.SetActiveRecursively(true);
        }

        // Whether every object given is there. The benchmarks of a program
        // share one process and run in any order: another benchmark's level
        // load takes every scene with it, so a scene is checked (and made
        // again) before each run.
        public static bool Alive(params Object[] objects)
        {
            if (objects == null)
                return false;
            foreach (Object o in objects)
            {
                if (!o)
                    return false;
            }
            return true;
        }

        // The controller made its set's, as its waking made it: another
        // benchmark's controller of the same set may have woken since.
        public static void TakeSet(PlaySceneCore controller)
        {
            PlaySceneControllerA a = controller as PlaySceneControllerA;
            if (a != null)
            {
                PlaySceneControllerA.instance = a;
                PlaySet.A.controller = a;
            }
            PlaySceneControllerB b = controller as PlaySceneControllerB;
            if (b != null)
            {
                PlaySceneControllerB.instance = b;
                PlaySet.B.controller = b;
            }
        }

        static bool Holds(GameObject[] roots, GameObject root)
        {
            foreach (GameObject kept in roots)
            {
                if (kept == root)
                    return true;
            }
            return false;
        }
    }
}
