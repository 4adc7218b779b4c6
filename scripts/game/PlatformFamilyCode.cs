// The platform family: 1 the phone player (platform 8), 2 platform 11,
// 0 any other.
public enum PlatformFamilyCode
{
    Other = 0,
    PhonePlayer = 1,
    OtherPhonePlayer = 2,
}
