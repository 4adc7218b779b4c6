using System;
using System.Collections;
using System.Globalization;
using System.Text;
using OrvexEngine;

// Lives for the whole run (the controllers make it from its prefab when it
// is missing and keep it across scene loads). It sets the device-wide input
// and screen options once, records the screen size and the device's service
// family, starts the outside services of the edition (social clients,
// analytics session), fetches the share text and the link, and wraps the
// game service's leaderboard and achievement views with availability and
// sign-in checks. The ad edition, told by its marker object at wake-up, has
// keys and a share text of its own and does not follow the game service's
// sign-in events.
//
// Fetched texts are hostile: the share text, posted as the user, keeps no
// control or format character and at most 140 characters; the link is kept
// only when it is an https address of an allowed host without user
// information, and whoever opens it checks it again (IsAllowedLink).
public class SocialHelper : MonoBehaviour
{
    private const int kShareTextLength = 140;
    private const int kLinkLength = 2048;

    public static SocialHelper Instance;

    public string shareText;
    public string linkUrl;
    public int screenWidth;
    public int screenHeight;
    public int halfWidth;
    public int halfHeight;
    // 1 device model A2, 2 phone, 3 tablet, 0 any other device or platform.
    public int deviceFamily;
    public bool serviceAvailable;
    public bool signedIn;
    public bool adEdition;

    private void Awake()
    {
        Instance = this;
        adEdition = GameObject.Find(GameLiterals.AdEditionMarker) != null;
        Screen.sleepTimeout = -1;
        Input.multiTouchEnabled = false;
        TouchScreenKeyboard.autorotateToPortrait = false;
        TouchScreenKeyboard.autorotateToPortraitUpsideDown = false;
        TouchScreenKeyboard.autorotateToLandscapeLeft = false;
        TouchScreenKeyboard.autorotateToLandscapeRight = false;
        screenWidth = Screen.width;
        screenHeight = Screen.height;
        halfWidth = screenWidth / 2;
        halfHeight = screenHeight / 2;
        deviceFamily = FamilyOfDevice();
        StartSocialClients();
        StartAnalytics();
        FetchShareText();
        FetchLinkUrl();
    }

    private void OnEnable()
    {
        if (adEdition)
            return;
        GameCenterManager.playerDidAuthenticateEvent += OnSignedIn;
        GameCenterManager.playerAuthenticationFailedEvent += OnSignInFailed;
    }

    private void OnDisable()
    {
        if (adEdition)
            return;
        GameCenterManager.playerDidAuthenticateEvent -= OnSignedIn;
        GameCenterManager.playerAuthenticationFailedEvent -= OnSignInFailed;
    }

    private void OnApplicationPause(bool paused)
    {
        if (paused)
            return;
        FetchShareText();
        FetchLinkUrl();
    }

    public void InitGameService()
    {
        serviceAvailable = GameCenterBinding.IsGameCenterAvailable();
        if (serviceAvailable)
        {
            SignIn();
            FlurryBinding.LogEvent(GameLiterals.EventServiceAvailable, false);
        }
        else
        {
            FlurryBinding.LogEvent(GameLiterals.EventServiceUnavailable, false);
        }
    }

    public void SignIn()
    {
        if (serviceAvailable)
            GameCenterBinding.AuthenticateLocalPlayer();
    }

    public void ShowAchievements()
    {
        if (!serviceAvailable)
            return;
        if (signedIn)
        {
            GameCenterBinding.ShowAchievements();
            FlurryBinding.LogEvent(GameLiterals.EventAchievementsShown, false);
        }
        else
        {
            GameCenterBinding.AuthenticateLocalPlayer();
        }
    }

    // One of the three leaderboards by its selector, the phone's or the
    // tablet's; nothing for another selector or device.
    public void ShowLeaderboard(string selector)
    {
        if (!serviceAvailable || !signedIn)
            return;
        bool phone = DeviceInfo.IsPhone();
        if (!phone && !DeviceInfo.IsTablet())
            return;
        string board;
        string analyticsEvent;
        if (selector == GameLiterals.SelectorLeaderboardView)
        {
            board = phone ? GameLiterals.LeaderboardBestScorePhone : GameLiterals.LeaderboardBestScoreTablet;
            analyticsEvent = phone ? GameLiterals.EventLeaderboard1Phone : GameLiterals.EventLeaderboard1Tablet;
        }
        else if (selector == GameLiterals.SelectorResultsLeaderboard)
        {
            board = phone ? GameLiterals.LeaderboardFamilyA : GameLiterals.LeaderboardFamilyB;
            analyticsEvent = phone ? GameLiterals.EventLeaderboard2Phone : GameLiterals.EventLeaderboard2Tablet;
        }
        else if (selector == GameLiterals.SelectorSecondSetLeaderboard)
        {
            board = phone ? GameLiterals.LeaderboardSecondSetPhone : GameLiterals.LeaderboardSecondSetTablet;
            analyticsEvent = phone ? GameLiterals.EventLeaderboard3Phone : GameLiterals.EventLeaderboard3Tablet;
        }
        else
        {
            return;
        }
        GameCenterBinding.ShowLeaderboardWithTimeScope(0, board);
        FlurryBinding.LogEvent(analyticsEvent, false);
    }

    public void OnSignedIn()
    {
        signedIn = true;
        if (MenuController.Instance != null)
            MenuController.Instance.SetAchievementsButtonVisible(true);
    }

    public void OnSignInFailed(string error)
    {
        signedIn = false;
        if (MenuController.Instance != null)
            MenuController.Instance.SetAchievementsButtonVisible(false);
    }

