using System.Runtime.CompilerServices;
using OrvexEngine;

// The platform family code. Kept once it is 1 or 2; on any other platform
// the answer is 0 and the next call asks again.
public class PlatformFamily : MonoBehaviour
{
    private static bool familyKnown;
    private static int familyCode;

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public static int GetFamilyCode()
    {
        if (familyKnown)
            return familyCode;
        int platform = (int)Application.platform;
        if (platform == 8)
        {
            familyCode = (int)PlatformFamilyCode.PhonePlayer;
            familyKnown = true;
        }
        else if (platform == 11)
        {
            familyCode = (int)PlatformFamilyCode.OtherPhonePlayer;
            familyKnown = true;
        }
        return familyCode;
    }
}
