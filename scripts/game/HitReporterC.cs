using System;
using OrvexEngine;

// Tells the behaviours of this object and its parents that its target was
// hit, handing itself over so that the receiver learns which target object
// it was (the target may lie on another object than this collider).
//
// Only a thrown object counts as a hit: one of the scene controller's throw
// queue. A target is hit once: a second collider of the same throw entering
// in the same step, or a later throw, reports nothing more.
public class HitReporterC : MonoBehaviour
{
    public Component target;
    public Component unused;

    public bool reported;

    public void OnTriggerEnter(Collider other)
    {
        if (reported || !target || !IsThrownObject(other))
            return;
        reported = true;
        SendMessageUpwards(GameLiterals.TargetHitMessage, this);
    }

    static bool IsThrownObject(Collider other)
    {
        PlaySceneControllerC controller = PlaySceneControllerC.instance;
        if (!controller || controller.throwQueue == null || !other)
            return false;
        return Array.IndexOf(controller.throwQueue, other.gameObject) >= 0;
    }
}
