using System.Collections.Generic;
using OrvexEngine;

// The game's five on/off settings, the saved best score, the first-run flag,
// the hidden items and the reset. Each setting is a toggle whose state (0
// off, 1 on) is kept as an integer preference that the play scenes read when
// play starts; a setting is on exactly when its integer is 1.
public partial class MenuController
{
    // Each hidden item found adds this much to the hidden-items achievement.
    const float HiddenItemStep = 15f;
    const float FullPercent = 100f;

    // The shown state of a stored setting: 1 only for 1. The toggle kit
    // wraps other values round its states, so a stored 3 would show on while
    // the play scenes read it as off; the stored value itself stays until
    // the player changes the toggle.
    static int ShownState(string key)
    {
        return PlayerPrefs.GetInt(key) == 1 ? 1 : 0;
    }

    static void SetAndStore(UICycleToggleButton toggle, string key, int state)
    {
        toggle.SetState(state);
        PlayerPrefs.SetInt(key, state);
    }

    public void LoadSettings()
    {
        if (PlayerPrefs.HasKey(GameLiterals.BestScorePreference))
        {
            noScoreObject.SetActiveRecursively(false);
            scorePanel.SetActiveRecursively(true);
            bestScoreText.Text = PlayerPrefs.GetInt(GameLiterals.BestScorePreference).ToString();
            secondScoreText.Text = PlayerPrefs.GetInt(GameLiterals.BestLevelPreference).ToString();
        }
        else
        {
            scorePanel.SetActiveRecursively(false);
            noScoreObject.SetActiveRecursively(true);
        }
        if (!PlayerPrefs.HasKey(GameLiterals.SoundPreference))
        {
            SetAndStore(soundToggle, GameLiterals.SoundPreference, 1);
            audio.volume = 1f;
        }
        else
        {
            soundToggle.SetState(ShownState(GameLiterals.SoundPreference));
            audio.volume = soundToggle.CurrentState == 1 ? 1f : 0f;
        }
        if (!PlayerPrefs.HasKey(GameLiterals.VoicePreference))
            SetAndStore(voiceToggle, GameLiterals.VoicePreference, 1);
        else
            voiceToggle.SetState(ShownState(GameLiterals.VoicePreference));
    }

    public void LoadOptionToggles()
    {
        if (PlayerPrefs.HasKey(GameLiterals.MusicPreference))
        {
            musicToggle.SetState(ShownState(GameLiterals.MusicPreference));
            if (musicToggle.CurrentState == 1)
                FadeMusicIn();
        }
        else
        {
            SetAndStore(musicToggle, GameLiterals.MusicPreference, 1);
            FadeMusicIn();
        }
        effectsToggle = adEdition ? effectsToggleAd : effectsToggleFull;
        if (PlayerPrefs.HasKey(GameLiterals.EffectsPreference))
            effectsToggle.SetState(ShownState(GameLiterals.EffectsPreference));
        else
            SetAndStore(effectsToggle, GameLiterals.EffectsPreference, 1);
        vibrationToggle = adEdition ? vibrationToggleAd : vibrationToggleFull;
        if (!OnPhoneFamily())
        {
            vibrationToggle.gameObject.SetActiveRecursively(false);
            return;
        }
        if (PlayerPrefs.HasKey(GameLiterals.VibrationPreference))
            vibrationToggle.SetState(ShownState(GameLiterals.VibrationPreference));
        else
            SetAndStore(vibrationToggle, GameLiterals.VibrationPreference, 0);
    }

    // Vibration is a setting of the phone family only.
    static bool OnPhoneFamily()
    {
        return SocialHelper.Instance && SocialHelper.Instance.deviceFamily == 2;
    }

    static void FadeMusicIn()
    {
        if (MenuMusicPlayer.Instance)
            MenuMusicPlayer.Instance.FadeIn();
    }

    static void FadeMusicOut()
    {
        if (MenuMusicPlayer.Instance)
            MenuMusicPlayer.Instance.FadeOut();
    }

    // ---- the toggles' handlers ----

    // States other than 0 and 1 write nothing.
    static void StoreToggle(UICycleToggleButton toggle, string key)
    {
        int state = toggle.CurrentState;
        if (state == 0 || state == 1)
            PlayerPrefs.SetInt(key, state);
    }

    // The menu's own sounds keep their volume until the settings load again.
    public void OnSoundToggled()
    {
        StoreToggle(soundToggle, GameLiterals.SoundPreference);
    }

    public void OnMusicToggled()
    {
        if (musicToggle.CurrentState == 0)
            FadeMusicOut();
        else if (musicToggle.CurrentState == 1)
            FadeMusicIn();
        StoreToggle(musicToggle, GameLiterals.MusicPreference);
    }

    public void OnVoiceToggled()
    {
        StoreToggle(voiceToggle, GameLiterals.VoicePreference);
    }

