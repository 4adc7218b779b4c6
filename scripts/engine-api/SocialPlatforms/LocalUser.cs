namespace OrvexEngine.SocialPlatforms
{
    public class LocalUser : UserProfile, ILocalUser
    {
        private IUserProfile[] m_Friends;
        private bool m_Authenticated;
        private bool m_Underage;

        public LocalUser()
        {
            m_Friends = new UserProfile[0];
            m_Authenticated = false;
            m_Underage = false;
        }

        public IUserProfile[] friends { get { return m_Friends; } }
        public bool authenticated { get { return m_Authenticated; } }
        public bool underage { get { return m_Underage; } }

        public void SetFriends(IUserProfile[] friends)
        {
            m_Friends = friends;
        }

        public void SetAuthenticated(bool value)
        {
            m_Authenticated = value;
        }

        public void SetUnderage(bool value)
        {
            m_Underage = value;
        }
    }
}
