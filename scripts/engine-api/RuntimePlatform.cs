namespace OrvexEngine
{
    // The platform the player runs on, as Application.platform answers.
    public enum RuntimePlatform
    {
        IPhonePlayer = 8,
    }
}
