using OrvexEngine;

// What the results screens of the swiping sets share: which buttons the
// network and the edition leave, the posts to Twitter and Facebook, the
// leaderboard and the two ways out.
//
// Sharing is the services' own: Twitter signs in on its own screen (the
// game never asks for or holds a password), and a post counts as shared
// (the alert, the analytics event) only when the service reports it made;
// Facebook counts only a post its composer reports. A device of neither
// family has no status to post and posts nothing. A share under way keeps
// a second from starting; a failure, a made post or the application's
// return clears that.
//
// Each set's screen derives from this: its set, its objects, the edition
// flag, the score shown, and what it shows at the round's end.
public abstract class ResultsPanelCore : MonoBehaviour
{
    public bool twitterBusy;
    public bool facebookBusy;
    // A post of this screen's is awaiting Twitter's answer, and a composer
    // of this screen's is open: answers to anyone else's are not this
    // screen's to count.
    public bool twitterPosting;
    public bool facebookComposing;

    public abstract PlaySet Set { get; }

    protected abstract SpriteText StatusText { get; }
    protected abstract GameObject SocialGroup { get; }
    protected abstract GameObject LeaderboardObject { get; }
    // The five groups the edition switches, A to E.
    protected abstract GameObject[] EditionGroups { get; }
    protected abstract string[] AlertButtons { get; }
    protected abstract bool AdEdition { get; }
    // The score as the screen shows it, quoted in the posts.
    protected abstract string ScoreShown { get; }
    protected abstract string LeaderboardSelector { get; }

    public abstract void ShowResults();

    public virtual void OnEnable()
    {
        TwitterManager.twitterLoginSucceededEvent += OnTwitterLoggedIn;
        TwitterManager.twitterLoginDidFailEvent += OnTwitterLoginFailed;
        TwitterManager.twitterPostSucceededEvent += OnTwitterPosted;
        TwitterManager.twitterPostDidFailEvent += OnTwitterPostFailed;
        FacebookManager.facebookLoginSucceededEvent += OnFacebookLoggedIn;
        FacebookManager.facebookLoginDidFailEvent += OnFacebookLoginFailed;
        FacebookManager.facebookErrorEvent += OnFacebookError;
        FacebookManager.facebookComposerCompletedEvent += OnFacebookComposed;
    }

    public virtual void OnDisable()
    {
        TwitterManager.twitterLoginSucceededEvent -= OnTwitterLoggedIn;
        TwitterManager.twitterLoginDidFailEvent -= OnTwitterLoginFailed;
        TwitterManager.twitterPostSucceededEvent -= OnTwitterPosted;
        TwitterManager.twitterPostDidFailEvent -= OnTwitterPostFailed;
        FacebookManager.facebookLoginSucceededEvent -= OnFacebookLoggedIn;
        FacebookManager.facebookLoginDidFailEvent -= OnFacebookLoginFailed;
        FacebookManager.facebookErrorEvent -= OnFacebookError;
        FacebookManager.facebookComposerCompletedEvent -= OnFacebookComposed;
    }

    // Back in the application: a sign-in or post left open is given up.
    public void OnApplicationPause(bool paused)
    {
        if (paused)
            return;
        twitterBusy = false;
        facebookBusy = false;
        twitterPosting = false;
        facebookComposing = false;
        RefreshButtons();
    }

    // Offline the posting and leaderboard buttons go and the status says
    // so; online the leaderboard needs a signed-in player. Then the edition.
    public void RefreshButtons()
    {
        if (!Application.isEditor)
        {
            if (Application.internetReachability == NetworkReachability.NotReachable)
            {
                SocialGroup.SetActiveRecursively(false);
                LeaderboardObject.SetActiveRecursively(false);
                StatusText.Text = GameLiterals.OfflineStatusText;
            }
            else
            {
                SocialHelper social = SocialHelper.Instance;
                if (social && social.signedIn)
                    LeaderboardObject.SetActiveRecursively(true);
                SocialGroup.SetActiveRecursively(true);
            }
        }
        GameObject[] groups = EditionGroups;
        if (!AdEdition)
        {
            groups[0].SetActiveRecursively(false);
            groups[2].SetActiveRecursively(false);
            groups[3].SetActiveRecursively(false);
            groups[4].SetActiveRecursively(false);
        }
        else
        {
            groups[2].SetActiveRecursively(false);
            groups[4].SetActiveRecursively(true);
            LeaderboardObject.SetActiveRecursively(false);
            groups[0].SetActiveRecursively(false);
            groups[1].SetActiveRecursively(false);
        }
    }

