using System;
using System.Collections;
using OrvexEngine;

// The menu's calls to the platform's services: the link prompt and the
// modal state kept while it is up, the achievements, the review prompt and
// the links.
//
// The modal state is one hold of four things (the curtain at half alpha,
// the busy indicator, one counted block of the GUI input, and the idle timer
// paused if it ran), taken by the link prompt and given back once. Only the
// menu's own prompt is answered: the alert service's clicks reach every
// listener, so another dialog's buttons change nothing here. The shell
// pauses the player while a dialog is up, so a prompt that has had no answer
// after 10 s of running time never will, and is closed.
//
// Links are opened only when they pass a check: the menu's own links are
// settings and the news link is downloaded, and either may lead anywhere.
public partial class MenuController
{
    const float ModalCurtainAlpha = 0.5f;
    const float ModalFade = 0.5f;
    const float LinkPromptDelay = 0.5f;
    const float LinkPromptTimeout = 10f;
    const int ReviewLaunches = 2;
    const float ReviewHours = 1f;
    const int LinkLength = 2048;

    bool modalOpen;
    bool linkPromptPending;
    bool idleTimerPausedByModal;
    bool inputHeld;
    // Tells one prompt's steps from a later prompt's.
    int modalGeneration;

    public void ShowLinkPrompt()
    {
        if (modalOpen)
            return;
        modalOpen = true;
        int generation = ++modalGeneration;
        idleTimerPausedByModal = idleTimer && idleTimer.IsRunning;
        if (idleTimerPausedByModal)
            idleTimer.PauseTimer();
        FlurryBinding.LogEvent(GameLiterals.LinkPromptEvent, false);
        SundrioBinding.ShowActivityView();
        curtain.SetActiveRecursively(true);
        Tween.FadeTo(curtain, ModalCurtainAlpha, ModalFade);
        HoldInput();
        StartCoroutine(LinkPromptRoutine(LinkPromptDelay, generation));
    }

    IEnumerator LinkPromptRoutine(float seconds, int generation)
    {
        return PlayRoutine.After(seconds, () => modalOpen && generation == modalGeneration, () => {
            SundrioBinding.ShowAlertWithTitleMessageAndButtons(
                GameLiterals.LinkPromptTitle, GameLiterals.LinkPromptMessage,
                new string[] { GameLiterals.LinkPromptTitle, GameLiterals.CancelButton });
            linkPromptPending = true;
            StartCoroutine(LinkPromptTimeoutRoutine(RealTime.WaitSeconds(LinkPromptTimeout), generation));
        });
    }

    IEnumerator LinkPromptTimeoutRoutine(float seconds, int generation)
    {
        return PlayRoutine.After(seconds, () => linkPromptPending && generation == modalGeneration, () => {
            Debug.LogWarning(GameLiterals.LinkPromptTimeoutWarning);
            CloseModal();
        });
    }

    public void OnAlertButton(string buttonTitle)
    {
        if (!linkPromptPending)
            return;
        if (buttonTitle == GameLiterals.LinkPromptTitle)
        {
            FlurryBinding.LogEvent(GameLiterals.LinkConfirmedEvent, false);
            CloseModal();
            OpenSettingLink(GameLiterals.SettingStoreLink);
        }
        else if (buttonTitle == GameLiterals.CancelButton || buttonTitle == GameLiterals.AlertOkButton)
        {
            CloseModal();
        }
    }

    public void DismissModal()
    {
        CloseModal();
    }

    public void CloseModal()
    {
        if (!modalOpen)
            return;
        modalOpen = false;
        linkPromptPending = false;
        SundrioBinding.HideActivityView();
        Tween.FadeTo(curtain, 0f, ModalFade);
        ReleaseInput();
        if (idleTimerPausedByModal && idleTimer)
            idleTimer.StartTimer();
        idleTimerPausedByModal = false;
    }

    // One counted block of the GUI input, so that the panels' own blocks
    // during their slides are kept.
    void HoldInput()
    {
        UIManager manager = UIManager.Exists() ? UIManager.Instance : null;
        if (!manager)
            return;
        manager.BlockInput();
        inputHeld = true;
    }

    void ReleaseInput()
    {
        if (!inputHeld)
            return;
        inputHeld = false;
        if (UIManager.Exists())
            UIManager.Instance.UnblockInput();
    }

    // ---- achievements and the game service ----

    public void ShowAchievements()
    {
        FlurryBinding.LogEvent(GameLiterals.AchievementsOpenedEvent, false);
        if (SocialHelper.Instance)
            SocialHelper.Instance.ShowAchievements();
    }

    public void CheckGameCenter()
    {
        if (Application.internetReachability == NetworkReachability.NotReachable || !SocialHelper.Instance)
            return;
        if (SocialHelper.Instance.signedIn)
            SetAchievementsButtonVisible(true);
        else
            SocialHelper.Instance.InitGameService();
    }

