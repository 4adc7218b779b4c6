using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // A shader with its property values, addressed by property name.
    public class Material : Object
    {
        // The main colour and main texture of the built-in shaders.
        private const string kMainColor = "_Color";
        private const string kMainTexture = "_MainTex";

        public Color color
        {
            get { return GetColor(kMainColor); }
            set { SetColor(kMainColor, value); }
        }

        public Texture mainTexture
        {
            get { return GetTexture(kMainTexture); }
            set { SetTexture(kMainTexture, value); }
        }

        // A queue set here stays when the material's shader changes.
        public extern int renderQueue
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public void SetColor(string propertyName, Color color)
        {
            INTERNAL_CALL_SetColor(this, propertyName, ref color);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_SetColor(Material self, string propertyName, ref Color color);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Color GetColor(string propertyName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetTexture(string propertyName, Texture texture);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Texture GetTexture(string propertyName);
    }
}
