using OrvexEngine;

namespace BehaviourTests
{
    // Every message of the script component's life, traced under the class name.
    public class TraceBehaviour : MonoBehaviour
    {
        private string Label { get { return GetType().Name; } }

        void Awake() { Trace.Add(Label + ".Awake"); }
        void OnEnable() { Trace.Add(Label + ".OnEnable"); }
        void Start() { Trace.Add(Label + ".Start"); }
        void FixedUpdate() { Trace.Add(Label + ".FixedUpdate"); }
        void Update() { Trace.Add(Label + ".Update"); }
        void LateUpdate() { Trace.Add(Label + ".LateUpdate"); }
        void OnDisable() { Trace.Add(Label + ".OnDisable"); }
        void OnDestroy() { Trace.Add(Label + ".OnDestroy"); }
    }

    public class A : TraceBehaviour { }
    public class B : TraceBehaviour { }
    public class C : TraceBehaviour { }

    // OnEnable without Awake, and a behaviour that only has Awake.
    public class EnableOnly : MonoBehaviour
    {
        void OnEnable() { Trace.Add("EnableOnly.OnEnable"); }
        void OnDisable() { Trace.Add("EnableOnly.OnDisable"); }
    }

    public class AwakeOnly : MonoBehaviour
    {
        void Awake() { Trace.Add("AwakeOnly.Awake"); }
        void OnDisable() { Trace.Add("AwakeOnly.OnDisable"); }
    }

    // An Update that throws: logged, and the frame goes on.
    public class Thrower : MonoBehaviour
    {
        void Update()
        {
            Trace.Add("Thrower.Update");
            throw new System.InvalidOperationException("thrown by Update");
        }
    }

    // Invoke and InvokeRepeating.
    public class Invoker : MonoBehaviour
    {
        private int m_Ticks;

        void Ping() { Trace.Add("Ping"); }
        void Tick() { Trace.Add("Tick" + (++m_Ticks)); }
        void FixedUpdate() { Trace.Add("fixed"); }

        public void InvokePing(float time) { Invoke("Ping", time); }
        public void RepeatTick(float time, float rate) { InvokeRepeating("Tick", time, rate); }
        public void CancelTick() { CancelInvoke("Tick"); }
    }

    // The empty Update of the benchmark.
    public class EmptyUpdate : MonoBehaviour
    {
        void Update() { }
    }
}
