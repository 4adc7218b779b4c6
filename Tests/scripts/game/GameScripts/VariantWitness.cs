using OrvexEngine;

namespace BehaviourTests
{
    // Beside a DeviceVariant: how its object looked when it was destroyed.
    public class VariantWitness : MonoBehaviour
    {
        private void OnDestroy()
        {
            Trace.Add("destroyed " + DeviceProbe.Describe(gameObject));
        }
    }
}
