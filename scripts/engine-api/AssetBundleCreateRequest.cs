namespace OrvexEngine
{
    // The handle of an asset bundle being made from memory. Its bundle comes
    // with asset-bundle loading, which this player does not have yet.
    public class AssetBundleCreateRequest : AsyncOperation
    {
        public AssetBundleCreateRequest()
        {
        }
    }
}
