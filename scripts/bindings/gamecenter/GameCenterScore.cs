using System;
using System.Collections;
using System.Collections.Generic;

// A score of a leaderboard, of a retrieveScores answer or a challenge.
public class GameCenterScore
{
    // The alias of a score whose player's data has not loaded.
    public const string kUnknownAlias = "Unknown player";

    public string category;
    public string formattedValue;
    public long value;
    public long context;
    public string playerId;
    public int rank;
    public bool isFriend;
    public string alias;
    public int maxRange;
    public DateTime date;

    public GameCenterScore(Hashtable table) : this(table, "")
    {
    }

    internal GameCenterScore(Hashtable table, string keyPrefix)
    {
        GameCenterRecordReader read = new GameCenterRecordReader(table, keyPrefix);
        category = read.Text("category");
        formattedValue = read.Text("formattedValue");
        value = read.Long("value");
        context = read.Long("context");
        playerId = read.Text("playerId");
        rank = read.Integer("rank");
        isFriend = read.Flag("isFriend");
        alias = read.Has("alias") ? read.Text("alias") : kUnknownAlias;
        maxRange = read.Integer("maxRange");
        date = read.Date("date");
    }

    public static List<GameCenterScore> FromJson(string json)
    {
        return GameCenterRecordReader.ListFromJson(json, table => new GameCenterScore(table));
    }

    public override string ToString()
    {
        return GameCenterRecordReader.Show("GameCenterScore", "category", category, "formattedValue", formattedValue,
                                           "date", date, "rank", rank, "alias", alias, "maxRange", maxRange);
    }
}
