using OrvexEngine;

// The front end's controller as far as the services need it: its instance,
// the edition, the game service buttons, and the start of the social
// services helper and the game service. The front end's own issue brings
// the screens, settings and launches.
public class MenuController : MonoBehaviour
{
    public static MenuController Instance;

    // Full edition only: shown once the player has signed in to the game
    // service.
    public GameObject achievementsButton;
    // True when the scene holds the ad-edition marker object.
    public bool adEdition;

    private void Awake()
    {
        Instance = this;
    }

    private void Start()
    {
        if (SocialHelper.Instance == null)
            CreateSocialHelper();
        adEdition = GameObject.Find(GameLiterals.AdEditionMarker) != null;
        if (SocialHelper.Instance != null)
            SocialHelper.Instance.InitGameService();
    }

    public void SetAchievementsButtonVisible(bool visible)
    {
        if (achievementsButton != null)
            achievementsButton.SetActiveRecursively(visible);
    }

    // Where the intro goes on once the talker's line is over; the front
    // end's own controller brings the intro's steps.
    public void IntroSlideIn()
    {
    }

    public static bool IsPhone()
    {
        return DeviceInfo.IsPhone();
    }

    public static bool IsTablet()
    {
        return DeviceInfo.IsTablet();
    }

    // The helper wakes with its prefab's clone and is kept across loads.
    private static void CreateSocialHelper()
    {
        Object prefab = Resources.Load(GameLiterals.SocialHelperPrefab);
        if (prefab == null)
        {
            Debug.LogError(GameLiterals.SocialHelperPrefabMissing);
            return;
        }
        Instantiate(prefab);
        if (SocialHelper.Instance != null)
            DontDestroyOnLoad(SocialHelper.Instance);
    }
}
