using System;

namespace OrvexEngine.SocialPlatforms
{
    public class Score : IScore
    {
        private string m_FormattedValue;
        private string m_UserID;
        private string m_LeaderboardID;
        private DateTime m_Date;
        private int m_Rank;
        private long m_Value;

        public Score() : this("unknown", 0)
        {
        }

        public Score(string leaderboardID, long value)
            : this(leaderboardID, value, "unknown", DateTime.Now, "", -1)
        {
        }

        public Score(string leaderboardID, long value, string userID, DateTime date, string formattedValue, int rank)
        {
            m_LeaderboardID = leaderboardID;
            m_Value = value;
            m_UserID = userID;
            m_Date = date;
            m_FormattedValue = formattedValue;
            m_Rank = rank;
        }

        public string leaderboardID { get { return m_LeaderboardID; } set { m_LeaderboardID = value; } }
        public long value { get { return m_Value; } set { m_Value = value; } }
        public DateTime date { get { return m_Date; } }
        public string formattedValue { get { return m_FormattedValue; } }
        public string userID { get { return m_UserID; } }
        public int rank { get { return m_Rank; } }

        public override string ToString()
        {
            return "Rank: '" + m_Rank + "' Value: '" + m_Value + "' Category: '" + m_LeaderboardID + "' PlayerID: '" +
                   m_UserID + "' Date: '" + m_Date;
        }
    }
}
