using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // Draws a mesh deformed by its bones: bone i moves the vertices the
    // mesh's skin gives to bind pose i.
    public class SkinnedMeshRenderer : Renderer
    {
        // Setting a destroyed mesh stores no mesh.
        public extern Mesh sharedMesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // One transform per bind pose of the mesh; null elements stand still.
        public extern Transform[] bones
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
