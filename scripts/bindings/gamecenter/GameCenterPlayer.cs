using System.Collections;
using System.Collections.Generic;

// A Game Center player of a loadPlayerDataDidLoad answer.
public class GameCenterPlayer
{
    public string playerId;
    public string alias;
    public string displayName;
    public bool isFriend;

    public GameCenterPlayer(Hashtable table)
    {
        GameCenterRecordReader read = new GameCenterRecordReader(table, "");
        playerId = read.Text("playerId");
        alias = read.Text("alias");
        displayName = read.Text("displayName");
        isFriend = read.Flag("isFriend");
    }

    public static List<GameCenterPlayer> FromJson(string json)
    {
        return GameCenterRecordReader.ListFromJson(json, table => new GameCenterPlayer(table));
    }

    public override string ToString()
    {
        return GameCenterRecordReader.Show("GameCenterPlayer", "playerId", playerId, "alias", alias, "displayName",
                                           displayName, "isFriend", isFriend);
    }
}
