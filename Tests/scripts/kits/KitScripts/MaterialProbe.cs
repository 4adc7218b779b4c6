using OrvexEngine;

namespace BehaviourTests
{
    public static class MaterialProbe
    {
        static string NameOf(Material material)
        {
            return material == null ? "none" : material.name;
        }

        static string Slots(Renderer renderer)
        {
            string text = "";
            foreach (Material material in renderer.sharedMaterials)
                text += (text.Length > 0 ? "," : "") + NameOf(material);
            return text;
        }

        // "class scale" for each screen.
        public static string Classes()
        {
            int[][] screens = {
                new int[] { 640, 960 }, new int[] { 768, 1024 }, new int[] { 2048, 1536 }, new int[] { 320, 480 },
                new int[] { 640, 1136 }, new int[] { 720, 400 }, new int[] { 1080, 1920 },
            };
            string text = "";
            foreach (int[] screen in screens)
            {
                float scale;
                Prop_MaterialManager.TARGET target = Prop_MaterialManager.ClassForScreen(screen[0], screen[1], out scale);
                text += (text.Length > 0 ? " " : "") + target + " " + scale.ToString("0.###");
            }
            return text;
        }

        // Each name through the scene's manager; "none" for a miss.
        public static string Lookup(string names)
        {
            Prop_MaterialManager manager = Prop_MaterialManager.Instance;
            if (manager == null)
                return "no manager";
            string text = manager.Target + ":";
            foreach (string name in names.Split(' '))
                text += " " + NameOf(manager.GetMaterial(name));
            return text;
        }

        public static Renderer NewDrawn(string name, int slots)
        {
            GameObject drawn = new GameObject(name);
            Renderer renderer = (Renderer)drawn.AddComponent(typeof(MeshRenderer));
            renderer.sharedMaterials = new Material[slots];
            return renderer;
        }

        public static void AddSetter(Renderer renderer, string single, string names)
        {
            Prop_MaterialSetter setter = (Prop_MaterialSetter)renderer.gameObject.AddComponent(typeof(Prop_MaterialSetter));
            setter.MaterialName = single;
            setter.MaterialNames = names.Length > 0 ? names.Split(' ') : new string[0];
        }

        public static void AddListSetter(Renderer renderer, string names)
        {
            Prop_MaterialListSetter setter =
                (Prop_MaterialListSetter)renderer.gameObject.AddComponent(typeof(Prop_MaterialListSetter));
            setter.MaterialNames = names.Split(' ');
        }

        public static void AddBareSetter()
        {
            ((Prop_MaterialSetter)new GameObject("Bare").AddComponent(typeof(Prop_MaterialSetter))).MaterialName = "a";
        }

        public static void RefreshAll()
        {
            Prop_MaterialManager.Instance.Refresh();
        }

        public static string SlotsOf(Renderer renderer)
        {
            return Slots(renderer);
        }

        // Unloads the names given (or all), then tells how many stay cached.
        public static int Unload(string names, bool all)
        {
            ProbeManager manager = (ProbeManager)Prop_MaterialManager.Instance;
            if (all)
                manager.UnloadAll();
            else
                manager.Unload(names.Split(' '));
            return manager.Cached;
        }
    }

    // As a game's own manager: it records itself elsewhere, so the shared
    // manager is found by looking.
    public class ProbeManager : Prop_MaterialManager
    {
        public static ProbeManager registered;

        public int Cached
        {
            get { return materials.Count; }
        }

        protected override void Register()
        {
            registered = this;
        }

        public static bool FoundByLooking()
        {
            return registered != null && Instance == registered;
        }
    }
}
