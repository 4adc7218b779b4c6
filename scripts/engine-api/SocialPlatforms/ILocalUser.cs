namespace OrvexEngine.SocialPlatforms
{
    public interface ILocalUser : IUserProfile
    {
        IUserProfile[] friends { get; }
        bool authenticated { get; }
        bool underage { get; }
    }
}
