using OrvexEngine;

// On level 0's camera: in every even second the picture goes through the
// sample's cool tint, in the odd ones it is copied unchanged.
public class TintEffect : MonoBehaviour
{
    private Material tint;

    void Start()
    {
        tint = Resources.Load("sampletint") as Material;
        if (tint == null)
            Debug.Log("TintEffect found no tint material");
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (tint != null && ((int)Time.time) % 2 == 0)
            Graphics.Blit(source, destination, tint);
        else
            Graphics.Blit(source, destination);
    }
}
