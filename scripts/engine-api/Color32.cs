using System;

namespace OrvexEngine
{
    // Four byte channels, the layout of the engine's ColorRGBA32 (4 bytes).
    public struct Color32
    {
        public byte r;
        public byte g;
        public byte b;
        public byte a;

        public Color32(byte r, byte g, byte b, byte a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        // Each channel clamped to 0..1, times 255, truncated: 0.5 gives 127.
        public static implicit operator Color32(Color c)
        {
            return new Color32((byte)(Mathf.Clamp01(c.r) * 255f), (byte)(Mathf.Clamp01(c.g) * 255f),
                               (byte)(Mathf.Clamp01(c.b) * 255f), (byte)(Mathf.Clamp01(c.a) * 255f));
        }

        public override string ToString()
        {
            return String.Format("RGBA({0}, {1}, {2}, {3})", new object[] { r, g, b, a });
        }
    }
}
