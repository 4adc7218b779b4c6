using OrvexEngine;

// A game service button: a press opens the achievements view once the
// local player has signed in since the button was enabled, and otherwise
// asks the service to sign the player in; the label beside it then shows
// the player's alias. A sign-in reported while the button was disabled is
// not seen.
public class GameServiceButton : MonoBehaviour
{
    public SpriteText aliasLabel;
    public bool serviceAvailable;
    public bool signedIn;

    private void OnEnable()
    {
        serviceAvailable = GameCenterBinding.IsGameCenterAvailable();
        GameCenterManager.playerDidAuthenticateEvent += OnPlayerAuthenticated;
    }

    private void OnDisable()
    {
        GameCenterManager.playerDidAuthenticateEvent -= OnPlayerAuthenticated;
    }

    // Reached by the GUI button's method name.
    public void ShowAchievementsOrSignIn()
    {
        if (serviceAvailable && signedIn)
            GameCenterBinding.ShowAchievements();
        else
            GameCenterBinding.AuthenticateLocalPlayer();
    }

    public void OnPlayerAuthenticated()
    {
        signedIn = true;
        ShowAlias();
    }

    // A player without an alias shows an empty label.
    public void ShowAlias()
    {
        if (aliasLabel != null)
            aliasLabel.Text = GameCenterBinding.PlayerAlias() ?? "";
    }
}