    public void FetchShareText()
    {
        if (Application.internetReachability == NetworkReachability.NotReachable)
            return;
        string setting;
        if (DeviceInfo.IsPhone())
            setting = adEdition ? GameLiterals.SettingShareTextAddressPhoneAd : GameLiterals.SettingShareTextAddressPhone;
        else if (DeviceInfo.IsTablet())
            setting = GameLiterals.SettingShareTextAddressTablet;
        else
            return;
        string address = ServiceSettings.Address(setting, GameLiterals.ServiceShareText);
        if (address != null)
            StartCoroutine(DownloadShareText(address));
    }

    public void FetchLinkUrl()
    {
        if (Application.internetReachability == NetworkReachability.NotReachable)
            return;
        string address = ServiceSettings.Address(GameLiterals.SettingLinkAddress, GameLiterals.ServiceLink);
        if (address != null)
            StartCoroutine(DownloadLinkUrl(address));
    }

    private IEnumerator DownloadShareText(string address)
    {
        using (WWW request = new WWW(address))
        {
            yield return request;
            TakeShareText(request.error, request.text);
        }
    }

    private IEnumerator DownloadLinkUrl(string address)
    {
        using (WWW request = new WWW(address))
        {
            yield return request;
            TakeLinkUrl(request.error, request.text);
        }
    }

    // A request succeeded when its error is null or empty.
    private void TakeShareText(string error, string text)
    {
        shareText = string.IsNullOrEmpty(error) ? CleanShareText(text) : GameLiterals.DownloadFallbackText;
    }

    private void TakeLinkUrl(string error, string text)
    {
        string link = string.IsNullOrEmpty(error) && text != null ? text.Trim() : null;
        linkUrl = IsAllowedLink(link) ? link : GameLiterals.DownloadFallbackText;
    }

    // An address the game may open: https, at most 2,048 characters, no
    // user information, no blank or control character, and a host of the
    // link hosts setting. An "@" or a backslash anywhere is refused: the
    // system's reading of such an address may find another host than ours.
    public static bool IsAllowedLink(string link)
    {
        if (string.IsNullOrEmpty(link) || link.Length > kLinkLength)
            return false;
        foreach (char c in link)
        {
            if (c <= ' ' || c == '\u007f' || c == '\\' || char.IsWhiteSpace(c) || char.IsControl(c))
                return false;
        }
        Uri parsed;
        if (!Uri.TryCreate(link, UriKind.Absolute, out parsed) || parsed.Scheme != Uri.UriSchemeHttps ||
            parsed.UserInfo.Length > 0 || link.IndexOf('@') >= 0)
            return false;
        string host = parsed.Host.ToLowerInvariant();
        foreach (string allowed in ServiceSettings.LinkHosts())
        {
            if (host == allowed)
                return true;
        }
        return false;
    }

    // Posted as the user: no control or format character (nor a lone half
    // of a surrogate pair), trimmed, at most 140 characters without
    // splitting a pair; nothing left gives the fallback text.
    private static string CleanShareText(string text)
    {
        if (text == null)
            return GameLiterals.DownloadFallbackText;
        StringBuilder kept = new StringBuilder(text.Length);
        for (int i = 0; i < text.Length; ++i)
        {
            if (char.IsSurrogatePair(text, i))
            {
                if (!IsControlOrFormat(char.GetUnicodeCategory(text, i)))
                    kept.Append(text, i, 2);
                ++i;
                continue;
            }
            UnicodeCategory category = char.GetUnicodeCategory(text[i]);
            if (!IsControlOrFormat(category) && category != UnicodeCategory.Surrogate)
                kept.Append(text[i]);
        }
        string clean = kept.ToString().Trim();
        int cut = 0;
        for (int count = 0; cut < clean.Length && count < kShareTextLength; ++count)
            cut += char.IsSurrogatePair(clean, cut) ? 2 : 1;
        clean = clean.Substring(0, cut).TrimEnd();
        return clean.Length > 0 ? clean : GameLiterals.DownloadFallbackText;
    }

    private static bool IsControlOrFormat(UnicodeCategory category)
    {
        return category == UnicodeCategory.Control || category == UnicodeCategory.Format;
    }

    private int FamilyOfDevice()
    {
        if ((int)Application.platform != 8)
            return 0;
        string model = DeviceInfo.GetDeviceModel();
        if (model == GameLiterals.DeviceModelA2)
            return 1;
        if (DeviceInfo.IsPhone())
            return 2;
        return DeviceInfo.IsTablet() ? 3 : 0;
    }

    private void StartSocialClients()
    {
        string key, secret;
        bool twitter = adEdition
                           ? ServiceSettings.RequirePair(GameLiterals.SettingTwitterKeyAd,
                                                         GameLiterals.SettingTwitterSecretAd,
                                                         GameLiterals.ServiceTwitter, out key, out secret)
                           : ServiceSettings.RequirePair(GameLiterals.SettingTwitterKey, GameLiterals.SettingTwitterSecret,
                                                         GameLiterals.ServiceTwitter, out key, out secret);
        if (twitter)
            TwitterBinding.Init(key, secret);
        string appId = ServiceSettings.Require(GameLiterals.SettingFacebookAppId, GameLiterals.ServiceFacebook);
        if (appId != null)
            FacebookBinding.Init(appId);
    }

    // The tablet has one analytics key for both editions.
    private void StartAnalytics()
    {
        string setting;
        if (DeviceInfo.IsPhone())
            setting = adEdition ? GameLiterals.SettingAnalyticsKeyPhoneAd : GameLiterals.SettingAnalyticsKeyPhone;
        else if (DeviceInfo.IsTablet())
            setting = GameLiterals.SettingAnalyticsKeyTablet;
        else
            return;
        string key = ServiceSettings.Require(setting, GameLiterals.ServiceAnalytics);
        if (key != null)
            FlurryBinding.StartSession(key);
    }
}