    public void ShareOnTwitter()
    {
        if (twitterBusy)
            return;
        twitterBusy = true;
        if (TwitterBinding.IsLoggedIn())
            PostToTwitter();
        else
            TwitterBinding.ShowOauthLoginDialog();
    }

    public void OnTwitterLoggedIn()
    {
        if (twitterBusy && !twitterPosting)
            PostToTwitter();
    }

    void PostToTwitter()
    {
        string status = ShareStatus();
        if (status.Length == 0)
        {
            twitterBusy = false;
            return;
        }
        twitterPosting = true;
        TwitterBinding.PostStatusUpdate(status);
    }

    public void OnTwitterPosted()
    {
        if (!twitterPosting)
            return;
        twitterPosting = false;
        twitterBusy = false;
        SundrioBinding.ShowAlertWithTitleMessageAndButtons(GameLiterals.SharedAlertTitle,
                                                           GameLiterals.SharedAlertMessage, AlertButtons);
        FlurryBinding.LogEvent(GameLiterals.EventSharedOnTwitter, false);
    }

    public void OnTwitterLoginFailed(string error)
    {
        twitterBusy = false;
    }

    public void OnTwitterPostFailed(string error)
    {
        twitterPosting = false;
        twitterBusy = false;
    }

    public void ShareOnFacebook()
    {
        if (facebookBusy)
            return;
        facebookBusy = true;
        if (FacebookBinding.IsLoggedIn())
            OnFacebookLoggedIn();
        else
            FacebookBinding.Login();
    }

    // Signed in, the post is the composer's; without one (no account set up
    // for it) there is nothing to post.
    public void OnFacebookLoggedIn()
    {
        if (!facebookBusy || facebookComposing)
            return;
        FacebookReady();
    }

    // Signed in to Facebook for a share of this screen's: by default the
    // composer opens with the status.
    protected virtual void FacebookReady()
    {
        string status = ShareStatus();
        if (status.Length == 0 || !FacebookBinding.CanUserUseFacebookComposer())
        {
            facebookBusy = false;
            return;
        }
        facebookComposing = true;
        FacebookBinding.ShowFacebookComposer(status);
    }

    public void OnFacebookComposed(bool posted)
    {
        if (!facebookComposing)
            return;
        facebookComposing = false;
        facebookBusy = false;
        if (posted)
            FlurryBinding.LogEvent(GameLiterals.EventSharedOnFacebook, false);
    }

    public void OnFacebookLoginFailed(string error)
    {
        facebookBusy = false;
    }

    public void OnFacebookError(string error)
    {
        facebookComposing = false;
        facebookBusy = false;
    }

    // The status by device family; none for a device of neither.
    public string ShareStatus()
    {
        SocialHelper social = SocialHelper.Instance;
        string shareText = social ? social.shareText : "";
        if (DeviceInfo.IsPhone())
            return GameLiterals.ShareMessagePrefix + ScoreShown +
                   (AdEdition ? GameLiterals.ShareMessageMiddleA : GameLiterals.ShareMessageMiddleA3) + shareText +
                   GameLiterals.ShareMessageSuffixA;
        if (DeviceInfo.IsTablet())
            return GameLiterals.ShareMessagePrefix + ScoreShown + GameLiterals.ShareMessageMiddleB2 + shareText +
                   GameLiterals.ShareMessageSuffixB;
        return "";
    }

    public void ShowLeaderboard()
    {
        SocialHelper social = SocialHelper.Instance;
        if (social)
            social.ShowLeaderboard(LeaderboardSelector);
        FlurryBinding.LogEvent(GameLiterals.LeaderboardOpenedEvent, false);
    }

    public void OnReplayButton()
    {
        StatusText.Text = GameLiterals.LeavingStatusText;
        Set.controller.Replay();
    }

    public void OnMenuButton()
    {
        StatusText.Text = GameLiterals.LeavingStatusText;
        Set.controller.BackToSelection();
    }

    // Reports by device family: the phone's identifier, the tablet's, or
    // nothing. A percent of completion is at most 100.
    protected static void ReportAchievement(string phone, string tablet, float percent)
    {
        string identifier = DeviceInfo.IsPhone() ? phone : DeviceInfo.IsTablet() ? tablet : null;
        if (identifier != null)
            GameCenterBinding.ReportAchievement(identifier, Mathf.Min(percent, 100f));
    }

    protected static void ReportScore(long score, string phone, string tablet)
    {
        string identifier = DeviceInfo.IsPhone() ? phone : DeviceInfo.IsTablet() ? tablet : null;
        if (identifier != null)
            GameCenterBinding.ReportScore(score, identifier);
    }
}
