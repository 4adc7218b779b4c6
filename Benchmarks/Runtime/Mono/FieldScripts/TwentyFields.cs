using OrvexEngine;

namespace FieldBenchmarks
{
    // Twenty serialized fields of the common kinds.
    public class TwentyFields : MonoBehaviour
    {
        public int a0, a1, a2, a3, a4;
        public float f0, f1, f2, f3, f4;
        public bool b0, b1;
        public Vector3 v0, v1, v2;
        public Quaternion q0;
        public Color c0;
        public string s0, s1;
        public int[] numbers;
    }

    // The same component without fields: what cloning costs around them.
    public class NoFields : MonoBehaviour
    {
    }
}
