using System.Collections;
using OrvexEngine;

// The device-level services of the utility plug-in, for the whole run: it
// clears the local notifications and the badge when the game starts and at
// each return to the foreground, registers for remote notifications with
// the push service's credentials of the device family and edition (set
// once, half a real second after it wakes), and offers mail-a-friend. It
// sits in the front-end scene and survives scene loads, so every return to
// the front end wakes another copy, which removes itself at once.
public class AppServices : MonoBehaviour
{
    private const int kAllNotificationTypes = 1 + 2 + 4; // alert, badge, sound

    public static AppServices instance;

    public string mailSubject;
    // Sent as HTML.
    public string mailBody;
    [System.NonSerialized]
    public string[] okButtons = {GameLiterals.AlertOkButton};

    private void Awake()
    {
        if (instance != null && instance != this)
        {
            Destroy(gameObject);
            return;
        }
        instance = this;
        DontDestroyOnLoad(this);
        Subscribe();
        StartCoroutine(SetupPush(0.5f * Time.timeScale));
        SundrioTwoBinding.CancelAllLocalNotifications();
        SundrioBinding.SetBadgeCount(0);
    }

    private void OnDestroy()
    {
        if (instance != this)
            return;
        Unsubscribe();
        instance = null;
    }

    private void OnApplicationPause(bool paused)
    {
        if (paused)
            return;
        RegisterForPush();
        SundrioTwoBinding.CancelAllLocalNotifications();
        SundrioBinding.SetBadgeCount(0);
    }

    // Reached by the front-end button's message.
    public void MailAFriend()
    {
        if (!SundrioBinding.IsEmailAvailable())
            SundrioBinding.ShowAlertWithTitleMessageAndButtons(GameLiterals.MailUnavailableTitle,
                                                               GameLiterals.MailUnavailableMessage, okButtons);
        else
            SundrioBinding.ShowMailComposer("", mailSubject, mailBody, true);
    }

    public void RegisterForPush()
    {
        SundrioBinding.RegisterForRemoteNotifications(kAllNotificationTypes);
    }

    // Waits the given game seconds (the starter passes 0.5 s × the time
    // scale), hands the push service the credentials of the device family
    // and edition (none for a device of neither family, or when a setting
    // is missing), then registers.
    private IEnumerator SetupPush(float seconds)
    {
        yield return new WaitForSeconds(seconds);
        string key, secret;
        bool credentials = false;
        if (DeviceInfo.IsPhone())
        {
            bool ad = MenuController.Instance != null && MenuController.Instance.adEdition;
            credentials = ad ? ServiceSettings.RequirePair(GameLiterals.SettingPushKeyPhoneAd,
                                                           GameLiterals.SettingPushSecretPhoneAd,
                                                           GameLiterals.ServicePush, out key, out secret)
                             : ServiceSettings.RequirePair(GameLiterals.SettingPushKeyPhone,
                                                           GameLiterals.SettingPushSecretPhone,
                                                           GameLiterals.ServicePush, out key, out secret);
        }
        else if (DeviceInfo.IsTablet())
        {
            credentials = ServiceSettings.RequirePair(GameLiterals.SettingPushKeyTablet,
                                                      GameLiterals.SettingPushSecretTablet, GameLiterals.ServicePush,
                                                      out key, out secret);
        }
        else
        {
            key = secret = null;
        }
        if (credentials)
            SundrioBinding.SetUrbanAirshipCredentials(key, secret);
        RegisterForPush();
    }

    private void OnMailComposerFinished(string result)
    {
        FlurryBinding.LogEvent(GameLiterals.EventMailComposerFinished, false);
    }

    private void OnRemoteRegistrationSucceeded(string deviceToken)
    {
    }

    private void OnRemoteRegistrationFailed(string error)
    {
    }

    private void OnPushRegistrationSucceeded()
    {
    }

    private void OnPushRegistrationFailed(string error)
    {
    }

    private void Subscribe()
    {
        SundrioManager.remoteRegistrationDidSucceedEvent += OnRemoteRegistrationSucceeded;
        SundrioManager.remoteRegistrationDidFailEvent += OnRemoteRegistrationFailed;
        SundrioManager.urbanAirshipRegistrationDidSucceedEvent += OnPushRegistrationSucceeded;
        SundrioManager.urbanAirshipRegistrationDidFailEvent += OnPushRegistrationFailed;
        SundrioManager.mailComposerFinishedEvent += OnMailComposerFinished;
    }

    private void Unsubscribe()
    {
        SundrioManager.remoteRegistrationDidSucceedEvent -= OnRemoteRegistrationSucceeded;
        SundrioManager.remoteRegistrationDidFailEvent -= OnRemoteRegistrationFailed;
        SundrioManager.urbanAirshipRegistrationDidSucceedEvent -= OnPushRegistrationSucceeded;
        SundrioManager.urbanAirshipRegistrationDidFailEvent -= OnPushRegistrationFailed;
        SundrioManager.mailComposerFinishedEvent -= OnMailComposerFinished;
    }
}
