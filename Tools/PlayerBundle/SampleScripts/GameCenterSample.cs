using System.Collections.Generic;
using OrvexEngine;

// Signs in to Game Center through the plugin's binding, reports 1234 to
// "sample.board" and logs the rank the board gives it. The sample's
// configuration (GameCenterSample.config, which `make play` uses) gives the
// game service a file; without one the sign-in fails and says so.
public class GameCenterSample : MonoBehaviour
{
    const string kBoard = "sample.board";
    bool signedIn;

    void Start()
    {
        GameCenterManager.playerDidAuthenticateEvent += OnSignedIn;
        GameCenterManager.playerAuthenticationFailedEvent += OnSignInFailed;
        GameCenterManager.reportScoreDidFinishEvent += OnReported;
        GameCenterManager.reportScoreDidFailEvent += OnReportFailed;
        GameCenterManager.retrieveScoresDidLoadEvent += OnScores;
        if (!GameCenterBinding.IsGameCenterAvailable())
        {
            Debug.Log("Game Center sample: Game Center is not available");
            return;
        }
        GameCenterBinding.AuthenticateLocalPlayer();
    }

    void OnDestroy()
    {
        GameCenterManager.playerDidAuthenticateEvent -= OnSignedIn;
        GameCenterManager.playerAuthenticationFailedEvent -= OnSignInFailed;
        GameCenterManager.reportScoreDidFinishEvent -= OnReported;
        GameCenterManager.reportScoreDidFailEvent -= OnReportFailed;
        GameCenterManager.retrieveScoresDidLoadEvent -= OnScores;
    }

    // A sign-in may be told twice.
    void OnSignedIn()
    {
        if (signedIn)
            return;
        signedIn = true;
        Debug.Log("Game Center sample: signed in as " + GameCenterBinding.PlayerAlias());
        GameCenterBinding.ReportScore(1234, kBoard);
    }

    void OnSignInFailed(string error)
    {
        Debug.Log("Game Center sample: sign-in failed: " + error);
    }

    void OnReported(string board)
    {
        Debug.Log("Game Center sample: 1234 reported to " + board);
        GameCenterBinding.RetrieveScores(false, 2, 1, 25, board);
    }

    void OnReportFailed(string board)
    {
        Debug.Log("Game Center sample: the score for " + board + " did not go out");
    }

    void OnScores(List<GameCenterScore> scores)
    {
        string me = GameCenterBinding.PlayerIdentifier();
        foreach (GameCenterScore score in scores)
        {
            if (score.playerId == me)
                Debug.Log("Game Center sample: rank " + score.rank + " of " + score.maxRange + " with " +
                          score.formattedValue);
        }
    }
}
