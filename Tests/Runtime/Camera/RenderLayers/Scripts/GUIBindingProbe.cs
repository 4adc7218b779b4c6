using OrvexEngine;

namespace OrvexTests
{
    // The script half of the GUI binding tests, under the probe name the
    // binding test support calls.
    public static class BindingProbe
    {
        public static Color ColorRoundTrip(GUITexture image, float r, float g, float b, float a)
        {
            image.color = new Color(r, g, b, a);
            return image.color;
        }

        public static GUITexture GUITextureOf(GameObject gameObject)
        {
            return gameObject.guiTexture;
        }

        public static GUIElement GUIElementOf(Component component)
        {
            return component.guiElement;
        }

        public static void SetText(TextMesh mesh, string text)
        {
            mesh.text = text;
        }

        public static Material MaterialOf(GUIText text)
        {
            return text.material;
        }
    }
}
