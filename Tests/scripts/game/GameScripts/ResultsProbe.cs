using System.Collections.Generic;
using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // The results panel and the drifting target of the catcher scene
    // (CatcherScene.cs): a round's numbers posed on the controller, the
    // preferences the panel keeps, its texts, and the services' answers as
    // their native sides would send them.
    public static class ResultsProbe
    {
        static readonly string[] s_Keys = {
            GameLiterals.BestScorePreference,         GameLiterals.BestLevelPreference,
            GameLiterals.TotalHitsPreference,         GameLiterals.TotalSpecialPreference,
            GameLiterals.TotalKind1Preference,        GameLiterals.TotalBonusSecondsPreference,
            GameLiterals.TotalKind2Preference,        GameLiterals.TotalKind3Preference,
            GameLiterals.TotalKind4Preference,        GameLiterals.TotalKind5Preference,
            GameLiterals.TotalKind6Preference,        GameLiterals.TotalKind7Preference,
        };

        // The counts are comma-separated, seven of them.
        public static void Round(int score, int level, float hits, float accuracy, string counts, int special,
                                 int bonusSeconds)
        {
            PlaySceneControllerA round = PlaySceneControllerA.instance;
            round.score = score;
            round.level = level;
            round.hits = hits;
            round.accuracy = accuracy;
            string[] texts = counts.Split(',');
            for (int i = 0; i < 7; ++i)
                round.hitCounts[i] = int.Parse(texts[i], CultureInfo.InvariantCulture);
            round.specialCount = special;
            round.bonusSecondsCount = bonusSeconds;
            // The status line starts empty, as the scene's does.
            ((ResultsPanel)RoundScene.Part("resultsPanel")).statusText.Text = "";
        }

        // "key=value" for each of the panel's keys that is stored, in the
        // order the panel writes them.
        public static string Prefs()
        {
            List<string> stored = new List<string>();
            for (int i = 0; i < s_Keys.Length; ++i)
            {
                string key = s_Keys[i];
                if (!PlayerPrefs.HasKey(key))
                    continue;
                string value = i < 2 ? PlayerPrefs.GetInt(key).ToString(CultureInfo.InvariantCulture)
                                     : RoundScene.F(PlayerPrefs.GetFloat(key));
                stored.Add(key + "=" + value);
            }
            return string.Join(" ", stored.ToArray());
        }

        // The second set's round: its score, hits, accuracy and counts.
        public static void RoundB(int score, float hits, float accuracy, string counts)
        {
            PlaySceneControllerB round = PlaySceneControllerB.instance;
            round.score = score;
            round.hits = hits;
            round.accuracy = accuracy;
            string[] texts = counts.Split(',');
            for (int i = 0; i < 7; ++i)
                round.hitCounts[i] = int.Parse(texts[i], CultureInfo.InvariantCulture);
            ((ResultsScreenB)RoundScene.Part("resultsPanel")).infoText.Text = "";
        }

        // The second set's stored best, or "none".
        public static string BestB()
        {
            string key = GameLiterals.SecondSetBestScorePreference;
            return PlayerPrefs.HasKey(key) ? PlayerPrefs.GetInt(key).ToString(CultureInfo.InvariantCulture) : "none";
        }

        public static void StoreBestB(int best)
        {
            PlayerPrefs.SetInt(GameLiterals.SecondSetBestScorePreference, best);
        }

        // The second set's texts: score, best, the counts, the two
        // statistics, the status; '|' between them.
        public static string TextsB()
        {
            ResultsScreenB screen = (ResultsScreenB)RoundScene.Part("resultsPanel");
            List<string> counts = new List<string>();
            foreach (SpriteText text in screen.counterTexts)
                counts.Add(text.Text);
            return string.Join("|", new string[] { screen.scoreText.Text, screen.bestText.Text,
                                                   string.Join(",", counts.ToArray()), screen.statTextA.Text,
                                                   screen.statTextB.Text, screen.infoText.Text });
        }

        public static void StoreBest(int best, int level)
        {
            PlayerPrefs.SetInt(GameLiterals.BestScorePreference, best);
            PlayerPrefs.SetInt(GameLiterals.BestLevelPreference, level);
        }

        public static void StoreTotal(string key, float total)
        {
            PlayerPrefs.SetFloat(key, total);
        }

        // The panel's texts: score, best, the seven counts (joined by ','),
        // accuracy, hits, level, status; '|' between them.
        public static string Texts()
        {
            ResultsPanel panel = (ResultsPanel)RoundScene.Part("resultsPanel");
            List<string> counts = new List<string>();
            foreach (SpriteText text in panel.kindCountTexts)
                counts.Add(text.Text);
            return string.Join("|", new string[] { panel.scoreText.Text, panel.bestText.Text,
                                                   string.Join(",", counts.ToArray()), panel.accuracyText.Text,
                                                   panel.hitsText.Text, panel.levelText.Text,
                                                   panel.statusText.Text });
        }

        public static void ResultLines()
        {
            Commentator voice = (Commentator)RoundScene.Part("voice");
            voice.resultLines = new AudioClip[] { RoundScene.Clip("result0", 0.5f), RoundScene.Clip("result1", 0.5f),
                                                  RoundScene.Clip("result2", 0.5f) };
        }

        public static void SignedIn(bool signedIn)
        {
            SocialHelper.Instance.signedIn = signedIn;
            SocialHelper.Instance.shareText = "#share";
        }

        // An answer of a service's native side to its manager, by the
        // manager's class name and the method the answer names.
        public static void Answer(string manager, string method, string text)
        {
            GameObject go = GameObject.Find(manager);
            if (go == null)
            {
                go = new GameObject(manager);
                if (manager == "TwitterManager")
                    RoundScene.Add<TwitterManager>(go);
                else
                    RoundScene.Add<FacebookManager>(go);
            }
            go.SendMessage(method, text);
        }

        public static void Hide(string part)
        {
            ((Component)RoundScene.Part(part)).gameObject.SetActiveRecursively(false);
        }

        public static void Drift(float x, float y, float z)
        {
            ((DriftingTarget)RoundScene.Part("drifter")).Drift(new Vector3(x, y, z));
        }

        public static void NoDriftLines()
        {
            ((DriftingTarget)RoundScene.Part("drifter")).voiceLinePaths = new string[0];
        }
    }
}
