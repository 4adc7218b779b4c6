using OrvexEngine;

namespace OrvexTests
{
    // A camera effect as a game writes one: OnRenderImage draws the camera's
    // picture through its material into the destination. It counts its calls
    // and notes whether Start had run before the first.
    public class TintingEffect : MonoBehaviour
    {
        public Material material;
        public int calls;
        public bool startedBeforeFirstCall;
        private bool started;

        void Start()
        {
            started = true;
        }

        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            if (calls == 0)
                startedBeforeFirstCall = started;
            ++calls;
            Graphics.Blit(source, destination, material);
        }
    }

    // The same, run after the opaque geometry.
    public class OpaqueTintingEffect : MonoBehaviour
    {
        public Material material;

        [ImageEffectOpaque]
        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            Graphics.Blit(source, destination, material);
        }
    }

    // Effects that only count their calls: one marked as turning a
    // high-dynamic-range picture into an ordinary one, one not.
    public class ToLDREffect : MonoBehaviour
    {
        public int calls;

        [ImageEffectTransformsToLDR]
        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            ++calls;
        }
    }

    public class UnmarkedEffect : MonoBehaviour
    {
        public int calls;

        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            ++calls;
        }
    }

    public static partial class BindingProbe
    {
        public static string[] CountingEffectRan(Component effect, int expectedCalls)
        {
            Check c = new Check();
            ToLDREffect marked = effect as ToLDREffect;
            UnmarkedEffect unmarked = effect as UnmarkedEffect;
            c.That(marked != null || unmarked != null, "a counting effect");
            int calls = marked != null ? marked.calls : unmarked != null ? unmarked.calls : -1;
            c.That(calls == expectedCalls, "calls: " + calls);
            return c.Result();
        }

        public static string[] SetEffectMaterial(Component effect, Material material)
        {
            Check c = new Check();
            TintingEffect tinting = effect as TintingEffect;
            OpaqueTintingEffect opaque = effect as OpaqueTintingEffect;
            c.That(tinting != null || opaque != null, "an effect");
            if (tinting != null)
                tinting.material = material;
            if (opaque != null)
                opaque.material = material;
            return c.Result();
        }

        public static string[] EffectRan(TintingEffect effect, int expectedCalls)
        {
            Check c = new Check();
            c.That(effect.calls == expectedCalls, "calls: " + effect.calls);
            c.That(effect.startedBeforeFirstCall, "Start before the first OnRenderImage");
            return c.Result();
        }
    }
}
