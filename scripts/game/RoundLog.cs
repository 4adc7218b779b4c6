using System.Globalization;
using OrvexEngine;

// A swiping play scene's round told in the log, for runs that play the game
// without a screen to watch: each state its controller enters (idle,
// countdown, play, over), the power of each swipe it measures, and each
// pause and its end. It only reads the controller, after the controller's
// own update of the frame.
public class RoundLog : MonoBehaviour
{
    public PlaySceneCore controller;

    int loggedState = -1;
    bool wasTracking;
    bool wasPaused;

    public void LateUpdate()
    {
        if (!controller)
            return;
        if (controller.state != loggedState)
        {
            loggedState = controller.state;
            Debug.Log(string.Format(CultureInfo.InvariantCulture, GameLiterals.RoundStateLog, loggedState));
        }
        // A tracked touch that is let go has been measured.
        if (wasTracking && !controller.tracking)
            Debug.Log(string.Format(CultureInfo.InvariantCulture, GameLiterals.SwipePowerLog, controller.power));
        wasTracking = controller.tracking;
        if (controller.paused != wasPaused)
        {
            wasPaused = controller.paused;
            Debug.Log(wasPaused ? GameLiterals.RoundPausedLog : GameLiterals.RoundResumedLog);
        }
    }
}
