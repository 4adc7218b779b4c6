// The first set's fade overlay (FadeOverlayCore): the fade-out ends the
// controller's special mode, which starts the round clock a bonus catch
// stopped.
public class FadeOverlay : FadeOverlayCore
{
    protected override void FadeDone()
    {
        PlaySceneControllerA.instance.EndSpecialMode();
    }
}
