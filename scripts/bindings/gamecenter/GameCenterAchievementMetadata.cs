using System.Collections;
using System.Collections.Generic;

// The description of an achievement: its texts, whether it is hidden and
// its points.
public class GameCenterAchievementMetadata
{
    public string identifier;
    public string achievedDescription;
    public string unachievedDescription;
    public bool hidden;
    public int maximumPoints;
    public string title;

    public GameCenterAchievementMetadata(Hashtable table)
    {
        GameCenterRecordReader read = new GameCenterRecordReader(table, "");
        identifier = read.Text("identifier");
        achievedDescription = read.Text("achievedDescription");
        unachievedDescription = read.Text("unachievedDescription");
        hidden = read.Flag("hidden");
        maximumPoints = read.Integer("maximumPoints");
        title = read.Text("title");
    }

    public static List<GameCenterAchievementMetadata> FromJson(string json)
    {
        return GameCenterRecordReader.ListFromJson(json, table => new GameCenterAchievementMetadata(table));
    }

    public override string ToString()
    {
        return GameCenterRecordReader.Show("GameCenterAchievementMetadata", "identifier", identifier, "hidden",
                                           hidden, "maximumPoints", maximumPoints, "title", title,
                                           "achievedDescription", achievedDescription, "unachievedDescription",
                                           unachievedDescription);
    }
}
