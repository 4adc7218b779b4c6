namespace OrvexEngine.SocialPlatforms
{
    public interface ILeaderboard
    {
        string id { get; set; }
        UserScope userScope { get; set; }
        Range range { get; set; }
        TimeScope timeScope { get; set; }
        bool loading { get; }
        IScore localUserScore { get; }
        uint maxRange { get; }
        IScore[] scores { get; }
        string title { get; }
        void SetUserFilter(string[] userIDs);
    }
}
