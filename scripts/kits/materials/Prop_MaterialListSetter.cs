using OrvexEngine;

// Gives its object's renderer the named materials slot by slot, whenever the
// material manager applies them all.
public class Prop_MaterialListSetter : MonoBehaviour
{
    public string[] materialNames = new string[0];

    public string[] MaterialNames
    {
        get { return materialNames; }
        set { materialNames = value; }
    }

    public void Apply()
    {
        Renderer renderer = (Renderer)GetComponent(typeof(Renderer));
        if (renderer == null || materialNames == null)
            return;
        Prop_MaterialManager.ApplyNames(renderer, materialNames, this);
    }
}