    // The identifier of the device's family; nothing for a device of neither.
    static void ReportAchievementPercent(string phoneId, string tabletId, float percent)
    {
        if (IsPhone())
            GameCenterBinding.ReportAchievement(phoneId, percent);
        else if (IsTablet())
            GameCenterBinding.ReportAchievement(tabletId, percent);
    }

    // ---- the review prompt ----

    public void SetupReviewPrompt()
    {
        string title;
        string link;
        if (IsPhone())
        {
            title = adEdition ? GameLiterals.ReviewTitleAd : GameLiterals.ReviewTitleFull;
            link = ServiceSettings.Require(adEdition ? GameLiterals.SettingAdStoreIdentifier
                                                     : GameLiterals.SettingReviewLinkPhone,
                                           GameLiterals.ServiceReviewPrompt);
        }
        else if (IsTablet())
        {
            title = GameLiterals.ReviewTitleFull;
            link = ServiceSettings.Require(GameLiterals.SettingReviewLinkTablet, GameLiterals.ServiceReviewPrompt);
        }
        else
        {
            return;
        }
        if (link != null)
            SundrioBinding.AskForReview(ReviewLaunches, ReviewHours, title, GameLiterals.ReviewMessage, link);
    }

    // ---- links ----

    public void OpenLink1() { OpenMenuLink(0); }
    public void OpenLink2() { OpenMenuLink(1); }
    public void OpenLink3() { OpenMenuLink(2); }
    public void OpenLink4() { OpenMenuLink(3); }
    public void OpenLink5() { OpenMenuLink(4); }
    public void OpenLink6() { OpenMenuLink(5); }
    public void OpenLink7() { OpenMenuLink(6); }
    public void OpenLink8() { OpenMenuLink(7); }

    public void OpenLinkWithAchievement()
    {
        ReportAchievementPercent(GameLiterals.LinkAchievementPhone, GameLiterals.LinkAchievementTablet, FullPercent);
        OpenMenuLink(3);
    }

    // The ad edition's phones only; the event follows the link.
    public void OpenStoreLinkOnPhone()
    {
        if (!adEdition || !IsPhone())
            return;
        OpenSettingLink(GameLiterals.SettingStoreLink);
        FlurryBinding.LogEvent(GameLiterals.StoreLinkEvent, false);
    }

    // The event first; then the handler's app link when it has one that
    // passes the check and an installed application can open, else its web
    // link.
    void OpenMenuLink(int index)
    {
        FlurryBinding.LogEvent(GameLiterals.LinkEvents[index], false);
        string appSetting = GameLiterals.SettingAppLinks[index];
        if (appSetting.Length > 0)
        {
            string appLink = ServiceSettings.Require(appSetting, GameLiterals.ServiceMenuLinks);
            if (appLink != null)
            {
                if (!IsAllowedAppLink(appLink))
                    Debug.LogWarning(string.Format(GameLiterals.LinkRefusedWarning, appSetting));
                else if (SundrioBinding.ApplicationCanOpenUrl(appLink))
                {
                    Application.OpenURL(appLink);
                    return;
                }
            }
        }
        OpenSettingLink(GameLiterals.SettingWebLinks[index]);
    }

    static void OpenSettingLink(string setting)
    {
        string link = ServiceSettings.Require(setting, GameLiterals.ServiceMenuLinks);
        if (link != null)
            OpenWebLink(link, setting);
    }

    // An https address of an allowed host, or nothing and one warning that
    // names the link (never the address).
    static void OpenWebLink(string link, string name)
    {
        if (SocialHelper.IsAllowedLink(link))
            Application.OpenURL(link);
        else
            Debug.LogWarning(string.Format(GameLiterals.LinkRefusedWarning, name));
    }

    // A link another application handles: a scheme of the allowed ones, at
    // most 2,048 characters, no blank or control character, and no user
    // information (nor an "@" or a backslash, which readers of such
    // addresses take differently).
    static bool IsAllowedAppLink(string link)
    {
        if (string.IsNullOrEmpty(link) || link.Length > LinkLength)
            return false;
        foreach (char c in link)
        {
            if (c <= ' ' || c == '\u007f' || c == '\\' || c == '@' || char.IsWhiteSpace(c) || char.IsControl(c))
                return false;
        }
        int colon = link.IndexOf(':');
        if (colon < 1)
            return false;
        string scheme = link.Substring(0, colon).ToLowerInvariant();
        string schemes = ServiceSettings.Get(GameLiterals.SettingAppLinkSchemes);
        if (schemes == null)
            return false;
        foreach (string allowed in schemes.Split(','))
        {
            string trimmed = allowed.Trim().ToLowerInvariant();
            if (trimmed.Length > 0 && trimmed == scheme)
                return true;
        }
        return false;
    }
}
