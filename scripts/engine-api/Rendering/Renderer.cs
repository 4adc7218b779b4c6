using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // What draws a game object. The shared members read and write the
    // renderer's material references; material and materials hand out the
    // renderer's own copies, which then take the shared ones' places.
    public class Renderer : Component
    {
        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The first material; setting it replaces only the first.
        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern Material sharedMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Setting null raises; an empty array leaves the renderer without materials.
        public extern Material[] sharedMaterials
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern Material[] materials
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // In world space: the game object's rendered box.
        public extern Bounds bounds
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
