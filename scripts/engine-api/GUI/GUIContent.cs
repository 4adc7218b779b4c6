using System;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // What a control shows: a text, an image and a tooltip.
    [Serializable]
    [StructLayout(LayoutKind.Sequential)]
    public class GUIContent
    {
        [SerializeField]
        private string m_Text = "";
        [SerializeField]
        private Texture m_Image;
        [SerializeField]
        private string m_Tooltip = "";

        public static GUIContent none = new GUIContent("");

        // The shared contents the string and texture overloads of the
        // controls pass on: whatever a caller left in the other fields stays.
        private static readonly GUIContent s_Text = new GUIContent();
        private static readonly GUIContent s_Image = new GUIContent();
        private static readonly GUIContent s_TextImage = new GUIContent();

        public GUIContent()
        {
        }

        public GUIContent(string text)
        {
            m_Text = text;
        }

        public GUIContent(Texture image)
        {
            m_Image = image;
        }

        public GUIContent(string text, string tooltip)
        {
            m_Text = text;
            m_Tooltip = tooltip;
        }

        public GUIContent(GUIContent src)
        {
            m_Text = src.m_Text;
            m_Image = src.m_Image;
            m_Tooltip = src.m_Tooltip;
        }

        public string text
        {
            get { return m_Text; }
            set { m_Text = value; }
        }

        public Texture image
        {
            get { return m_Image; }
            set { m_Image = value; }
        }

        public string tooltip
        {
            get { return m_Tooltip; }
            set { m_Tooltip = value; }
        }

        public override int GetHashCode()
        {
            return string.IsNullOrEmpty(m_Text) ? 0 : m_Text.GetHashCode() * 37;
        }

        internal static GUIContent Temp(string text)
        {
            s_Text.m_Text = text;
            return s_Text;
        }

        internal static GUIContent Temp(Texture image)
        {
            s_Image.m_Image = image;
            return s_Image;
        }

        internal static GUIContent Temp(string text, Texture image)
        {
            s_TextImage.m_Text = text;
            s_TextImage.m_Image = image;
            return s_TextImage;
        }

        internal static GUIContent[] Temp(string[] texts)
        {
            GUIContent[] contents = new GUIContent[texts.Length];
            for (int i = 0; i < texts.Length; ++i)
                contents[i] = new GUIContent(texts[i]);
            return contents;
        }

        internal static GUIContent[] Temp(Texture[] images)
        {
            GUIContent[] contents = new GUIContent[images.Length];
            for (int i = 0; i < images.Length; ++i)
                contents[i] = new GUIContent(images[i]);
            return contents;
        }
    }
}
