using System;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The handle of an asset loaded from a bundle in the background; the
    // engine fills its fields when it creates it.
    [StructLayout(LayoutKind.Sequential)]
    public class AssetBundleRequest : AsyncOperation
    {
#pragma warning disable 0169, 0649 // written by the engine only
        internal IntPtr m_AssetBundle;
        internal IntPtr m_Path;
        internal IntPtr m_Type;
#pragma warning restore 0169, 0649

        public AssetBundleRequest()
        {
        }
    }
}
