namespace OrvexEngine
{
    // The points p with Dot(normal, p) + distance = 0: 16 bytes.
    public struct Plane
    {
        private Vector3 m_Normal;
        private float m_Distance;

        // The distance uses inNormal as given, not the normalised one.
        public Plane(Vector3 inNormal, Vector3 inPoint)
        {
            m_Normal = Vector3.Normalize(inNormal);
            m_Distance = -Vector3.Dot(inNormal, inPoint);
        }

        public void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint)
        {
            m_Normal = Vector3.Normalize(inNormal);
            m_Distance = -Vector3.Dot(inNormal, inPoint);
        }

        public Vector3 normal
        {
            get { return m_Normal; }
            set { m_Normal = value; }
        }

        public float distance
        {
            get { return m_Distance; }
            set { m_Distance = value; }
        }

        public float GetDistanceToPoint(Vector3 inPt)
        {
            return Vector3.Dot(normal, inPt) + distance;
        }

        // enter is written even when the result is false: a hit behind the
        // origin gives a negative enter, a parallel ray 0.
        public bool Raycast(Ray ray, out float enter)
        {
            float vdot = Vector3.Dot(ray.direction, normal);
            float ndot = Vector3.Dot(ray.origin, normal);
            if (Mathf.Approximately(vdot, 0f))
            {
                enter = 0f;
                return false;
            }
            enter = (-ndot - distance) / vdot;
            return enter > 0f;
        }
    }
}
