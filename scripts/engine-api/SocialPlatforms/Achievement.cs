using System;

namespace OrvexEngine.SocialPlatforms
{
    public class Achievement : IAchievement
    {
        private string m_Identifier;
        private bool m_Completed;
        private bool m_Hidden;
        private DateTime m_LastReportedDate;
        private double m_PercentCompleted;

        public Achievement(string id, double percentCompleted, bool completed, bool hidden, DateTime lastReportedDate)
        {
            m_Identifier = id;
            m_PercentCompleted = percentCompleted;
            m_Completed = completed;
            m_Hidden = hidden;
            m_LastReportedDate = lastReportedDate;
        }

        public Achievement(string id, double percent)
        {
            m_Identifier = id;
            m_PercentCompleted = percent;
            m_Completed = false;
            m_Hidden = false;
            m_LastReportedDate = DateTime.MinValue;
        }

        public Achievement() : this("unknown", 0.0)
        {
        }

        public string id { get { return m_Identifier; } set { m_Identifier = value; } }
        public double percentCompleted { get { return m_PercentCompleted; } set { m_PercentCompleted = value; } }
        public bool completed { get { return m_Completed; } }
        public bool hidden { get { return m_Hidden; } }
        public DateTime lastReportedDate { get { return m_LastReportedDate; } }

        public override string ToString()
        {
            return m_Identifier + " - " + m_PercentCompleted + " - " + m_Completed + " - " + m_Hidden + " - " +
                   m_LastReportedDate;
        }
    }
}
