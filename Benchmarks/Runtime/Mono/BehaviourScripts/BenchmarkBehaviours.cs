using System.Collections;
using OrvexEngine;

namespace BehaviourBenchmarks
{
    // An empty Update: what the update list costs per behaviour.
    public class EmptyUpdate : MonoBehaviour
    {
        void Update() { }
    }

    // A coroutine that yields null for ever: what one coroutine step costs.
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
