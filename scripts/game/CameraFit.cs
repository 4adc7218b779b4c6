// The third set's fitted camera (CameraFitCore), shaken only with the third
// set controller's effects switch on.
public class CameraFit : CameraFitCore
{
    protected override bool EffectsOn
    {
        get
        {
            PlaySceneControllerC controller = PlaySceneControllerC.instance;
            return controller && controller.effectsOn;
        }
    }
}
