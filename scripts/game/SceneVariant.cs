using System.Runtime.CompilerServices;
using OrvexEngine;

// The scene variant code, from the marker objects of the scenes loaded when
// it is first asked; kept for the rest of the run, whatever loads later.
public class SceneVariant : MonoBehaviour
{
    private static bool variantKnown;
    private static int variantCode;

    private static readonly string[] kMarkers = {
        GameLiterals.VariantMarker2, GameLiterals.VariantMarker3, GameLiterals.VariantMarker4,
        GameLiterals.VariantMarker5,
    };

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public static int GetVariantCode()
    {
        if (variantKnown)
            return variantCode;
        return FindVariantCode();
    }

    private static int FindVariantCode()
    {
        variantCode = (int)VariantCode.NoMarker;
        for (int i = 0; i < kMarkers.Length; ++i)
        {
            if (GameObject.Find(kMarkers[i]) != null)
            {
                variantCode = i + 2;
                break;
            }
        }
        variantKnown = true;
        return variantCode;
    }
}
