using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrvexEngine.SocialPlatforms.GameCenter
{
    // The social platform over Game Center. Each request keeps the caller's
    // callback (the latest caller of a kind is the one answered) and asks
    // the engine; the engine answers through the static methods below by
    // name: the Set and Clear ones and the array results at once, the bool
    // results and the triggers queued, one a frame, on the main thread.
    // A stored callback is answered once.
    public class GameCenterPlatform
    {
        private static AchievementDescription[] s_adCache = new AchievementDescription[0];
        private static UserProfile[] s_friends = new UserProfile[0];
        private static UserProfile[] s_users = new UserProfile[0];
        private static List<GcLeaderboard> s_Leaderboards = new List<GcLeaderboard>();
        private static LocalUser s_LocalUser;

        private static Action<bool> s_AuthenticateCallback;
        private static Action<bool> s_FriendsCallback;
        private static Action<IAchievementDescription[]> s_AchievementDescriptionLoaderCallback;
        private static Action<IAchievement[]> s_AchievementLoaderCallback;
        private static Action<bool> s_ProgressCallback;
        private static Action<bool> s_ScoreCallback;
        private static Action<IScore[]> s_ScoreLoaderCallback;
        private static Action<bool> s_LeaderboardCallback;
        private static Action<IUserProfile[]> s_UsersCallback;
        private static Action<bool> s_ResetAchievements;

        // Requests --------------------------------------------------------

        public void Authenticate(ILocalUser user, Action<bool> callback)
        {
            s_AuthenticateCallback = callback;
            Internal_Authenticate();
        }

        public void LoadFriends(ILocalUser user, Action<bool> callback)
        {
            s_FriendsCallback = callback;
            Internal_LoadFriends();
        }

        public ILocalUser localUser
        {
            get
            {
                if (s_LocalUser == null)
                    s_LocalUser = new LocalUser();
                if (Internal_Authenticated() && s_LocalUser.id == "0")
                    RefreshLocalUser();
                return s_LocalUser;
            }
        }

        public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (!CheckAuthenticated())
            {
                callback(new AchievementDescription[0]);
                return;
            }
            s_AchievementDescriptionLoaderCallback = callback;
            Internal_LoadAchievementDescriptions();
        }

        public void LoadAchievements(Action<IAchievement[]> callback)
        {
            if (!CheckAuthenticated())
            {
                callback(new Achievement[0]);
                return;
            }
            s_AchievementLoaderCallback = callback;
            Internal_LoadAchievements();
        }

        public void ReportProgress(string id, double progress, Action<bool> callback)
        {
            if (!CheckAuthenticated())
            {
                callback(false);
                return;
            }
            s_ProgressCallback = callback;
            Internal_ReportProgress(id, progress);
        }

        public void ReportScore(long score, string board, Action<bool> callback)
        {
            if (!CheckAuthenticated())
            {
                callback(false);
                return;
            }
            s_ScoreCallback = callback;
            Internal_ReportScore(score, board);
        }

        public void LoadScores(string category, Action<IScore[]> callback)
        {
            if (!CheckAuthenticated())
            {
                callback(new Score[0]);
                return;
            }
            s_ScoreLoaderCallback = callback;
            Internal_LoadScores(category);
        }

        public void LoadScores(ILeaderboard board, Action<bool> callback)
        {
            if (!CheckAuthenticated())
            {
                callback(false);
                return;
            }
            s_LeaderboardCallback = callback;
            Leaderboard genericBoard = (Leaderboard)board;
            PruneAnsweredLeaderboards();
            GcLeaderboard gcBoard = new GcLeaderboard(genericBoard);
            s_Leaderboards.Add(gcBoard);
            string[] filter = genericBoard.GetUserFilter();
            if (filter != null && filter.Length > 0)
                gcBoard.Internal_LoadScoresWithUsers(board.id, (int)board.timeScope, filter);
            else
                gcBoard.Internal_LoadScores(board.id, board.range.from, board.range.count, (int)board.userScope,
                                            (int)board.timeScope);
        }

        public bool IsLeaderboardLoading(ILeaderboard board)
        {
            if (!CheckAuthenticated())
                return false;
            foreach (GcLeaderboard gcBoard in s_Leaderboards)
            {
                if (gcBoard.Contains((Leaderboard)board))
                    return gcBoard.Loading();
            }
            return false;
        }

        public void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            if (!CheckAuthenticated())
            {
                callback(new UserProfile[0]);
                return;
            }
            s_UsersCallback = callback;
            Internal_LoadUsers(userIDs);
        }

        public void ShowAchievementsUI()
        {
            Internal_ShowAchievementsUI();
        }

        public void ShowLeaderboardUI()
        {
            Internal_ShowLeaderboardUI();
        }

        public ILeaderboard CreateLeaderboard()
        {
            return new Leaderboard();
        }

        public IAchievement CreateAchievement()
        {
            return new Achievement();
        }

        public static void ResetAllAchievements(Action<bool> callback)
        {
            s_ResetAchievements = callback;
            Internal_ResetAllAchievements();
        }

        public static void ShowDefaultAchievementBanner(bool value)
        {
            Internal_ShowDefaultAchievementBanner(value);
        }

        private bool CheckAuthenticated()
        {
            if (!localUser.authenticated)
            {
                Debug.Log("Not authenticated: authenticate the local user before making requests.");
                return false;
            }
            return true;
        }

        private static void RefreshLocalUser()
        {
            if (s_LocalUser == null)
                s_LocalUser = new LocalUser();
            s_LocalUser.SetAuthenticated(Internal_Authenticated());
            s_LocalUser.SetUserName(Internal_UserName());
            s_LocalUser.SetUserID(Internal_UserID());
            s_LocalUser.SetUnderage(Internal_Underage());
            s_LocalUser.SetImage(Internal_UserImage());
        }

        // Answered requests leave the list: it holds only those in flight.
        private static void PruneAnsweredLeaderboards()
        {
            s_Leaderboards.RemoveAll(board => !board.Loading());
        }

        private static void ResizeProfileArray(ref UserProfile[] array, int size)
        {
            if (size < 0)
                size = 0;
            if (array == null || array.Length != size)
                array = new UserProfile[size];
        }

        private static void SetUserImageAt(UserProfile[] array, Texture2D texture, int index)
        {
            if (array == null || index < 0 || index >= array.Length)
            {
                Debug.Log("Failed to set a user image: index " + index + " is outside the user list.");
                Debug.Log("The user list has " + (array == null ? 0 : array.Length) + " entries.");
                return;
            }
            if (array[index] != null)
                array[index].SetImage(texture);
        }

        // Answers ---------------------------------------------------------

        // A stored callback answers once: a second answer (a load made twice
        // before the first came back) finds none.
        private static void Answer<T>(ref Action<T> callback, T value)
        {
            Action<T> stored = callback;
            callback = null;
            if (stored != null)
                stored(value);
        }

        private static void AuthenticateCallbackWrapper(int result)
        {
            if (s_AuthenticateCallback == null)
                return;
            RefreshLocalUser();
            Answer(ref s_AuthenticateCallback, result == 1);
        }

        private static void ClearFriends(int size)
        {
            ResizeProfileArray(ref s_friends, size);
        }

        private static void SetFriends(GcUserProfileData data, int number)
        {
            data.AddToArray(ref s_friends, number);
        }

        private static void SetFriendImage(Texture2D texture, int number)
        {
            SetUserImageAt(s_friends, texture, number);
        }

        private static void TriggerFriendsCallbackWrapper(int result)
        {
            if (s_friends != null)
                ((LocalUser)localUserStatic).SetFriends(s_friends);
            Answer(ref s_FriendsCallback, result == 1);
        }

        // The refusal of a friends request made before signing in.
        private static void FriendsCallbackWrapper(int result)
        {
            Answer(ref s_FriendsCallback, false);
        }

        private static void ClearUsers(int size)
        {
            ResizeProfileArray(ref s_users, size);
        }

        private static void SetUser(GcUserProfileData data, int number)
        {
            data.AddToArray(ref s_users, number);
        }

        private static void SetUserImage(Texture2D texture, int number)
        {
            SetUserImageAt(s_users, texture, number);
        }

        private static void TriggerUsersCallbackWrapper()
        {
            Answer(ref s_UsersCallback, (IUserProfile[])s_users);
        }

        private static void ClearAchievementDescriptions(int size)
        {
            if (size < 0)
                size = 0;
            if (s_adCache == null || s_adCache.Length != size)
                s_adCache = new AchievementDescription[size];
        }

        private static void SetAchievementDescription(GcAchievementDescriptionData data, int number)
        {
            if (s_adCache == null || number < 0 || number >= s_adCache.Length)
            {
                Debug.Log("Failed to store an achievement description: index " + number + " is outside the cache.");
                return;
            }
            s_adCache[number] = data.ToAchievementDescription();
        }

        private static void SetAchievementDescriptionImage(Texture2D texture, int number)
        {
            if (s_adCache == null || number < 0 || number >= s_adCache.Length || s_adCache[number] == null)
            {
                Debug.Log("Failed to set an achievement image: index " + number + " is outside the cache.");
                return;
            }
            s_adCache[number].SetImage(texture);
        }

        private static void TriggerAchievementDescriptionCallback()
        {
            if (s_AchievementDescriptionLoaderCallback == null || s_adCache == null)
                return;
            if (s_adCache.Length == 0)
                Debug.Log("No achievement descriptions were returned.");
            Answer(ref s_AchievementDescriptionLoaderCallback, (IAchievementDescription[])s_adCache);
        }

        private static void AchievementCallbackWrapper(GcAchievementData[] result)
        {
            if (s_AchievementLoaderCallback == null)
                return;
            if (result == null)
                result = new GcAchievementData[0];
            if (result.Length == 0)
                Debug.Log("No achievements were returned.");
            Achievement[] achievements = new Achievement[result.Length];
            for (int i = 0; i < result.Length; ++i)
                achievements[i] = result[i].ToAchievement();
            Answer(ref s_AchievementLoaderCallback, (IAchievement[])achievements);
        }

        private static void ProgressCallbackWrapper(bool success)
        {
            Answer(ref s_ProgressCallback, success);
        }

        private static void ScoreCallbackWrapper(bool success)
        {
            Answer(ref s_ScoreCallback, success);
        }

        private static void ScoreLoaderCallbackWrapper(GcScoreData[] result)
        {
            if (s_ScoreLoaderCallback == null)
                return;
            Score[] scores = new Score[result == null ? 0 : result.Length];
            for (int i = 0; i < scores.Length; ++i)
                scores[i] = result[i].ToScore();
            Answer(ref s_ScoreLoaderCallback, (IScore[])scores);
        }

        private static void LeaderboardCallbackWrapper(bool success)
        {
            PruneAnsweredLeaderboards();
            Answer(ref s_LeaderboardCallback, success);
        }

        private static void TriggerResetAchievementCallback(bool result)
        {
            Answer(ref s_ResetAchievements, result);
        }

        private static ILocalUser localUserStatic
        {
            get
            {
                if (s_LocalUser == null)
                    s_LocalUser = new LocalUser();
                return s_LocalUser;
            }
        }

        // Internal calls --------------------------------------------------

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_Authenticate();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool Internal_Authenticated();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string Internal_UserName();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string Internal_UserID();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool Internal_Underage();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Texture2D Internal_UserImage();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadFriends();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadUsers(string[] userIds);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadAchievementDescriptions();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadAchievements();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ReportProgress(string id, double progress);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ReportScore(long score, string category);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadScores(string category);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowAchievementsUI();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowLeaderboardUI();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ResetAllAchievements();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowDefaultAchievementBanner(bool value);
    }
}
