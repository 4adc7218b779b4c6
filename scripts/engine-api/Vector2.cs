using System;

namespace OrvexEngine
{
    // Two floats, the layout of the engine's Vector2f (8 bytes).
    public struct Vector2
    {
        public float x;
        public float y;

        // 0x2EDBE6FE, one unit in the last place below the float nearest to 1e-10
        // (written 9.999999e-11 it would round to 0x2EDBE6FD):
        // the squared distance under which == holds.
        private const float kEqualitySqrDistance = 9.9999994e-11f;

        public Vector2(float x, float y)
        {
            this.x = x;
            this.y = y;
        }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return x;
                    case 1: return y;
                    default: throw new IndexOutOfRangeException("Invalid Vector2 index!");
                }
            }
        }

        public override string ToString()
        {
            return String.Format("({0:F1}, {1:F1})", x, y);
        }

        public override int GetHashCode()
        {
            return FloatBits.Of(x) ^ (FloatBits.Of(y) << 2);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector2))
                return false;
            Vector2 v = (Vector2)other;
            return x.Equals(v.x) && y.Equals(v.y);
        }

        public float sqrMagnitude
        {
            get { return x * x + y * y; }
        }

        public static float SqrMagnitude(Vector2 a)
        {
            return a.x * a.x + a.y * a.y;
        }

        public static Vector2 zero
        {
            get { return new Vector2(0f, 0f); }
        }

        public static Vector2 operator +(Vector2 a, Vector2 b)
        {
            return new Vector2(a.x + b.x, a.y + b.y);
        }

        public static Vector2 operator -(Vector2 a, Vector2 b)
        {
            return new Vector2(a.x - b.x, a.y - b.y);
        }

        public static Vector2 operator -(Vector2 a)
        {
            return new Vector2(-a.x, -a.y);
        }

        public static Vector2 operator *(Vector2 a, float d)
        {
            return new Vector2(a.x * d, a.y * d);
        }

        public static bool operator ==(Vector2 a, Vector2 b)
        {
            return SqrMagnitude(a - b) < kEqualitySqrDistance;
        }

        // Not !(a == b): a NaN difference makes both false.
        public static bool operator !=(Vector2 a, Vector2 b)
        {
            return SqrMagnitude(a - b) >= kEqualitySqrDistance;
        }

        public static implicit operator Vector2(Vector3 v)
        {
            return new Vector2(v.x, v.y);
        }

        public static implicit operator Vector3(Vector2 v)
        {
            return new Vector3(v.x, v.y, 0f);
        }
    }
}
