using System;

namespace OrvexEngine
{
    // Four floats, the layout of the engine's Vector4f (16 bytes).
    public struct Vector4
    {
        public float x;
        public float y;
        public float z;
        public float w;

        // Shared with Quaternion.ToString.
        internal const string kFourComponentFormat = "({0:F1}, {1:F1}, {2:F1}, {3:F1})";

        public Vector4(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public Vector4(float x, float y)
        {
            this.x = x;
            this.y = y;
            this.z = 0f;
            this.w = 0f;
        }

        public override int GetHashCode()
        {
            return FloatBits.Of(x) ^ (FloatBits.Of(y) << 2) ^ (FloatBits.Of(z) >> 2) ^ (FloatBits.Of(w) >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector4))
                return false;
            Vector4 v = (Vector4)other;
            return x.Equals(v.x) && y.Equals(v.y) && z.Equals(v.z) && w.Equals(v.w);
        }

        public override string ToString()
        {
            return String.Format(kFourComponentFormat, new object[] { x, y, z, w });
        }

        public static implicit operator Vector3(Vector4 v)
        {
            return new Vector3(v.x, v.y, v.z);
        }
    }
}
