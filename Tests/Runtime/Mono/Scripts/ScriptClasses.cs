using System.Collections;
using OrvexEngine;

namespace ScriptingTests
{
    // Script classes of every kind, for binding and method tables.
    public class PlainBehaviour : MonoBehaviour
    {
        void Update() { }
        void Start() { }
    }

    public class CoroutineStart : MonoBehaviour
    {
        IEnumerator Start() { yield return null; }
    }

    public class CoroutineUpdate : MonoBehaviour
    {
        IEnumerator Update() { yield return null; }
    }

    public class StartWithParameter : MonoBehaviour
    {
        void Start(int delay) { }
    }

    public class BaseBehaviour : MonoBehaviour
    {
        protected void Awake() { }
        protected void LateUpdate() { }
    }

    public class DerivedBehaviour : BaseBehaviour
    {
        new void LateUpdate() { }
    }

    public abstract class AbstractBehaviour : MonoBehaviour
    {
    }

    public class PlainScriptable : ScriptableObject
    {
        public int value = 7;
    }

    public class NotAScript
    {
        void Update() { }
    }

    // Engine messages with parameters they may not take.
    public class RefusedSignatures : MonoBehaviour
    {
        void OnParticleCollision(Component other) { }
        void OnConnectedToServer(int unexpected) { }
        void OnTriggerEnter(Component a, Component b) { }
        void OnRenderImage(int source) { }
        void OnAudioFilterRead(int[] data, int channels) { }
    }

    public class AcceptedSignatures : MonoBehaviour
    {
        void OnParticleCollision(GameObject other) { }
        void OnLevelWasLoaded(int level) { }
        void OnApplicationFocus(bool focus) { }
        void OnApplicationPause(object paused) { }
        void OnTriggerEnter(Object any) { }
        void OnBecameVisible() { }
        void OnRenderImage(object source, object destination) { }
        void OnAudioFilterRead(float[] data, int channels) { }
    }
}
