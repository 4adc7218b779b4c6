using System.Runtime.InteropServices;

namespace OrvexEngine.SocialPlatforms.GameCenter
{
    [StructLayout(LayoutKind.Sequential)]
    public struct GcUserProfileData
    {
        public string m_UserName;
        public string m_UserID;
        public int m_IsFriend;
        public Texture2D m_Image;

        public UserProfile ToUserProfile()
        {
            return new UserProfile(m_UserName, m_UserID, m_IsFriend == 1, UserState.Offline, m_Image);
        }

        public void AddToArray(ref UserProfile[] array, int index)
        {
            if (array == null || index < 0 || index >= array.Length)
            {
                Debug.Log("Failed to store a user profile: index " + index + " is outside the array.");
                return;
            }
            array[index] = ToUserProfile();
        }
    }
}
