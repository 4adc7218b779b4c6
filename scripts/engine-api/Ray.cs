using System;

namespace OrvexEngine
{
    // An origin and a direction of unit length (or zero): 24 bytes.
    public struct Ray
    {
        private Vector3 m_Origin;
        private Vector3 m_Direction;

        // A direction of length 1e-5 or less becomes (0, 0, 0).
        public Ray(Vector3 origin, Vector3 direction)
        {
            m_Origin = origin;
            m_Direction = direction.normalized;
        }

        public Vector3 origin
        {
            get { return m_Origin; }
        }

        public Vector3 direction
        {
            get { return m_Direction; }
        }

        public override string ToString()
        {
            return String.Format("Origin: {0}, Dir: {1}", m_Origin, m_Direction);
        }
    }
}
