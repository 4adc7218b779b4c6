using OrvexEngine;

// The one controller of the front-end scene. It holds every screen object
// of the menu by reference, tells the two editions apart by the ad-edition
// marker object (the ad edition starts the video ad client, keeps the
// service objects the play scenes look for and has an idle prompt; the full
// edition does neither), starts the menu's services and hosts the menu's
// button handlers. This file holds its data and its life cycle; the panels
// and the pieces' layouts are in MenuController.Navigation.cs, the intro,
// the return path, the attract cycle and the idle prompt in
// MenuController.Intro.cs.
public partial class MenuController : MonoBehaviour
{
    public static MenuController Instance;

    // The cache of the video ad client, in ads.
    const int VideoAdCacheSize = 12;

    // The objects the ad edition keeps for the run, each named as its
    // prefab's resource path; the play scenes find the first by its name.
    static readonly string[] s_ServiceObjects = { GameLiterals.AdEditionServiceObject,
                                                  GameLiterals.AdEditionServiceObject2,
                                                  GameLiterals.AdEditionServiceObject3 };

    // Screens and overlay.
    public UIPanelManager panelManager;
    public GameObject mainPanelObject;
    // Element 0 is the back button, a panel switch.
    public UISpriteControl[] navigationControls;
    public GameObject curtain;
    public GameObject menuBroadcastRoot;
    public SpriteText statusText;

    // Animated groups. The anchor arrays hold the layouts: 0 at start, 1 the
    // intro's end, 2 the main menu, 3 a sub-panel (the intro object has 0
    // and 1).
    public GameObject introObject;
    public Transform[] introAnchors;
    public GameObject menuPieceA;
    public GameObject menuPieceB;
    public GameObject menuPieceC;
    public Transform[] menuPieceAnchorsA;
    public Transform[] menuPieceAnchorsB;
    public Transform[] menuPieceAnchorsC;
    public GameObject layoutShiftA;
    public GameObject layoutShiftB;
    public GameObject layoutShiftC;
    public Vector3[] noBannerLayoutPositions;
    public GameObject bannerLayoutObject;
    public GameObject noBannerLayoutObject;
    public GameObject newsShiftA;
    public GameObject newsShiftB;
    public GameObject newsShiftC;
    public GameObject returnMarker;

    // Edition objects, the full edition's of each pair first.
    public GameObject menuGroupFull;
    public GameObject menuGroupAd;
    public GameObject newsButtonFull;
    public GameObject newsButtonAd;
    public GameObject achievementsButton;
    public GameObject menuGroupAd2;
    public GameObject adOnlyObject;
    public UICycleToggleButton effectsToggleFull;
    public UICycleToggleButton effectsToggleAd;
    public UICycleToggleButton vibrationToggleFull;
    public UICycleToggleButton vibrationToggleAd;
    // What each edition hides; the ad edition's third entry may be replaced
    // at start by an optional object of the scene.
    public Component[] adEditionHiddenControls;
    public Component[] fullEditionHiddenControls;

    // Settings and scores.
    public UICycleToggleButton soundToggle;
    public UICycleToggleButton musicToggle;
    public UICycleToggleButton voiceToggle;
    public GameObject noScoreObject;
    public GameObject scorePanel;
    public SpriteText bestScoreText;
    public SpriteText secondScoreText;
    public Component hiddenItem1;
    public Component hiddenItem2;
    public Component hiddenItem3;
    public Component hiddenItem4;
    public Component hiddenItem5;
    public Component hiddenItem6;
    public Component hiddenItem7;

    // Sound and message receivers.
    public AudioClip introClip1;
    public AudioClip introClip2;
    public GameObject introCharacter;
    public GameObject idleVoiceTarget;
    public GameObject launchTarget;
    public GameObject[] attractTargets;
    public Vector3 attractArgument;

    // Services.
    public BriskTimer idleTimer;
    public GUITexture newsImage;
    public UISpriteControl firstRunDismissControl;

    // Run-time state.
    public UICycleToggleButton effectsToggle;
    public UICycleToggleButton vibrationToggle;
    public bool adEdition;
    public bool attractArmed;
    public int attractIndex;
    public float attractArmTime;
    public float attractElapsed;
    public float attractDelay;
    public bool introDone;
    public bool newsImageLoaded;
    public bool newsShown;

    public void Awake()
    {
        Application.targetFrameRate = 30;
        Init();
    }

    public void Start()
    {
        if (!SocialHelper.Instance)
            CreateSocialHelper();
        firstRunDismissControl.AddPointerHandler(OnFirstRunControlInput);
        if (GameObject.Find(GameLiterals.AdEditionMarker))
            StartAdEdition();
        else
            StartFullEdition();
        LoadOptionToggles();
        SetupReviewPrompt();
        if (Application.internetReachability != NetworkReachability.NotReachable)
            RequestNewsImage();
    }

