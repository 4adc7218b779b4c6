using OrvexEngine;

// A list of text assets by position.
public class TextAssetList
{
    public TextAsset[] assets;

    public TextAssetList()
    {
        assets = new TextAsset[0];
    }

    public TextAsset this[int index]
    {
        get { return assets[index]; }
        set { assets[index] = value; }
    }

    public int Count
    {
        get { return assets.Length; }
    }

    public long LongCount
    {
        get { return assets.LongLength; }
    }
}
