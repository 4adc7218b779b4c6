namespace OrvexEngine.SocialPlatforms
{
    public enum TimeScope
    {
        Today = 0,
        Week = 1,
        AllTime = 2,
    }
}
