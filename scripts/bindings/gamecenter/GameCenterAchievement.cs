using System;
using System.Collections;
using System.Collections.Generic;

// The local player's progress on one achievement.
public class GameCenterAchievement
{
    public string identifier;
    public bool hidden;
    public bool completed;
    public float percentComplete;
    public DateTime lastReportedDate;

    public GameCenterAchievement(Hashtable table) : this(table, "")
    {
    }

    internal GameCenterAchievement(Hashtable table, string keyPrefix)
    {
        GameCenterRecordReader read = new GameCenterRecordReader(table, keyPrefix);
        identifier = read.Text("identifier");
        hidden = read.Flag("hidden");
        completed = read.Flag("completed");
        percentComplete = read.Real("percentComplete");
        lastReportedDate = read.Date("lastReportedDate");
    }

    public static List<GameCenterAchievement> FromJson(string json)
    {
        return GameCenterRecordReader.ListFromJson(json, table => new GameCenterAchievement(table));
    }

    public override string ToString()
    {
        return GameCenterRecordReader.Show("GameCenterAchievement", "identifier", identifier, "hidden", hidden,
                                           "completed", completed, "percentComplete", percentComplete,
                                           "lastReportedDate", lastReportedDate);
    }
}
