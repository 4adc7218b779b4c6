using System.Collections;
using OrvexEngine;

namespace BehaviourTests
{
    // One coroutine per yield kind; each step is traced with the coroutine's name.
    public class Yielder : MonoBehaviour
    {
        public Coroutine lastHandle;
        public static Coroutine sharedHandle;

        void FixedUpdate() { Trace.Add("fixed"); }

        IEnumerator YieldNull()
        {
            Trace.Add("null0");
            yield return null;
            Trace.Add("null1");
            yield return null;
            Trace.Add("null2");
        }

        IEnumerator Seconds(float seconds)
        {
            Trace.Add("sec0");
            yield return new WaitForSeconds(seconds);
            Trace.Add("sec1");
        }

        IEnumerator Fixed()
        {
            Trace.Add("fix0");
            yield return new WaitForFixedUpdate();
            Trace.Add("fix1");
            yield return new WaitForFixedUpdate();
            Trace.Add("fix2");
            yield return new WaitForFixedUpdate();
            Trace.Add("fix3");
        }

        IEnumerator EndOfFrame()
        {
            Trace.Add("eof0");
            yield return new WaitForEndOfFrame();
            Trace.Add("eof1");
        }

        IEnumerator Inner()
        {
            Trace.Add("inner0");
            yield return null;
            Trace.Add("inner1");
            yield return null;
            Trace.Add("inner2");
        }

        IEnumerator Outer()
        {
            Trace.Add("outer0");
            yield return StartCoroutine(Inner());
            Trace.Add("outer1");
        }

        IEnumerator EndOfFrameThenThrow()
        {
            Trace.Add("throw0");
            yield return new WaitForEndOfFrame();
            Trace.Add("throw1");
            throw new System.InvalidOperationException("step refused");
        }

        IEnumerator Web(WWW request)
        {
            Trace.Add("www0");
            yield return request;
            Trace.Add("www1");
        }

        IEnumerator WebThenDestroy(WWW request)
        {
            yield return request;
            Trace.Add("destroying");
            Object.DestroyImmediate(gameObject);
        }

        IEnumerator Forever()
        {
            int step = 0;
            while (true)
            {
                Trace.Add("forever" + step++);
                yield return null;
            }
        }

        IEnumerator NeverYields()
        {
            Trace.Add("never");
            yield break;
        }

        IEnumerator WaitOn(Coroutine other)
        {
            Trace.Add("waitOn0");
            yield return other;
            Trace.Add("waitOn1");
        }

        IEnumerator SecondsFromEnumerator()
        {
            Trace.Add("enum0");
            yield return new WaitForSeconds(0.1f);
            Trace.Add("enum1");
        }

        // Started by the test through the managed API.
        public void StartByName(string name) { lastHandle = StartCoroutine(name); }
        public void StartByNameWith(string name, object value) { lastHandle = StartCoroutine(name, value); }
        public void StartFromEnumerator() { lastHandle = StartCoroutine(SecondsFromEnumerator()); }
        public void StartForeverFromEnumerator() { lastHandle = StartCoroutine(Forever()); }
        public void StopByName(string name) { StopCoroutine(name); }
        public void StopAll() { StopAllCoroutines(); }
        public bool LastHandleIsNull() { return lastHandle == null; }
        public void ShareLastHandle() { sharedHandle = lastHandle; }
        public void WaitOnShared() { lastHandle = StartCoroutine("WaitOn", sharedHandle); }
        public void DropHandles() { lastHandle = null; sharedHandle = null; }
    }

    // Start as a coroutine.
    public class CoroutineStart : MonoBehaviour
    {
        IEnumerator Start()
        {
            Trace.Add("start0");
            yield return null;
            Trace.Add("start1");
            yield return null;
            Trace.Add("start2");
        }

        public void StopStart() { StopCoroutine("Start"); }
    }

    // The benchmark's coroutines: each yields null for ever.
    public class NullYielder : MonoBehaviour
    {
        IEnumerator Spin()
        {
            while (true)
                yield return null;
        }

        public void StartSpin() { StartCoroutine(Spin()); }
    }
}
