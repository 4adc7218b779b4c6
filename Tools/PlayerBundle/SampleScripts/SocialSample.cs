using System.Collections;
using OrvexEngine;
using OrvexEngine.SocialPlatforms;
using OrvexEngine.SocialPlatforms.GameCenter;

// Signs in to the game service, reports 1234 to "sample.board" and logs its
// rank, reports 50 % of "sample.half" twice (the second is no progress),
// and asks for the camera when it is not granted yet. The sample's own
// configuration (SocialSample.config) gives it a game file and starts
// without rights; its events file grants the camera.
public class SocialSample : MonoBehaviour
{
    GameCenterPlatform platform = new GameCenterPlatform();

    IEnumerator Start()
    {
        platform.Authenticate(platform.localUser, OnSignedIn);
        if (Application.HasUserAuthorization(UserAuthorization.Camera))
            yield break;
        yield return Application.RequestUserAuthorization(UserAuthorization.Camera);
        Debug.Log("Social sample: camera " + Application.HasUserAuthorization(UserAuthorization.Camera));
    }

    void OnSignedIn(bool signedIn)
    {
        Debug.Log("Social sample: signed in " + signedIn);
        if (signedIn)
            platform.ReportScore(1234, "sample.board", OnScoreReported);
    }

    void OnScoreReported(bool reported)
    {
        Debug.Log("Social sample: score reported " + reported);
        Leaderboard board = (Leaderboard)platform.CreateLeaderboard();
        board.id = "sample.board";
        platform.LoadScores(board, loaded => {
            Debug.Log("Social sample: rank " + board.localUserScore.rank + " of " + board.maxRange);
            ReportHalf(2);
        });
    }

    void ReportHalf(int left)
    {
        if (left == 0)
            return;
        platform.ReportProgress("sample.half", 50.0, reported => {
            Debug.Log("Social sample: progress reported " + reported);
            ReportHalf(left - 1);
        });
    }
}
