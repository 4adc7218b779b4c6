namespace OrvexEngine.SocialPlatforms
{
    public class Leaderboard : ILeaderboard
    {
        private IScore m_LocalUserScore;
        private IScore[] m_Scores;
        private string m_Title;
        private string[] m_UserIDs;
        private string m_Identifier;
        private bool m_Loading;
        private uint m_MaxRange;
        private UserScope m_UserScope;
        private Range m_Range;
        private TimeScope m_TimeScope;

        public Leaderboard()
        {
            m_Identifier = "Invalid";
            m_Title = "Invalid";
            m_Range = new Range(1, 10);
            m_UserScope = UserScope.Global;
            m_TimeScope = TimeScope.AllTime;
            m_Loading = false;
            m_LocalUserScore = new Score("Invalid", 0);
            m_MaxRange = 0;
            m_Scores = new Score[0];
            m_UserIDs = new string[0];
        }

        public string id { get { return m_Identifier; } set { m_Identifier = value; } }
        public UserScope userScope { get { return m_UserScope; } set { m_UserScope = value; } }
        public Range range { get { return m_Range; } set { m_Range = value; } }
        public TimeScope timeScope { get { return m_TimeScope; } set { m_TimeScope = value; } }
        public bool loading { get { return m_Loading; } }
        public IScore localUserScore { get { return m_LocalUserScore; } }
        public uint maxRange { get { return m_MaxRange; } }
        public IScore[] scores { get { return m_Scores; } }
        public string title { get { return m_Title; } }

        public void SetUserFilter(string[] userIDs)
        {
            m_UserIDs = userIDs;
        }

        public string[] GetUserFilter()
        {
            return m_UserIDs;
        }

        public void SetLocalUserScore(IScore score)
        {
            m_LocalUserScore = score;
        }

        public void SetMaxRange(uint maxRange)
        {
            m_MaxRange = maxRange;
        }

        public void SetScores(IScore[] scores)
        {
            m_Scores = scores;
        }

        public void SetTitle(string title)
        {
            m_Title = title;
        }

        public override string ToString()
        {
            return "ID: '" + m_Identifier + "' Title: '" + m_Title + "' Loading: '" + m_Loading + "' Range: [" +
                   m_Range.from + "," + m_Range.count + "] MaxRange: '" + m_MaxRange + "' Scores: '" +
                   m_Scores.Length + "' UserScope: '" + m_UserScope + "' TimeScope: '" + m_TimeScope +
                   "' UserFilter: '" + m_UserIDs.Length;
        }
    }
}
