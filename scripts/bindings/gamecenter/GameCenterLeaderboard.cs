using System.Collections;
using System.Collections.Generic;
using OrvexEngine;

// A leaderboard of a categoriesDidLoad answer: one object whose keys are the
// titles and whose values the identifiers.
public class GameCenterLeaderboard
{
    public string leaderboardId;
    public string title;

    public GameCenterLeaderboard(string leaderboardId, string title)
    {
        this.leaderboardId = leaderboardId;
        this.title = title;
    }

    // In the table's own order, not the text's; null, with one error, for a
    // text that is no object.
    public static List<GameCenterLeaderboard> FromJson(string json)
    {
        Hashtable titles = JsonExtensions.HashtableFromJson(json);
        if (titles == null)
        {
            Debug.LogError("GameCenterLeaderboard.FromJson: the payload is not a JSON object" +
                           (Json.LastError != null ? " (" + Json.LastError + ")" : ""));
            return null;
        }
        List<GameCenterLeaderboard> leaderboards = new List<GameCenterLeaderboard>(titles.Count);
        foreach (DictionaryEntry entry in titles)
            leaderboards.Add(new GameCenterLeaderboard(entry.Value as string, entry.Key as string));
        return leaderboards;
    }

    public override string ToString()
    {
        return GameCenterRecordReader.Show("GameCenterLeaderboard", "leaderboardId", leaderboardId, "title", title);
    }
}
