using System;
using System.Collections.Generic;
using System.Reflection;
using OrvexEngine;
using OrvexEngine.SocialPlatforms;
using OrvexEngine.SocialPlatforms.GameCenter;

namespace OrvexTests
{
    // What the Game Center tests ask of the script side: requests whose
    // callbacks write into one log, and looks at the platform's state.
    public static class BindingProbe
    {
        private static GameCenterPlatform s_Platform = new GameCenterPlatform();
        private static List<string> s_Log = new List<string>();
        private static Leaderboard s_Board;
        private const BindingFlags kStatics = BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public;

        public static string TakeLog()
        {
            string text = string.Join("|", s_Log.ToArray());
            s_Log.Clear();
            return text;
        }

        public static void Authenticate()
        {
            s_Platform.Authenticate(s_Platform.localUser, ok => s_Log.Add("auth:" + ok));
        }

        public static void LoadFriends()
        {
            s_Platform.LoadFriends(s_Platform.localUser, ok => s_Log.Add("friends:" + ok));
        }

        // "id:width" of each friend of the local user.
        public static string Friends()
        {
            List<string> parts = new List<string>();
            foreach (IUserProfile friend in s_Platform.localUser.friends)
                parts.Add(friend.id + ":" + (friend.image == null ? "none" : friend.image.width.ToString()));
            return string.Join(",", parts.ToArray());
        }

        public static int UserImageWidth()
        {
            return s_Platform.localUser.image == null ? -1 : s_Platform.localUser.image.width;
        }

        public static void ReportProgress(string id, double percent)
        {
            s_Platform.ReportProgress(id, percent, ok => s_Log.Add("progress:" + ok));
        }

        public static void ReportScore(long value, string board)
        {
            s_Platform.ReportScore(value, board, ok => s_Log.Add("score:" + ok));
        }

        public static void LoadAchievements(string tag)
        {
            s_Platform.LoadAchievements(list => s_Log.Add(tag + ":" + list.Length));
        }

        public static void LoadDescriptions()
        {
            s_Platform.LoadAchievementDescriptions(list => s_Log.Add("descriptions:" + list.Length));
        }

        public static void LoadScores(string category)
        {
            s_Platform.LoadScores(category, list => s_Log.Add(
                "scores:" + list.Length + (list.Length > 0 ? ":" + list[0].userID + "=" + list[0].value : "")));
        }

        public static void LoadBoard(string category, int from, int count, int timeScope)
        {
            s_Board = (Leaderboard)s_Platform.CreateLeaderboard();
            s_Board.id = category;
            s_Board.range = new OrvexEngine.SocialPlatforms.Range(from, count);
            s_Board.timeScope = (TimeScope)timeScope;
            s_Platform.LoadScores(s_Board, ok => s_Log.Add("board:" + ok));
        }

        // "scores maxRange localValue#localRank title firstUser".
        public static string Board()
        {
            return s_Board.scores.Length + " " + s_Board.maxRange + " " + s_Board.localUserScore.value + "#" +
                   s_Board.localUserScore.rank + " " + s_Board.title +
                   (s_Board.scores.Length > 0 ? " " + s_Board.scores[0].userID : "");
        }

        public static bool BoardLoading()
        {
            return s_Platform.IsLeaderboardLoading(s_Board);
        }

        private static List<GcLeaderboard> Leaderboards()
        {
            return (List<GcLeaderboard>)typeof(GameCenterPlatform).GetField("s_Leaderboards", kStatics).GetValue(null);
        }

        public static int LeaderboardCount()
        {
            return Leaderboards().Count;
        }

        public static void DisposeBoardRequest()
        {
            Leaderboards()[Leaderboards().Count - 1].Dispose();
        }

        // A second load on the same request object before the first answered.
        public static void ReloadBoardRequest(string category)
        {
            typeof(GcLeaderboard).GetMethod("Internal_LoadScores", BindingFlags.Instance | BindingFlags.NonPublic)
                .Invoke(Leaderboards()[Leaderboards().Count - 1], new object[] {category, 1, 3, 0, 2});
        }

        // The next test starts signed out, as a new run would.
        public static void ForgetLocalUser()
        {
            typeof(GameCenterPlatform).GetField("s_LocalUser", kStatics).SetValue(null, null);
        }

        public static void Collect()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        private static object Call(string name, params object[] arguments)
        {
            return typeof(GameCenterPlatform).GetMethod(name, kStatics).Invoke(null, arguments);
        }

        private static void Expect(List<string> failures, bool condition, string what)
        {
            if (!condition)
                failures.Add(what);
        }

        // The answers' arrays and indexes, with nothing from the engine.
        public static string[] ArraysAndIndexes()
        {
            List<string> failures = new List<string>();
            FieldInfo friends = typeof(GameCenterPlatform).GetField("s_friends", kStatics);
            Call("ClearFriends", 3);
            object first = friends.GetValue(null);
            Call("ClearFriends", 3);
            Expect(failures, ReferenceEquals(first, friends.GetValue(null)), "ClearFriends (3) twice keeps the array");
            GcUserProfileData data = new GcUserProfileData();
            data.m_UserName = "Ann";
            data.m_UserID = "G:2";
            data.m_IsFriend = 1;
            Call("SetFriends", data, 1);
            Texture2D before = ((UserProfile[])friends.GetValue(null))[1].image;
            Call("SetFriendImage", new Texture2D(4, 4), 5);
            Expect(failures, ((UserProfile[])friends.GetValue(null))[1].image == before, "index 5 changes nothing");
            Call("SetFriends", data, 7);
            Expect(failures, ((UserProfile[])friends.GetValue(null)).Length == 3, "index 7 leaves the array");
            return failures.ToArray();
        }

        public static string[] Conversions()
        {
            List<string> failures = new List<string>();
            GcAchievementData achievement = new GcAchievementData();
            achievement.m_Identifier = "a";
            achievement.m_Completed = 2;
            Achievement converted = achievement.ToAchievement();
            Expect(failures, converted.lastReportedDate == new DateTime(1970, 1, 1, 0, 0, 0), "date 0 is 1970-01-01");
            Expect(failures, converted.completed, "completed 2 counts as completed");
            GcUserProfileData profile = new GcUserProfileData();
            profile.m_IsFriend = 2;
            Expect(failures, !profile.ToUserProfile().isFriend, "is-friend 2 is not a friend");
            Expect(failures, profile.ToUserProfile().state == UserState.Offline, "profiles are in state 3");
            Leaderboard board = new Leaderboard();
            Expect(failures, board.range.from == 1 && board.range.count == 10, "a new leaderboard asks for 1..10");
            Expect(failures, board.timeScope == TimeScope.AllTime && board.userScope == UserScope.Global,
                   "of all time, of everyone");
            Score score = new Score("b", 5);
            Expect(failures, score.rank == -1 && score.formattedValue == "", "a new score has rank -1, no text");
            GcScoreData data = new GcScoreData();
            data.m_Date = 86400;
            data.m_Rank = 3;
            Expect(failures, data.ToScore().date == new DateTime(1970, 1, 2) && data.ToScore().rank == 3, "score data");
            return failures.ToArray();
        }
    }
}
