using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // Names the mesh its game object's mesh renderer draws.
    public sealed class MeshFilter : Component
    {
        // Setting a destroyed mesh stores no mesh.
        public extern Mesh mesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern Mesh sharedMesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
