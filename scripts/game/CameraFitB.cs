// The second set's fitted camera (CameraFitCore), shaken only with the second
// set controller's effects switch on.
public class CameraFitB : CameraFitCore
{
    protected override bool EffectsOn
    {
        get
        {
            PlaySceneCore controller = PlaySet.B.controller;
            return controller && controller.effectsOn;
        }
    }
}
