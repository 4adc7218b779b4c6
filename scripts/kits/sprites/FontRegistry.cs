using OrvexEngine;

// Every font description parsed so far, keyed by its text asset, so texts
// sharing a font share one parse.
public static class FontRegistry
{
    static BitmapFontDefinition[] fonts;

    static FontRegistry()
    {
        fonts = new BitmapFontDefinition[0];
    }

    // Null for a null asset and for a description that was refused (its
    // error was logged when it was parsed; it is not parsed again while
    // playing).
    public static BitmapFontDefinition GetFont(TextAsset asset)
    {
        if (asset == null)
            return null;
        for (int i = 0; i < fonts.Length; ++i)
        {
            if (fonts[i].textAsset != asset)
                continue;
            // At edit time descriptions are edited: parse again.
            if (!Application.isPlaying)
                fonts[i] = new BitmapFontDefinition(asset);
            return fonts[i].IsValid ? fonts[i] : null;
        }
        BitmapFontDefinition font = new BitmapFontDefinition(asset);
        AddFont(font);
        return font.IsValid ? font : null;
    }

    public static void AddFont(BitmapFontDefinition font)
    {
        BitmapFontDefinition[] grown = new BitmapFontDefinition[fonts.Length + 1];
        System.Array.Copy(fonts, grown, fonts.Length);
        grown[fonts.Length] = font;
        fonts = grown;
    }
}
