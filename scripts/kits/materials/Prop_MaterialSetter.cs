using OrvexEngine;

// Gives its object's renderer the material named materialName, or, when
// materialNames holds any, the materials named there slot by slot.
public class Prop_MaterialSetter : MonoBehaviour
{
    public string materialName;
    public string[] materialNames = new string[0];

    public string MaterialName
    {
        get { return materialName; }
        set
        {
            materialName = value;
            if (materialNames != null && materialNames.Length > 0)
                materialNames[0] = value;
        }
    }

    public string[] MaterialNames
    {
        get { return materialNames; }
        set { materialNames = value; }
    }

    // A renderer still without a material gets one as the object comes into being.
    void Start()
    {
        Renderer renderer = (Renderer)GetComponent(typeof(Renderer));
        if (renderer != null && renderer.sharedMaterial == null)
            Apply();
    }

    public void Apply()
    {
        Renderer renderer = (Renderer)GetComponent(typeof(Renderer));
        if (renderer == null)
            return;
        if (materialNames != null && materialNames.Length > 0)
        {
            Prop_MaterialManager.ApplyNames(renderer, materialNames, this);
            return;
        }
        Prop_MaterialManager manager = Prop_MaterialManager.Instance;
        if (manager == null)
        {
            Debug.LogWarning("Prop_MaterialManager: there is no material manager for " + name);
            return;
        }
        renderer.sharedMaterial = manager.GetMaterial(materialName);
    }
}
