using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // The handle of an asset bundle being made from memory; coroutines yield
    // it like any asynchronous operation.
    public class AssetBundleCreateRequest : AsyncOperation
    {
        public AssetBundleCreateRequest()
        {
        }

        // The bundle once it is made; null while the request holds no
        // operation.
        public extern Object assetBundle
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
