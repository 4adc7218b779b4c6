using OrvexEngine;

// The second play scene's set-up, on the object the controller broadcasts
// its level start and round over to: the level start brings the targets'
// first appearance and starts the boss's visits, the round over ends both.
// A level start during play (the selector turned) finds the targets out or
// waiting and the timer running, and changes neither.
public class SceneSetupB : MonoBehaviour
{
    public PopUpTargetB[] targets = new PopUpTargetB[0];
    public BossCharacterB boss;

    public void OnLevelStart()
    {
        foreach (PopUpTargetB target in targets)
        {
            if (target)
                target.Spawn();
        }
        if (boss)
            boss.StartVisitTimer();
    }

    public void OnRoundOver()
    {
        foreach (PopUpTargetB target in targets)
        {
            if (target)
                target.Stop();
        }
        if (boss)
            boss.StopVisitTimer();
    }
}
