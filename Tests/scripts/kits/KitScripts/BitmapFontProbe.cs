using OrvexEngine;

namespace BehaviourTests
{
    public static class BitmapFontProbe
    {
        static string F(float v) { return v.ToString("0.####", System.Globalization.CultureInfo.InvariantCulture); }
        static string R(Rect r) { return "(" + F(r.x) + "," + F(r.y) + "," + F(r.width) + "," + F(r.height) + ")"; }

        // The measures a text lays out with, one per line.
        public static string Describe(TextAsset asset)
        {
            BitmapFontDefinition font = FontRegistry.GetFont(asset);
            if (font == null)
                return "null";
            BitmapFontGlyph a = font.GetGlyph('A');
            return "face " + font.Face + " size " + font.Size + " line " + font.LineHeight + " base " + font.Baseline +
                   " scale " + F(font.PixelScale) +
                   "\nA uv " + R(a.uvRect) + " offset " + F(a.xOffset) + "," + F(a.yOffset) + " advance " + F(a.xAdvance) +
                   "\nAV " + F(font.GetWidth("AV")) + " A " + F(font.GetAdvance('A')) + " V " + F(font.GetAdvance('V')) +
                   " V after A " + F(font.GetAdvance('A', 'V')) +
                   "\nrange " + F(font.GetWidth("abcdV", 3, 99)) + " " + F(font.GetWidth("abcdV", 5, 9)) + " " +
                   F(font.GetWidth("abcdV", 2, 1)) +
                   "\nmissing " + F(font.GetWidth("a?b")) + " " + font.HasGlyph('?') + " \"" +
                   font.DropMissingGlyphs("a?b\n[#](1,2)~") + "\"";
        }

        public static bool SameTwice(TextAsset asset, TextAsset other)
        {
            BitmapFontDefinition first = FontRegistry.GetFont(asset);
            return first != null && FontRegistry.GetFont(asset) == first && FontRegistry.GetFont(other) != first &&
                   FontRegistry.GetFont(null) == null;
        }
    }
}
