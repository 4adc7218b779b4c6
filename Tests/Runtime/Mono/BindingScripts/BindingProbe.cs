using System;
using System.Runtime.CompilerServices;
using OrvexEngine;
using Object = OrvexEngine.Object;
using Random = OrvexEngine.Random;

namespace OrvexTests
{
    // Script halves of the binding tests: each returns what it saw, the C++
    // half checks it against the engine.
    public static class BindingProbe
    {
        // Registered by the tests themselves.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RaiseHoldingTemporaries(string message);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RaiseTwice();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int CallScriptThatCatches();

        public static string Describe(Exception e)
        {
            return e.GetType().FullName + "|" + e.Message;
        }

        public static string RaiseAndCatch(string message)
        {
            try
            {
                RaiseHoldingTemporaries(message);
                return "no exception";
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        public static string RaiseTwiceAndCatch()
        {
            try
            {
                RaiseTwice();
                return "no exception";
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        // Called back from inside a binding: the inner call's exception must
        // stay inside this method.
        public static int CatchInsideBinding()
        {
            try
            {
                RaiseHoldingTemporaries("inner");
            }
            catch (OrvexException)
            {
                return 7;
            }
            return 0;
        }

        public static string OuterBindingAfterInnerRaise()
        {
            try
            {
                return CallScriptThatCatches().ToString();
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        // Game objects ------------------------------------------------------------

        public static GameObject Create(string name)
        {
            return new GameObject(name);
        }

        public static GameObject CreateUnnamed()
        {
            return new GameObject();
        }

        public static GameObject Find(string path)
        {
            return GameObject.Find(path);
        }

        public static string LifeCycle()
        {
            GameObject probe = new GameObject("LifeCycle");
            string result = (GameObject.Find("LifeCycle") == probe) + " " + object.ReferenceEquals(probe.transform.gameObject, probe);
            int id = probe.GetInstanceID();
            string live = probe.ToString();
            Object.DestroyImmediate(probe);
            result += " " + (probe == null) + " " + (bool)probe + " " + probe.Equals(null) + " " + probe.Equals("text");
            result += " " + (probe.GetInstanceID() == id) + " " + probe.ToString() + " " + live;
            try
            {
                string name = probe.name;
                result += " no exception " + name;
            }
            catch (NullReferenceException e)
            {
                result += " NRE[" + e.Message + "]";
            }
            result += " " + (GameObject.Find("LifeCycle") == null);
            return result;
        }

        public static string TwoDestroyedCompareEqual()
        {
            GameObject a = new GameObject("A");
            GameObject b = new GameObject("B");
            bool before = a == b;
            Object.DestroyImmediate(a);
            Object.DestroyImmediate(b);
            return before + " " + (a == b);
        }

        public static void DestroyLater(GameObject target, float delay)
        {
            Object.Destroy(target, delay);
        }

        public static void DestroyNull()
        {
            Object.Destroy(null);
        }

        public static string Tags()
        {
            GameObject player = new GameObject("Tagged");
            player.tag = "Player";
            string result = (GameObject.FindWithTag("Player") == player) + " " + player.CompareTag("Player") + " " + player.tag;
            result += " " + (GameObject.FindGameObjectWithTag("Untagged") == null) + " " + GameObject.FindGameObjectsWithTag("Untagged").Length;
            result += " " + GameObject.FindGameObjectsWithTag("Player").Length;
            try
            {
                GameObject.FindGameObjectWithTag("NoSuchTag");
                result += " no exception";
            }
            catch (OrvexException e)
            {
                result += " [" + e.Message + "]";
            }
            Object.DestroyImmediate(player);
            try
            {
                player.CompareTag("NoSuchTag");
                result += " no exception";
            }
            catch (Exception e)
            {
                result += " [" + e.Message + "]";
            }
            return result;
        }

        public static string Hierarchy()
        {
            GameObject parent = new GameObject("Parent");
            GameObject child = new GameObject("Child");
            child.transform.parent = parent.transform;
            string result = parent.transform.childCount + " " + (parent.transform.GetChild(0) == child.transform);
            result += " " + child.transform.IsChildOf(parent.transform) + " " + (child.transform.root == parent.transform);
            result += " " + (GameObject.Find("Parent/Child") == child) + " " + (GameObject.Find("/Child") == null);
            result += " " + (parent.transform.Find("Child") == child.transform);
            int visited = 0;
            foreach (Transform t in parent.transform)
                visited += t == child.transform ? 1 : 100;
            result += " " + visited;
            try
            {
                parent.transform.GetChild(1);
                result += " no exception";
            }
            catch (OrvexException e)
            {
                result += " [" + e.Message + "]";
            }
            parent.active = false;
            result += " " + (GameObject.Find("Parent") == null);
            result += " " + (parent.GetComponentInChildren(typeof(Transform)) == child.transform);
            result += " " + parent.GetComponentsInChildren(typeof(Transform)).Length + " " + parent.GetComponentsInChildren(typeof(Transform), true).Length;
            parent.transform.DetachChildren();
            result += " " + parent.transform.childCount + " " + (child.transform.parent == null);
            Object.DestroyImmediate(parent);
            Object.DestroyImmediate(child);
            return result;
        }

        public static string ComponentsAndLayers()
        {
            GameObject probe = new GameObject("Components");
            Transform t = probe.GetComponent<Transform>();
            string result = (t == probe.transform) + " " + (probe.GetComponent("Transform") == t) + " " + probe.GetComponents<Component>().Length;
            result += " " + probe.GetComponents(typeof(Transform)).GetType().GetElementType().Name;
            result += " " + probe.GetComponents<Transform>().GetType().GetElementType().Name;
            result += " " + (probe.AddComponent(typeof(Transform)) == null);
            probe.layer = 5;
            probe.layer = 32;
            result += " " + probe.layer + " " + probe.isStatic;
            GameObject copy = (GameObject)Object.Instantiate(probe);
            GameObject copyOfCopy = (GameObject)Object.Instantiate(copy);
            result += " " + copy.name + " " + copyOfCopy.name + " " + copy.layer;
            Object.DestroyImmediate(copyOfCopy);
            Object.DestroyImmediate(copy);
            Object.DestroyImmediate(probe);
            return result;
        }

        public static Object InstantiateAt(Object source, Vector3 position, Quaternion rotation)
        {
            return Object.Instantiate(source, position, rotation);
        }

        // Null for each overload, then a destroyed source for the placed one.
        public static string InstantiateRefusals()
        {
            GameObject destroyed = new GameObject("Gone");
            Object.DestroyImmediate(destroyed);
            string result = "";
            Object[] sources = { null, null, destroyed };
            for (int i = 0; i < sources.Length; ++i)
            {
                try
                {
                    if (i == 0)
                        Object.Instantiate(sources[i]);
                    else
                        Object.Instantiate(sources[i], Vector3.zero, Quaternion.identity);
                    result += " no exception";
                }
                catch (Exception e)
                {
                    result += (i == 0 ? "" : " ") + Describe(e);
                }
            }
            return result;
        }

        public static string Messages(GameObject parent, GameObject child)
        {
            child.SendMessageUpwards("Ping");
            string result = MessageProbe.Drain();
            parent.BroadcastMessage("Hello", 3);
            result += " " + MessageProbe.Drain();
            child.transform.SendMessage("Ping");
            result += " " + MessageProbe.Drain();
            parent.SendMessage("NoSuchMethod", SendMessageOptions.DontRequireReceiver);
            result += " " + MessageProbe.Drain();
            Object.DestroyImmediate(child);
            try
            {
                child.SendMessage("Ping");
                result += " no exception";
            }
            catch (NullReferenceException)
            {
                result += " NRE";
            }
            return result;
        }

        public static Object[] FindAllGameObjects()
        {
            return Object.FindObjectsOfType(typeof(GameObject));
        }

        // Scripts' exceptions and log ----------------------------------------------

        // The message names the line of the throw.
        public static void ThrowFromScript()
        {
            throw new InvalidOperationException("thrown at " + new System.Diagnostics.StackFrame(0, true).GetFileLineNumber());
        }

        // Three exceptions chained through their inner exceptions; the middle
        // one's message is blank.
        public static Exception ChainedException()
        {
            try
            {
                try
                {
                    try
                    {
                        throw new InvalidOperationException("innermost");
                    }
                    catch (Exception inner)
                    {
                        throw new ArgumentException("   ", inner);
                    }
                }
                catch (Exception middle)
                {
                    throw new FormatException("outer", middle);
                }
            }
            catch (Exception outer)
            {
                return outer;
            }
        }

        public static void LogAtEveryLevel(GameObject context)
        {
            Debug.Log("plain");
            Debug.LogWarning("careful");
            Debug.LogError("broken");
            Debug.Log(null);
            Debug.Log(42);
        }

        public static void WriteToConsole()
        {
            Console.Write("console ");
            Console.WriteLine(12);
            // A writer of its own can only reach the console through the engine.
            OrvexLogWriter writer = new OrvexLogWriter();
            writer.Write('w');
            writer.Write((string)null);
            writer.WriteLine(3.5);
        }

        // Time, input and random ----------------------------------------------------

        public static float[] ReadTime()
        {
            return new float[] { Time.time, Time.deltaTime, Time.fixedDeltaTime, Time.frameCount, Time.timeScale,
                                 Time.realtimeSinceStartup };
        }

        public static float[] SetTimeScales()
        {
            float[] seen = new float[3];
            Time.timeScale = 99.9f;
            seen[0] = Time.timeScale;
            Time.timeScale = 100.0f;
            seen[1] = Time.timeScale;
            Time.timeScale = 0.0f;
            seen[2] = Time.timeScale;
            return seen;
        }

        public static string ReadInput()
        {
            string result = Input.inputString + " " + Input.compositionString + " " + Input.GetKeyDown(KeyCode.A) + " " + Input.GetKeyDown(KeyCode.B);
            result += " " + Input.GetMouseButton(0) + " " + Input.GetButton("Probe Button") + " " + Input.GetButton("NoSuchAxis");
            result += " " + Input.GetAxis("Twin") + " " + Input.GetKeyDown(KeyCode.None) + " " + Input.GetKeyDown((KeyCode)569);
            Vector3 mouse = Input.mousePosition;
            result += " " + mouse.x + " " + mouse.y + " " + mouse.z;
            Input.compositionCursorPos = new Vector2(4.25f, -7.5f);
            try
            {
                Input.GetKeyDown((KeyCode)570);
                result += " no exception";
            }
            catch (OrvexException e)
            {
                result += " [" + e.Message + "]";
            }
            return result;
        }

        public static float RandomValue()
        {
            return Random.value;
        }

        public static float RandomRange(float min, float max)
        {
            return Random.Range(min, max);
        }

        public static int RandomRangeInt(int min, int max)
        {
            return Random.Range(min, max);
        }
    }

    // Records the messages it receives as "label:what,".
    public class MessageProbe : MonoBehaviour
    {
        private static string received = "";
        public string label;

        void Ping()
        {
            received += label + ":ping,";
        }

        void Hello(int value)
        {
            received += label + ":" + value + ",";
        }

        public static string Drain()
        {
            string text = received;
            received = "";
            return text;
        }
    }
}
