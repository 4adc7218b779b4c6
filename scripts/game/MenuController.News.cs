using System;
using System.Collections;
using System.Globalization;
using OrvexEngine;

// The news banner. When the network is reachable the menu downloads a news
// image sized for the screen into newsImage and, once it has arrived, shows
// the edition's news button; the button hides the edition's buttons and
// slides three objects to their news places, the banner opens the news
// link, and leaving the main menu slides them back.
//
// The image is downloaded, so hostile: it is taken only when it is a PNG of
// at most 1 MiB (as announced while it arrives, and as received) whose
// header gives a size of at most twice its place on the screen, checked
// before anything decodes it. One download runs at a time.
public partial class MenuController
{
    const int NewsImageLimit = 1 << 20;
    // The signature, then the header chunk's length and type, then its width
    // and height (big-endian).
    const int PngHeaderBytes = 24;
    const int NewsInsetFactor = 2;

    // The rows of the image table: screen height, then pixel inset x, y,
    // width and height; the address is the row's setting.
    static readonly int[] s_NewsHeights = { 480, 960, 1024, 2048 };
    static readonly Rect[] s_NewsInsets = { new Rect(60f, -60f, 260f, 60f), new Rect(120f, -120f, 520f, 120f),
                                            new Rect(126f, -140f, 642f, 140f), new Rect(252f, -280f, 1284f, 280f) };
    static readonly byte[] s_PngSignature = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };
    static readonly byte[] s_HeaderChunkType = { 0x49, 0x48, 0x44, 0x52 };

    // The slides' targets: shown on phone heights, shown on tablet heights,
    // hidden.
    const float NewsShownAPhone = 0.125f;
    const float NewsShownATablet = 0.135f;
    const float NewsShownB = -0.8821f;
    const float NewsShownC = -0.875f;
    const float NewsShownCTabletX = -0.618f;
    const float NewsHiddenA = 0f;
    const float NewsHiddenB = -1.152f;
    const float NewsHiddenC = -1.16f;

    // The texture shown in newsImage, destroyed when a new one replaces it.
    Texture2D newsTexture;
    bool newsRequestRunning;

    static int NewsRow(int screenHeight)
    {
        return Array.IndexOf(s_NewsHeights, screenHeight);
    }

    static bool PhoneHeight(int screenHeight)
    {
        return screenHeight == 480 || screenHeight == 960;
    }

    static bool TabletHeight(int screenHeight)
    {
        return screenHeight == 1024 || screenHeight == 2048;
    }

    GameObject EditionNewsButton()
    {
        return adEdition ? newsButtonAd : newsButtonFull;
    }

    public void RequestNewsImage()
    {
        if (Application.internetReachability == NetworkReachability.NotReachable || newsRequestRunning)
            return;
        int row = NewsRow(Screen.height);
        if (row < 0)
            return;
        string address = ServiceSettings.Address(GameLiterals.SettingNewsImages[row], GameLiterals.ServiceNewsImage);
        if (address == null)
            return;
        newsImage.pixelInset = s_NewsInsets[row];
        newsRequestRunning = true;
        StartCoroutine(NewsImageRoutine(address, s_NewsInsets[row]));
    }

    IEnumerator NewsImageRoutine(string address, Rect inset)
    {
        WWW request = new WWW(address);
        try
        {
            while (!request.isDone)
            {
                if (AnnouncedLength(request.responseHeadersString) > NewsImageLimit)
                {
                    NewsImageFailed(GameLiterals.NewsTooLarge);
                    yield break;
                }
                yield return null;
            }
            if (!string.IsNullOrEmpty(request.error))
            {
                NewsImageFailed(null);
                yield break;
            }
            AcceptNewsImage(request, inset);
        }
        finally
        {
            // Disposing stops a transfer that still runs.
            request.Dispose();
            newsRequestRunning = false;
        }
    }

    // The checks, then the decoding into newsImage; a refused image takes
    // the error path and nothing of it is decoded.
    public void AcceptNewsImage(WWW request, Rect inset)
    {
        byte[] bytes = request.bytes;
        string refused = CheckNewsImage(bytes, inset);
        if (refused != null)
        {
            NewsImageFailed(refused);
            return;
        }
        Texture2D texture = request.texture;
        if (!texture || texture.width != PngDimension(bytes, 16) || texture.height != PngDimension(bytes, 20))
        {
            if (texture)
                Destroy(texture);
            NewsImageFailed(GameLiterals.NewsUndecodable);
            return;
        }
        if (newsTexture)
            Destroy(newsTexture);
        newsTexture = texture;
        newsImage.texture = texture;
        newsImageLoaded = true;
        EditionNewsButton().SetActiveRecursively(true);
    }

    // Why the bytes are refused, or null.
    static string CheckNewsImage(byte[] bytes, Rect inset)
    {
        if (bytes == null || bytes.Length < PngHeaderBytes)
            return GameLiterals.NewsNotPng;
        if (bytes.Length > NewsImageLimit)
            return GameLiterals.NewsTooLarge;
        for (int i = 0; i < s_PngSignature.Length; ++i)
        {
            if (bytes[i] != s_PngSignature[i])
                return GameLiterals.NewsNotPng;
        }
        if (PngDimension(bytes, 8) != 13)
            return GameLiterals.NewsNotPng;
        for (int i = 0; i < s_HeaderChunkType.Length; ++i)
        {
            if (bytes[12 + i] != s_HeaderChunkType[i])
                return GameLiterals.NewsNotPng;
        }
        long width = PngDimension(bytes, 16);
        long height = PngDimension(bytes, 20);
        if (width < 1 || height < 1 || width > NewsInsetFactor * (long)inset.width ||
            height > NewsInsetFactor * (long)inset.height)
            return GameLiterals.NewsTooWide;
        return null;
    }

    // A big-endian unsigned 32-bit number.
    static long PngDimension(byte[] bytes, int at)
    {
        return ((long)bytes[at] << 24) | ((long)bytes[at + 1] << 16) | ((long)bytes[at + 2] << 8) | bytes[at + 3];
    }

    // The body length the response announces; -1 without one (or before
    // the headers have come).
    static long AnnouncedLength(string headers)
    {
        if (string.IsNullOrEmpty(headers))
            return -1;
        long announced = -1;
        foreach (string line in headers.Split('\n'))
        {
            int colon = line.IndexOf(':');
            if (colon < 0 ||
                !string.Equals(line.Substring(0, colon).Trim(), GameLiterals.ContentLengthHeader,
                               StringComparison.OrdinalIgnoreCase))
                continue;
            long value;
            if (long.TryParse(line.Substring(colon + 1).Trim(), NumberStyles.None, CultureInfo.InvariantCulture,
                              out value))
                announced = value;
            else
                announced = long.MaxValue;
        }
        return announced;
    }

    // A failed or refused download hides the news button; what was shown
    // before stays loaded.
    void NewsImageFailed(string reason)
    {
        if (reason != null)
            Debug.LogWarning(string.Format(GameLiterals.NewsImageRefusedWarning, reason));
        EditionNewsButton().SetActiveRecursively(false);
    }

    public void ShowNews()
    {
        if (!newsImageLoaded)
            return;
        if (adEdition)
        {
            newsButtonAd.SetActiveRecursively(false);
            menuGroupAd2.SetActiveRecursively(false);
            menuGroupAd.SetActiveRecursively(false);
        }
        else
        {
            newsButtonFull.SetActiveRecursively(false);
            menuGroupFull.SetActiveRecursively(false);
            achievementsButton.SetActiveRecursively(false);
        }
        int screenHeight = Screen.height;
        if (PhoneHeight(screenHeight))
        {
            SlideNews(newsShiftA, NewsShownAPhone, null);
            SlideNews(newsShiftB, NewsShownB, null);
            SlideNews(newsShiftC, NewsShownC, null);
            LogNewsEvent(GameLiterals.NewsShownEvent, GameLiterals.PhoneFamilyValue);
        }
        else if (TabletHeight(screenHeight))
        {
            SlideNews(newsShiftA, NewsShownATablet, null);
            SlideNews(newsShiftB, NewsShownB, null);
            // The x goes as a float: the tween kit takes no other number.
            Tween.MoveTo(newsShiftC, Tween.Hash(GameLiterals.TweenX, NewsShownCTabletX, GameLiterals.TweenY,
                                                NewsShownC, GameLiterals.TweenDuration, RealTime.TweenSeconds(0.5f),
                                                GameLiterals.TweenEasing, GameLiterals.MenuEasing));
            LogNewsEvent(GameLiterals.NewsShownEvent, GameLiterals.LargeTabletModel);
        }
        newsShown = true;
    }

    public void OnNewsTapped()
    {
        ReportAchievementPercent(GameLiterals.NewsAchievementPhone, GameLiterals.NewsAchievementTablet, FullPercent);
        int screenHeight = Screen.height;
        string device;
        if (PhoneHeight(screenHeight))
            device = GameLiterals.PhoneFamilyValue;
        else if (TabletHeight(screenHeight))
            device = GameLiterals.LargeTabletModel;
        else
            return;
        LogNewsEvent(GameLiterals.NewsTappedEvent, device);
        string link = SocialHelper.Instance ? SocialHelper.Instance.linkUrl : null;
        OpenWebLink(link, GameLiterals.NewsLinkName);
    }

    // Only y: a tablet's newsShiftC keeps its x.
    public void HideNews()
    {
        newsShown = false;
        SlideNews(newsShiftB, NewsHiddenB, null);
        SlideNews(newsShiftC, NewsHiddenC, null);
        SlideNews(newsShiftA, NewsHiddenA, GameLiterals.NewsHiddenMethod);
    }

    public void OnNewsHidden()
    {
        if (adEdition)
        {
            menuGroupAd2.SetActiveRecursively(true);
            menuGroupAd.SetActiveRecursively(true);
            newsButtonAd.SetActiveRecursively(true);
            return;
        }
        if (SocialHelper.Instance && SocialHelper.Instance.signedIn)
            achievementsButton.SetActiveRecursively(true);
        newsButtonFull.SetActiveRecursively(true);
        menuGroupFull.SetActiveRecursively(true);
    }

    void SlideNews(GameObject shifted, float y, string completion)
    {
        Hashtable table = Tween.Hash(GameLiterals.TweenY, y, GameLiterals.TweenDuration, RealTime.TweenSeconds(0.5f),
                                     GameLiterals.TweenEasing, GameLiterals.MenuEasing);
        if (completion != null)
        {
            table[GameLiterals.TweenCompletionMethod] = completion;
            table[GameLiterals.TweenCompletionTarget] = gameObject;
        }
        Tween.MoveTo(shifted, table);
    }

    static void LogNewsEvent(string analyticsEvent, string device)
    {
        System.Collections.Generic.Dictionary<string, string> parameters =
            new System.Collections.Generic.Dictionary<string, string>();
        parameters[GameLiterals.DeviceParameter] = device;
        FlurryBinding.LogEventWithParameters(analyticsEvent, parameters, false);
    }
}
