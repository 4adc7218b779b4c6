using System.Runtime.CompilerServices;
using OrvexEngine;

// Adapts a scene object to the device once, when it starts: removes the
// object when its platform family, device class or scene variant is not
// allowed (an empty list allows all), else swaps in the mesh, material,
// scale, position, font and text listed for the device class. The classes
// of other engine players also take the scale and position listed for the
// screen's aspect code. A step whose entry matches on an object without the
// component it needs is skipped with one warning; the later steps still run.
public class DeviceVariant : MonoBehaviour
{
    public DeviceClass[] allowedClasses;
    public VariantCode[] allowedVariants;
    public PlatformFamilyCode[] allowedFamilies;
    public MaterialVariant[] materials;
    public MeshVariant[] meshes;
    public ScaleVariant[] scales;
    public AspectScaleVariant[] aspectScales;
    public PositionVariant[] positions;
    public AspectPositionVariant[] aspectPositions;
    public FontVariant[] fonts;
    public TextVariant[] texts;

    private void Start()
    {
        Apply();
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public void Apply()
    {
        FillUnsetLists();
        DeviceClass deviceClass = DeviceInfo.GetDeviceClass();
        int variant = SceneVariant.GetVariantCode();
        int family = PlatformFamily.GetFamilyCode();
        // An empty list allows every value, and most objects list none of
        // the three: an empty one is passed without a call.
        if ((allowedFamilies.Length != 0 && !Allowed(allowedFamilies, family)) ||
            (allowedClasses.Length != 0 && !Allowed(allowedClasses, deviceClass)) ||
            (allowedVariants.Length != 0 && !Allowed(allowedVariants, variant)))
        {
            RemoveObject();
            return;
        }
        bool byAspect = DeviceInfo.IsAspectFallbackDevice();
        // A step with nothing listed is not entered: most objects list two
        // or three of the six.
        if (meshes.Length != 0)
            ApplyMesh(deviceClass);
        if (materials.Length != 0)
            ApplyMaterial(deviceClass);
        if (scales.Length != 0 || (byAspect && aspectScales.Length != 0))
            ApplyScale(deviceClass, byAspect);
        if (positions.Length != 0 || (byAspect && aspectPositions.Length != 0))
            ApplyPosition(deviceClass, byAspect);
        if (fonts.Length != 0)
            ApplyFont(deviceClass);
        if (texts.Length != 0)
            ApplyText(deviceClass);
    }

    // Shared: an unset list costs no allocation per object at scene start.
    private static readonly DeviceClass[] kNoClasses = new DeviceClass[0];
    private static readonly VariantCode[] kNoVariants = new VariantCode[0];
    private static readonly PlatformFamilyCode[] kNoFamilies = new PlatformFamilyCode[0];
    private static readonly MaterialVariant[] kNoMaterials = new MaterialVariant[0];
    private static readonly MeshVariant[] kNoMeshes = new MeshVariant[0];
    private static readonly ScaleVariant[] kNoScales = new ScaleVariant[0];
    private static readonly AspectScaleVariant[] kNoAspectScales = new AspectScaleVariant[0];
    private static readonly PositionVariant[] kNoPositions = new PositionVariant[0];
    private static readonly AspectPositionVariant[] kNoAspectPositions = new AspectPositionVariant[0];
    private static readonly FontVariant[] kNoFonts = new FontVariant[0];
    private static readonly TextVariant[] kNoTexts = new TextVariant[0];

    // A set field is left alone: the shared empty lists are read only for
    // the unset ones.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    private void FillUnsetLists()
    {
        if (allowedClasses == null)
            allowedClasses = kNoClasses;
        if (allowedVariants == null)
            allowedVariants = kNoVariants;
        if (allowedFamilies == null)
            allowedFamilies = kNoFamilies;
        if (materials == null)
            materials = kNoMaterials;
        if (meshes == null)
            meshes = kNoMeshes;
        if (scales == null)
            scales = kNoScales;
        if (aspectScales == null)
            aspectScales = kNoAspectScales;
        if (positions == null)
            positions = kNoPositions;
        if (aspectPositions == null)
            aspectPositions = kNoAspectPositions;
        if (fonts == null)
            fonts = kNoFonts;
        if (texts == null)
            texts = kNoTexts;
    }

    // Whether the value is listed; Start lets an empty list allow every value.
    private static bool Allowed(DeviceClass[] list, DeviceClass value)
    {
        for (int i = 0; i < list.Length; ++i)
        {
            if (list[i] == value)
                return true;
        }
        return false;
    }

    private static bool Allowed(VariantCode[] list, int value)
    {
        for (int i = 0; i < list.Length; ++i)
        {
            if ((int)list[i] == value)
                return true;
        }
        return false;
    }

    private static bool Allowed(PlatformFamilyCode[] list, int value)
    {
        for (int i = 0; i < list.Length; ++i)
        {
            if ((int)list[i] == value)
                return true;
        }
        return false;
    }

    private void RemoveObject()
    {
        if (Application.isEditor)
            DestroyImmediate(gameObject, true);
        else
            Destroy(gameObject);
    }

    private void ApplyMesh(DeviceClass deviceClass)
    {
        for (int i = 0; i < meshes.Length; ++i)
        {
            MeshVariant entry = meshes[i];
            if (entry == null || entry.deviceClass != deviceClass)
                continue;
            MeshFilter filter = GetComponent<MeshFilter>();
            if (filter == null)
                Skip("mesh", "MeshFilter");
            else
                filter.mesh = entry.mesh;
            return;
        }
    }

    private void ApplyMaterial(DeviceClass deviceClass)
    {
        for (int i = 0; i < materials.Length; ++i)
        {
            MaterialVariant entry = materials[i];
            if (entry == null || entry.deviceClass != deviceClass)
                continue;
            Renderer shown = renderer;
            if (shown == null)
                Skip("material", "Renderer");
            else
                shown.sharedMaterial = entry.material;
            return;
        }
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    private void ApplyScale(DeviceClass deviceClass, bool byAspect)
    {
        Transform own = transform;
        for (int i = 0; i < scales.Length; ++i)
        {
            ScaleVariant entry = scales[i];
            if (entry != null && entry.deviceClass == deviceClass)
            {
                own.localScale = entry.value;
                break;
            }
        }
        if (!byAspect)
            return;
        // Every match is applied in turn, so the last one stays.
        for (int i = 0; i < aspectScales.Length; ++i)
        {
            AspectScaleVariant entry = aspectScales[i];
            if (entry != null && entry.aspectCode == ScreenAspect.GetAspectCode())
                own.localScale = entry.value;
        }
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    private void ApplyPosition(DeviceClass deviceClass, bool byAspect)
    {
        Transform own = transform;
        for (int i = 0; i < positions.Length; ++i)
        {
            PositionVariant entry = positions[i];
            if (entry != null && entry.deviceClass == deviceClass)
            {
                own.localPosition = entry.value;
                break;
            }
        }
        if (!byAspect)
            return;
        for (int i = 0; i < aspectPositions.Length; ++i)
        {
            AspectPositionVariant entry = aspectPositions[i];
            if (entry != null && entry.aspectCode == ScreenAspect.GetAspectCode())
            {
                own.localPosition = entry.value;
                break;
            }
        }
    }

    private void ApplyFont(DeviceClass deviceClass)
    {
        for (int i = 0; i < fonts.Length; ++i)
        {
            FontVariant entry = fonts[i];
            if (entry == null || entry.deviceClass != deviceClass)
                continue;
            TextMesh text = GetComponent<TextMesh>();
            Renderer shown = renderer;
            if (text == null || shown == null)
            {
                Skip("font", text == null ? "TextMesh" : "Renderer");
                return;
            }
            text.font = entry.font;
            shown.sharedMaterial = entry.material;
            return;
        }
    }

    private void ApplyText(DeviceClass deviceClass)
    {
        for (int i = 0; i < texts.Length; ++i)
        {
            TextVariant entry = texts[i];
            if (entry == null || entry.deviceClass != deviceClass)
                continue;
            TextMesh text = GetComponent<TextMesh>();
            if (text == null)
                Skip("text", "TextMesh");
            else
                text.text = entry.text;
            return;
        }
    }

    private void Skip(string step, string component)
    {
        Debug.LogWarning(string.Format(GameLiterals.DeviceVariantSkippedStep, name, step, component));
    }
}
