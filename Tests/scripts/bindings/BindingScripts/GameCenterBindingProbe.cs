using System;
using OrvexEngine;
using OrvexEngine.SocialPlatforms;
using OrvexEngine.SocialPlatforms.GameCenter;

namespace BehaviourTests
{
    // The Game Center and MoPub bindings called the way the game calls them.
    public static class GameCenterBindingProbe
    {
        static string s_PlatformScores = "none";

        // Every wrapper once (the lists null: off the phone they are not
        // read); the answers of the five that give one.
        public static string EveryWrapper()
        {
            GameCenterBinding.AuthenticateLocalPlayer();
            GameCenterBinding.RetrieveFriends(true);
            GameCenterBinding.LoadPlayerData(null, true);
            GameCenterBinding.LoadProfilePhotoForLocalPlayer();
            GameCenterBinding.LoadLeaderboardTitles();
            GameCenterBinding.ReportScore(1, "b");
            GameCenterBinding.ReportScore(1, 2, "b");
            GameCenterBinding.IssueScoreChallenge(1, 2, "b", null, "m");
            GameCenterBinding.ShowLeaderboardWithTimeScope(2);
            GameCenterBinding.ShowLeaderboardWithTimeScope(2, "b");
            GameCenterBinding.RetrieveScores(false, 2, 1, 10);
            GameCenterBinding.RetrieveScores(false, 2, 1, 10, "b");
            GameCenterBinding.RetrieveScoresForPlayerId("G:1");
            GameCenterBinding.RetrieveScoresForPlayerId("G:1", "b");
            GameCenterBinding.ReportAchievement("a", 50);
            GameCenterBinding.SelectChallengeablePlayerIDsForAchievement("a", null);
            GameCenterBinding.IssueAchievementChallenge("a", null, "m");
            GameCenterBinding.GetAchievements();
            GameCenterBinding.ResetAchievements();
            GameCenterBinding.ShowAchievements();
            GameCenterBinding.RetrieveAchievementMetadata();
            GameCenterBinding.ShowCompletionBannerForAchievements();
            MoPubBinding.EnableLocationSupport(true);
            MoPubBinding.CreateBanner(0, 1, "u");
            MoPubBinding.DestroyBanner();
            MoPubBinding.ShowBanner(true);
            MoPubBinding.RefreshAd("k");
            MoPubBinding.RequestInterstitialAd("u", "k");
            MoPubBinding.ShowInterstitialAd("u");
            MoPubBinding.ReportApplicationOpen("app");
            return GameCenterBinding.IsGameCenterAvailable() + " " + GameCenterBinding.IsPlayerAuthenticated() + " " +
                   GameCenterBinding.IsUnderage() + " [" + GameCenterBinding.PlayerAlias() + "] [" +
                   GameCenterBinding.PlayerIdentifier() + "]";
        }

        // One joining wrapper with the identifiers "|"-separated ("null":
        // no array); the exception's type when one leaves it.
        public static string Join(string wrapper, string ids)
        {
            string[] playerIds = ids == "null" ? null : ids == "" ? new string[0] : ids.Split('|');
            try
            {
                if (wrapper == "LoadPlayerData")
                    GameCenterBinding.LoadPlayerData(playerIds, false);
                else if (wrapper == "IssueScoreChallenge")
                    GameCenterBinding.IssueScoreChallenge(10, 0, "b", playerIds, "m");
                else if (wrapper == "SelectChallengeablePlayerIDsForAchievement")
                    GameCenterBinding.SelectChallengeablePlayerIDsForAchievement("a", playerIds);
                else
                    GameCenterBinding.IssueAchievementChallenge("a", playerIds, "m");
                return "ok";
            }
            catch (Exception failure)
            {
                return failure.GetType().Name;
            }
        }

        public static void SignIn()
        {
            GameCenterBinding.AuthenticateLocalPlayer();
        }

        public static void ReportScore(string board)
        {
            GameCenterBinding.ReportScore(1234, board);
        }

        public static string PlayerAlias()
        {
            return GameCenterBinding.PlayerAlias() ?? "null";
        }

        // The engine's own Game Center layer over the same service.
        public static void LoadPlatformScores(string board)
        {
            new GameCenterPlatform().LoadScores(board, scores => {
                s_PlatformScores = "";
                foreach (IScore score in scores)
                    s_PlatformScores += score.value + " by " + score.userID + ";";
            });
        }

        public static string PlatformScores()
        {
            return s_PlatformScores;
        }
    }
}
