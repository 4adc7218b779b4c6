using System;
using System.Collections;

// Game Center's challenge states; any other number is kept as it came.
public enum GameCenterChallengeState
{
    Invalid = 0,
    Pending = 1,
    Completed = 2,
    Declined = 3,
}

// A challenge the local player selected or completed, or one a remote
// player completed: a score challenge or an achievement challenge, the other
// field null.
public class GameCenterChallenge
{
    public string issuingPlayerID;
    public string receivingPlayerID;
    public GameCenterChallengeState state;
    public DateTime issueDate;
    public DateTime completionDate;
    public string message;
    public GameCenterScore score;
    public GameCenterAchievement achievement;

    public GameCenterChallenge(Hashtable table)
    {
        GameCenterRecordReader read = new GameCenterRecordReader(table, "");
        issuingPlayerID = read.Text("issuingPlayerID");
        receivingPlayerID = read.Text("receivingPlayerID");
        state = (GameCenterChallengeState)read.Integer("state");
        issueDate = read.Date("issueDate");
        completionDate = read.Date("completionDate");
        message = read.Text("message");
        Hashtable scoreTable = read.Table("score");
        if (scoreTable != null)
            score = new GameCenterScore(scoreTable, read.Nested("score"));
        Hashtable achievementTable = read.Table("achievement");
        if (achievementTable != null)
            achievement = new GameCenterAchievement(achievementTable, read.Nested("achievement"));
    }

    public override string ToString()
    {
        return GameCenterRecordReader.Show("GameCenterChallenge", "issuingPlayerID", issuingPlayerID,
                                           "receivingPlayerID", receivingPlayerID, "message", message, "state",
                                           state, "score", score, "achievement", achievement);
    }
}
