using System;
using OrvexEngine;

// A camera the GUI is drawn with and hit-tested through.
[Serializable]
public class UICameraEntry
{
    public Camera camera;
    public LayerMask layerMask;
    public float maxRayDistance;
}

// The GUI kit's manager as far as the sprites need it: the scene's one
// instance, its UI cameras and its default font. The GUI kit replaces it.
public class UIManager : MonoBehaviour
{
    static UIManager s_Instance;

    public UICameraEntry[] cameras = new UICameraEntry[0];
    public TextAsset defaultFont;
    public Material defaultFontMaterial;

    // The scene's manager, searched for while none is known.
    public static UIManager Instance
    {
        get
        {
            if (s_Instance == null)
                s_Instance = (UIManager)FindObjectOfType(typeof(UIManager));
            return s_Instance;
        }
    }

    public static bool Exists()
    {
        return Instance != null;
    }

    public virtual void OnDestroy()
    {
        if (s_Instance == this)
            s_Instance = null;
    }
}
