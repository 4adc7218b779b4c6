using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // One hit of a ray query, filled by the engine in this layout.
    [StructLayout(LayoutKind.Sequential)]
    public struct RaycastHit
    {
        private Vector3 m_Point;
        private Vector3 m_Normal;
        private int m_FaceID;
        private float m_Distance;
        private Vector2 m_UV;
        private Collider m_Collider;

        public Vector3 point { get { return m_Point; } set { m_Point = value; } }
        public Vector3 normal { get { return m_Normal; } set { m_Normal = value; } }
        public int triangleIndex { get { return m_FaceID; } }
        public float distance { get { return m_Distance; } set { m_Distance = value; } }
        public Vector3 barycentricCoordinate
        {
            get { return new Vector3(1.0f - (m_UV.y + m_UV.x), m_UV.x, m_UV.y); }
        }
        public Collider collider { get { return m_Collider; } }

        public Rigidbody rigidbody
        {
            get { return m_Collider != null ? m_Collider.attachedRigidbody : null; }
        }

        // The body's transform when the collider has one, even on a child.
        public Transform transform
        {
            get
            {
                Rigidbody body = rigidbody;
                if (body != null)
                    return body.transform;
                if (m_Collider != null)
                    return m_Collider.transform;
                return null;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_CalculateRaycastTexCoord(Collider collider, ref Vector2 barycentric,
                                                                          ref Vector3 point, int faceIndex,
                                                                          int textureCoordinateSet, out Vector2 value);

        private static Vector2 CalculateRaycastTexCoord(Collider collider, Vector2 barycentric, Vector3 point,
                                                        int faceIndex, int textureCoordinateSet)
        {
            Vector2 value;
            INTERNAL_CALL_CalculateRaycastTexCoord(collider, ref barycentric, ref point, faceIndex,
                                                   textureCoordinateSet, out value);
            return value;
        }

        public Vector2 textureCoord
        {
            get { return CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 0); }
        }
    }
}
