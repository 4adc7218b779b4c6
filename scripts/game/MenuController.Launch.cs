using System.Collections;
using OrvexEngine;

// The three play-scene launchers: a cue, the music fading out, the main menu
// left, and after a hold of 3 s of game time the play scene loads. One
// launch per menu: a second launcher pressed during the hold does nothing.
public partial class MenuController
{
    // Game seconds, whatever the time scale.
    const float LaunchHold = 3f;

    bool launching;

    public void LaunchSceneA()
    {
        Launch(LaunchRoutineA());
    }

    public void LaunchSceneB()
    {
        Launch(LaunchRoutineB());
    }

    public void LaunchSceneC()
    {
        Launch(LaunchRoutineC());
    }

    void Launch(IEnumerator routine)
    {
        if (launching)
            return;
        launching = true;
        if (adEdition)
            MoPubBinding.DestroyBanner();
        launchTarget.SendMessage(GameLiterals.MenuCueMessage, SendMessageOptions.DontRequireReceiver);
        FadeMusicOut();
        LeaveMainMenu();
        StartCoroutine(routine);
    }

    IEnumerator LaunchRoutineA()
    {
        return LaunchRoutine(GameLiterals.LaunchEventA, GameLiterals.PlaySceneA);
    }

    IEnumerator LaunchRoutineB()
    {
        return LaunchRoutine(GameLiterals.LaunchEventB, GameLiterals.PlaySceneB);
    }

    IEnumerator LaunchRoutineC()
    {
        return LaunchRoutine(GameLiterals.LaunchEventC, GameLiterals.PlaySceneC);
    }

    static IEnumerator LaunchRoutine(string analyticsEvent, string scene)
    {
        return PlayRoutine.AfterFirst(() => FlurryBinding.LogEvent(analyticsEvent, false), LaunchHold,
                                      () => Application.LoadLevel(scene));
    }
}
