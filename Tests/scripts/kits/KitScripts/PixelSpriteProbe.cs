using OrvexEngine;

namespace BehaviourTests
{
    public static class PixelSpriteProbe
    {
        static string F(float v) { return v.ToString("0.####"); }
        static string R(Rect r) { return "(" + F(r.x) + "," + F(r.y) + "," + F(r.width) + "," + F(r.height) + ")"; }

        public static string Rects(Material material)
        {
            material.mainTexture = new Texture2D(256, 256);
            PixelRectSprite p = PixelRectSprite.Create("Pixels", Vector3.zero);
            p.Setup(2f, 1f, new Vector2(0f, 255f), new Vector2(64f, 32f), material);
            string text = "rect " + R(p.UVRect);
            p.SetRectCornerPixel(0, 31);
            text += " corner " + F(p.UVRect.y);
            // The inset shrinks every side by a texel; a new size drops it.
            p.SetPixelInset(1f, 1f);
            p.SetRectCornerPixel(0, 255);
            text += "\ninset " + R(p.UVRect);
            p.SetRectPixelSize(64, 32);
            text += " size " + R(p.UVRect);
            text += "\nstates " + p.GetStateIndex("any") + " " + p.GetNativePixelSize(null, null) + " ui " + UIManager.Exists();
            // A copy takes the rectangle and, sized freely, the exact size.
            PixelRectSprite q = PixelRectSprite.Create("Copy", Vector3.zero);
            q.Copy(p);
            return text + "\ncopy " + F(q.width) + "x" + F(q.height) + " " + q.rectPixelSize;
        }
    }
}
