// The second set's flash overlay (FadeOverlayCore) under the names its
// senders use: the flash over ends the controller's special mode, which
// tells the scene how many projectiles the blast took.
public class ScreenFlashB : FadeOverlayCore
{
    public void Flash()
    {
        FadeIn();
    }

    public void ShowTranslucent()
    {
        ShowDim();
    }

    public void Hide()
    {
        ShowClear();
    }

    protected override void FadeDone()
    {
        PlaySceneControllerB.instance.EndSpecialMode();
    }
}