    void StartAdEdition()
    {
        adEdition = true;
        MakeServiceObjects();
        string appId = ServiceSettings.Require(GameLiterals.SettingAdStoreIdentifier, GameLiterals.ServiceVideoAds);
        if (appId != null)
        {
            VungleBinding.StartWithAppId(appId);
            VungleBinding.SetCacheSize(VideoAdCacheSize);
        }
        newsButtonFull.SetActiveRecursively(false);
        menuGroupFull.SetActiveRecursively(false);
        effectsToggleFull.gameObject.SetActiveRecursively(false);
        vibrationToggleFull.gameObject.SetActiveRecursively(false);
        // Both are looked up; the first one present takes the place.
        GameObject first = GameObject.Find(GameLiterals.OptionalObject1);
        GameObject second = GameObject.Find(GameLiterals.OptionalObject2);
        if (first)
            adEditionHiddenControls[2] = first.transform;
        else if (second)
            adEditionHiddenControls[2] = second.transform;
        foreach (Component hidden in adEditionHiddenControls)
            hidden.gameObject.SetActiveRecursively(false);
        adOnlyObject.SetActiveRecursively(true);
        menuGroupAd2.SetActiveRecursively(true);
        StartCoroutine(IdleTimerRoutine());
        MoPubBinding.DestroyBanner();
        ApplyNoBannerLayout();
    }

    void StartFullEdition()
    {
        adEdition = false;
        menuGroupAd.SetActiveRecursively(false);
        newsButtonAd.SetActiveRecursively(false);
        effectsToggleAd.gameObject.SetActiveRecursively(false);
        vibrationToggleAd.gameObject.SetActiveRecursively(false);
        foreach (Component hidden in fullEditionHiddenControls)
            hidden.gameObject.SetActiveRecursively(false);
    }

    // Each service object is made once for the run: a clone keeps its
    // prefab's name (the play scenes find it by that name, which a clone's
    // suffix would break) and survives the scene loads, and a return to the
    // menu finds it and makes no second.
    static void MakeServiceObjects()
    {
        foreach (string name in s_ServiceObjects)
        {
            if (GameObject.Find(name))
                continue;
            Object prefab = Resources.Load(name);
            if (!prefab)
            {
                Debug.LogError(string.Format(GameLiterals.ServicePrefabMissing, name));
                continue;
            }
            GameObject made = (GameObject)Instantiate(prefab);
            made.name = name;
            DontDestroyOnLoad(made);
        }
    }

    // The helper wakes with its prefab's clone and is kept across loads.
    static void CreateSocialHelper()
    {
        Object prefab = Resources.Load(GameLiterals.SocialHelperPrefab);
        if (!prefab)
        {
            Debug.LogError(GameLiterals.SocialHelperPrefabMissing);
            return;
        }
        Instantiate(prefab);
        if (SocialHelper.Instance)
            DontDestroyOnLoad(SocialHelper.Instance);
    }

    public void OnEnable()
    {
        SundrioManager.alertViewClickedButtonEvent += OnAlertButton;
    }

    public void OnDisable()
    {
        SundrioManager.alertViewClickedButtonEvent -= OnAlertButton;
    }

    public void OnDestroy()
    {
        if (adEdition && idleTimer)
            idleTimer.Finished -= OnIdleTimerFinished;
        SundrioManager.alertViewClickedButtonEvent -= OnAlertButton;
    }

    public void OnApplicationPause(bool paused)
    {
        if (paused)
        {
            FlurryBinding.LogEvent(GameLiterals.MenuPausedEvent, false);
            return;
        }
        RequestNewsImage();
        FlurryBinding.LogEvent(GameLiterals.MenuResumedEvent, false);
    }

    // The game service's buttons, shown once the player has signed in.
    public void SetAchievementsButtonVisible(bool visible)
    {
        if (achievementsButton)
            achievementsButton.SetActiveRecursively(visible);
    }

    // The device families, phone first: a device of neither takes neither
    // branch anywhere in the menu.
    public static bool IsPhone()
    {
        return DeviceInfo.IsPhone();
    }

    public static bool IsTablet()
    {
        return DeviceInfo.IsTablet();
    }

    // The achievement's identifier of the device's family; none for a
    // device of neither.
    static void ReportAchievement(string phoneId, string tabletId)
    {
        if (IsPhone())
            GameCenterBinding.ReportAchievement(phoneId, 100f);
        else if (IsTablet())
            GameCenterBinding.ReportAchievement(tabletId, 100f);
    }
}