    public void OnEffectsToggled()
    {
        StoreToggle(effectsToggle, GameLiterals.EffectsPreference);
    }

    public void OnVibrationToggled()
    {
        StoreToggle(vibrationToggle, GameLiterals.VibrationPreference);
    }

    // ---- the reset ----

    // Every saved thing goes; the score panel keeps its look, with zeros,
    // until the menu loads again.
    public void ResetProgress()
    {
        statusText.Text = GameLiterals.ResetDoneText;
        if (!adEdition && SocialHelper.Instance && SocialHelper.Instance.signedIn)
            GameCenterBinding.ResetAchievements();
        PlayerPrefs.DeleteAll();
        ResetSettings();
    }

    public void ClearStatusText()
    {
        statusText.Text = string.Empty;
    }

    void ResetSettings()
    {
        SetAndStore(soundToggle, GameLiterals.SoundPreference, 1);
        audio.volume = 1f;
        SetAndStore(musicToggle, GameLiterals.MusicPreference, 1);
        FadeMusicIn();
        SetAndStore(voiceToggle, GameLiterals.VoicePreference, 1);
        SetAndStore(effectsToggle, GameLiterals.EffectsPreference, 1);
        if (OnPhoneFamily())
            SetAndStore(vibrationToggle, GameLiterals.VibrationPreference, 0);
        else
            vibrationToggle.gameObject.SetActiveRecursively(false);
        bestScoreText.Text = GameLiterals.ScoreLeadingZeros;
        secondScoreText.Text = GameLiterals.ScoreLeadingZeros;
    }

    // ---- the first run ----

    public void ChooseFirstRunOption1()
    {
        ChooseFirstRunOption(GameLiterals.FirstRunChoice1);
    }

    public void ChooseFirstRunOption2()
    {
        ChooseFirstRunOption(GameLiterals.FirstRunChoice2);
    }

    public void ChooseFirstRunOption3()
    {
        ChooseFirstRunOption(GameLiterals.FirstRunChoice3);
    }

    void ChooseFirstRunOption(string choice)
    {
        Dictionary<string, string> parameters = new Dictionary<string, string>();
        parameters[GameLiterals.FirstRunChoiceParameter] = choice;
        FlurryBinding.LogEventWithParameters(GameLiterals.FirstRunChoiceEvent, parameters, false);
        MarkFirstRunDone();
    }

    public void MarkFirstRunDone()
    {
        PlayerPrefs.SetInt(GameLiterals.FirstRunPreference, 1);
    }

    // A tap: a release that did not move beyond the drag threshold.
    public void OnFirstRunControlInput(ref POINTER_INFO ptr)
    {
        if (ptr.action == POINTER_INFO.POINTER_ACTION.CLICK)
            MarkFirstRunDone();
    }

    // ---- the hidden items ----

    public void OnHiddenItem1() { FindHiddenItem(hiddenItem1, 0); }
    public void OnHiddenItem2() { FindHiddenItem(hiddenItem2, 1); }
    public void OnHiddenItem3() { FindHiddenItem(hiddenItem3, 2); }
    public void OnHiddenItem4() { FindHiddenItem(hiddenItem4, 3); }
    public void OnHiddenItem5() { FindHiddenItem(hiddenItem5, 4); }
    public void OnHiddenItem6() { FindHiddenItem(hiddenItem6, 5); }
    public void OnHiddenItem7() { FindHiddenItem(hiddenItem7, 6); }

    // Only with voices on: the item speaks, and its first find counts.
    void FindHiddenItem(Component item, int index)
    {
        if (voiceToggle.CurrentState != 1)
            return;
        item.gameObject.SendMessage(GameLiterals.VoiceMessage, SendMessageOptions.DontRequireReceiver);
        string flag = GameLiterals.HiddenItemPreferences[index];
        if (PlayerPrefs.HasKey(flag))
            return;
        PlayerPrefs.SetInt(flag, 1);
        AddHiddenItemProgress();
    }

    // Seven finds store 105; the game service takes percentages up to 100,
    // so the report stops there while the stored total counts on.
    void AddHiddenItemProgress()
    {
        float stored = PlayerPrefs.GetFloat(GameLiterals.HiddenItemsProgressPreference, 0f);
        // A stored total that is no count (not finite, below 0) counts as 0.
        if (float.IsNaN(stored) || float.IsInfinity(stored) || stored < 0f)
            stored = 0f;
        float progress = stored + HiddenItemStep;
        PlayerPrefs.SetFloat(GameLiterals.HiddenItemsProgressPreference, progress);
        ReportAchievementPercent(GameLiterals.HiddenItemsAchievementPhone, GameLiterals.HiddenItemsAchievementTablet,
                                 Mathf.Min(progress, FullPercent));
    }
}
