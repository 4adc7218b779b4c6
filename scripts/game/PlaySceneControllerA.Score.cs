using System.Collections;
using OrvexEngine;

// Score, the progress bar and the levels of the first set. Points fill the
// bar toward the level's threshold; a full bar subtracts the threshold
// (what is left counts in the next level) and advances the level, which adds
// round time, switches the projectile pool, reports the level's achievements
// and changes the music.
public partial class PlaySceneControllerA
{
    // Achievements per level (index) for the phone family and the tablet
    // family; level 6 has two.
    static readonly string[][] s_PhoneAchievements = {
        null, null,
        new string[] { GameLiterals.Level2AchievementPhone },
        new string[] { GameLiterals.Level3AchievementPhone },
        new string[] { GameLiterals.Level4AchievementPhone },
        new string[] { GameLiterals.Level5AchievementPhone },
        new string[] { GameLiterals.Level6AchievementPhone, GameLiterals.Level6ExtraAchievementPhone },
        new string[] { GameLiterals.Level7AchievementPhone },
    };
    static readonly string[][] s_TabletAchievements = {
        null, null,
        new string[] { GameLiterals.Level2AchievementTablet },
        new string[] { GameLiterals.Level3AchievementTablet },
        new string[] { GameLiterals.Level4AchievementTablet },
        new string[] { GameLiterals.Level5AchievementTablet },
        new string[] { GameLiterals.Level6AchievementTablet, GameLiterals.Level6ExtraAchievementTablet },
        new string[] { GameLiterals.Level7AchievementTablet },
    };

    public void AddScore(int points)
    {
        hits += 1f;
        barPoints += points;
        score += points;
        streak += 1;
        UpdateScoreText(false);
        progress = barPoints / levelThresholds[level];
        if (!midBarSent && progress >= midBarMark)
        {
            midBarTarget.SendMessage(GameLiterals.MidBarMessage);
            midBarSent = true;
        }
        if (progress >= 1f)
        {
            SetProgressBar(progress);
            barFull = true;
            barPoints -= (int)levelThresholds[level];
            NextLevel();
        }
        if (!barFull)
            TweenBarToProgress();
        if (progress >= 0.5f && !halfBarShown)
        {
            announcer.SendMessage(GameLiterals.HalfBarMessage);
            halfBarShown = true;
            StartCoroutine(ShowMessage(HalfBarMessageKind));
        }
    }

    void TweenBarToProgress()
    {
        Tween.ValueTo(gameObject, Tween.Hash(
            GameLiterals.TweenFrom, progressBar.Value,
            GameLiterals.TweenTo, progress,
            GameLiterals.TweenDuration, RealTime.TweenSeconds(1.5f),
            GameLiterals.TweenUpdateMethod, GameLiterals.ProgressUpdateMethod));
    }

    public void SetProgressBar(float value)
    {
        progressBar.Value = value;
    }

    public void NextLevel()
    {
        if (level < levelCount)
        {
            level += 1;
            progressBar.Text = GameLiterals.ProgressLabelPrefix + level;
            roundTimer.AddTime(levelTimeBonus[level]);
            Commentator voice = Commentator.Present;
            if (voice != null)
                voice.PlayLevelUpLine();
            poolIndex = 0;
            if (level >= 2 && level <= 7)
            {
                currentPool = levelPools[level - 1].projectiles;
                ReportLevelAchievements();
            }
            stageListener.BroadcastMessage(GameLiterals.LevelChangeMessage, level);
            Set.BossSelectVoiceSet(level);
            ResetProgressForLevel();
            ShowNextIndicator();
            midBarMark = OrvexEngine.Random.Range(0.25f, 0.5f);
            midBarSent = false;
            StartCoroutine(LevelMusicRoutine(RealTime.WaitSeconds(2f)));
        }
        else
        {
            // The last level: the bar stays full for the rest of the round.
            SetProgressBar(1f);
        }
        halfBarShown = false;
    }

    void ReportLevelAchievements()
    {
        string[] identifiers;
        if (DeviceInfo.IsPhone())
            identifiers = s_PhoneAchievements[level];
        else if (DeviceInfo.IsTablet())
            identifiers = s_TabletAchievements[level];
        else
            return;
        foreach (string identifier in identifiers)
            GameCenterBinding.ReportAchievement(identifier, 100f);
    }

    IEnumerator LevelMusicRoutine(float gameSeconds)
    {
        return PlayRoutine.After(gameSeconds, () => Set.music.PlayLevelMusic(level));
    }

    public void ResetProgressForLevel()
    {
        if (progress > 0f)
        {
            SetProgressBar(0f);
            AnimateProgress();
        }
    }

    public void AnimateProgress()
    {
        progress = barPoints / levelThresholds[level];
        TweenBarToProgress();
        barFull = false;
        shakeArmed = false;
        halfBarShown = false;
    }

    public void AddPickupTime()
    {
        roundTimer.AddTime(pickupTimeBonus[level]);
        StartCoroutine(ShowMessage(1));
    }

    public void AddBonusSeconds()
    {
        roundTimer.AddTime(5f);
        bonusSecondsCount += 1;
    }
}
