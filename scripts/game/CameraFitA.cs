// The first set's fitted camera (CameraFitCore), shaken only with the first
// set controller's effects switch on.
public class CameraFitA : CameraFitCore
{
    protected override bool EffectsOn
    {
        get { return PlaySet.A.controller.effectsOn; }
    }
}
