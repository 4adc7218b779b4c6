using System.Collections.Generic;
using OrvexEngine;

// Loads materials from the resources folders by name, in the variant made for
// the device's screen size, and keeps them until they are unloaded. A game may
// derive its own manager and replace Register or Refresh.
public class Prop_MaterialManager : MonoBehaviour
{
    // The screen-size classes, each the pixel length of the longer side it is made for.
    public enum TARGET
    {
        PX480 = 480,
        PX960 = 960,
        PX1024 = 1024,
        PX1136 = 1136,
        PX2048 = 2048
    }

    const string kFolderPrefix = "Materials/";
    const string kNotFound = "Prop_MaterialManager: no material named ";
    const TARGET kUnchosen = (TARGET)(-1);
    static readonly TARGET[] s_Candidates = { TARGET.PX480, TARGET.PX960, TARGET.PX1024, TARGET.PX1136, TARGET.PX2048 };
    // Where a class's own variant is missing, the smaller ones it may borrow, in order.
    static readonly Dictionary<TARGET, TARGET[]> s_Fallbacks = new Dictionary<TARGET, TARGET[]> {
        { TARGET.PX2048, new TARGET[] { TARGET.PX1024 } },
        { TARGET.PX960, new TARGET[] { TARGET.PX480 } },
        { TARGET.PX1136, new TARGET[] { TARGET.PX960, TARGET.PX480 } },
    };
    static readonly Dictionary<TARGET, string> s_Suffixes = new Dictionary<TARGET, string> {
        { TARGET.PX480, "_480" },
        { TARGET.PX960, "_960" },
        { TARGET.PX1024, "_1024" },
        { TARGET.PX1136, "_1136" },
        { TARGET.PX2048, "_2048" },
    };

    protected Dictionary<string, Material> materials = new Dictionary<string, Material>();
    TARGET screenClass = kUnchosen;
    float screenScale = 1f;
    static Prop_MaterialManager instance;

    // The registered manager, else the first one in the scene (kept from then on); null without one.
    public static Prop_MaterialManager Instance
    {
        get
        {
            if (instance != null)
                return instance;
            instance = (Prop_MaterialManager)FindObjectOfType(typeof(Prop_MaterialManager));
            return instance;
        }
    }

    // Chosen on first use and fixed from then on.
    public TARGET Target
    {
        get
        {
            if (screenClass == kUnchosen)
                ChooseTarget();
            return screenClass;
        }
    }

    public float Scale
    {
        get { return screenScale; }
    }

    void Awake()
    {
        Register();
    }

    void Start()
    {
        Refresh();
    }

    protected virtual void Register()
    {
        instance = this;
    }

    public virtual void Refresh()
    {
        ApplyAll();
    }

    public static string SuffixFor(TARGET target)
    {
        string suffix;
        return s_Suffixes.TryGetValue(target, out suffix) ? suffix : "";
    }

    // The class nearest to the longer side; a tie keeps the smaller class.
    public static TARGET ClassForScreen(int width, int height, out float scale)
    {
        int longest = width > height ? width : height;
        TARGET best = TARGET.PX480;
        long bestDistance = long.MaxValue;
        foreach (TARGET candidate in s_Candidates)
        {
            long distance = System.Math.Abs((long)longest - (int)candidate);
            if (distance < bestDistance)
            {
                best = candidate;
                bestDistance = distance;
            }
        }
        scale = longest == (int)best ? 1f : longest / (float)(int)best;
        return best;
    }

    protected void ChooseTarget()
    {
        screenClass = ClassForScreen(Screen.width, Screen.height, out screenScale);
    }

    // A failed load is retried on every later call.
    public Material GetMaterial(string name)
    {
        if (name == null)
            return null;
        Material material;
        if (!materials.TryGetValue(name, out material))
        {
            LoadMaterial(name);
            materials.TryGetValue(name, out material);
        }
        return material;
    }

    protected void LoadMaterial(string name)
    {
        TARGET target = Target;
        Material material = LoadVariant(name, target);
        TARGET[] fallbacks;
        if (material == null && s_Fallbacks.TryGetValue(target, out fallbacks))
        {
            for (int i = 0; i < fallbacks.Length && material == null; ++i)
                material = LoadVariant(name, fallbacks[i]);
        }
        if (material == null)
            material = Resources.Load(name, typeof(Material)) as Material;
        if (material == null)
        {
            Debug.Log(kNotFound + name);
            return;
        }
        materials[name] = material;
    }

    static Material LoadVariant(string name, TARGET target)
    {
        return Resources.Load(kFolderPrefix + name + SuffixFor(target), typeof(Material)) as Material;
    }

    public void ApplyAll()
    {
        foreach (Object setter in FindObjectsOfType(typeof(Prop_MaterialSetter)))
            ((Prop_MaterialSetter)setter).Apply();
        foreach (Object setter in FindObjectsOfType(typeof(Prop_MaterialListSetter)))
            ((Prop_MaterialListSetter)setter).Apply();
    }

    public void UnloadAll()
    {
        foreach (string name in new List<string>(materials.Keys))
            UnloadCached(name);
        materials.Clear();
    }

    public void Unload(string[] names)
    {
        if (names == null)
            return;
        foreach (string name in names)
            Unload(name);
    }

    // An uncached name is skipped.
    public void Unload(string name)
    {
        if (name == null || !materials.ContainsKey(name))
            return;
        UnloadCached(name);
        materials.Remove(name);
    }

    void UnloadCached(string name)
    {
        Material material = materials[name];
        if (material != null)
            Resources.UnloadAsset(material);
    }

    // The renderer's material slots 0, 1, ... get the named materials; a list
    // longer than the renderer's slots adds slots, a shorter one leaves the
    // rest as they are. Without a manager nothing changes.
    internal static void ApplyNames(Renderer renderer, string[] names, Object setter)
    {
        Prop_MaterialManager manager = Instance;
        if (manager == null)
        {
            Debug.LogWarning("Prop_MaterialManager: there is no material manager for " + setter.name);
            return;
        }
        Material[] current = renderer.sharedMaterials;
        Material[] slots = new Material[names.Length > current.Length ? names.Length : current.Length];
        System.Array.Copy(current, slots, current.Length);
        for (int i = 0; i < names.Length; ++i)
            slots[i] = manager.GetMaterial(names[i]);
        renderer.sharedMaterials = slots;
    }
}
