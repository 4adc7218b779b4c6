namespace OrvexEngine
{
    // The style of a dynamic font's glyphs.
    public enum FontStyle
    {
        Normal = 0,
        Bold = 1,
        Italic = 2,
        BoldAndItalic = 3,
    }
}
