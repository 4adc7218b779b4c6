using System;
using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // Assets of the game's resources folders, found by path (case does not
    // matter) and type.
    public sealed class Resources
    {
        // Any asset type.
        public static Object Load(string path)
        {
            return Load(path, typeof(Object));
        }

        // The first asset under the path of the type, or the first component
        // of the type of a game object stored there; null when there is none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object Load(string path, Type systemTypeInstance);

        // Frees the asset's memory; it loads again from its file when next used.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UnloadAsset(Object assetToUnload);

        // Unloads every asset nothing refers to any more, over the next frames.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AsyncOperation UnloadUnusedAssets();
    }
}
