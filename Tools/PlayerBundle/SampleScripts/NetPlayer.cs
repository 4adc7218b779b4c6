using System;
using System.IO;
using OrvexEngine;

// The networked sample. Its environment says what this player is:
//
//     ORVEX_NET_ROLE        "server" (the default) or "client"
//     ORVEX_NET_PORT        the server's port on 127.0.0.1 (25000)
//     ORVEX_NET_LOG         the network log level, 0 to 2 (2)
//     ORVEX_NET_PLAYERS     server: quit once this many players have left (1)
//     ORVEX_NET_VIEW_IDS    client: view IDs to take once connected (60)
//     ORVEX_NET_LEAVE_AFTER client: seconds to stay connected (2)
//     ORVEX_NET_LEAVE_FILE  leave (client) or stop (server) once this file exists
//     ORVEX_NET_TIMEOUT     give up after this many seconds (30)
public class NetPlayer : MonoBehaviour
{
    private bool server;
    private int playersToServe;
    private int playersLeft;
    private float leaveAt = -1.0f;
    private float giveUpAt;
    private string leaveFile;
    private bool done;

    private static string Setting(string name, string fallback)
    {
        string value = Environment.GetEnvironmentVariable(name);
        return string.IsNullOrEmpty(value) ? fallback : value;
    }

    void Start()
    {
        server = Setting("ORVEX_NET_ROLE", "server") == "server";
        int port = int.Parse(Setting("ORVEX_NET_PORT", "25000"));
        playersToServe = int.Parse(Setting("ORVEX_NET_PLAYERS", "1"));
        leaveFile = Setting("ORVEX_NET_LEAVE_FILE", "");
        giveUpAt = Time.realtimeSinceStartup + float.Parse(Setting("ORVEX_NET_TIMEOUT", "30"));
        Network.logLevel = (NetworkLogLevel)int.Parse(Setting("ORVEX_NET_LOG", "2"));
        if (server)
            Debug.Log("Server: listening on port " + port + ": " + Network.InitializeServer(8, port));
        else
            Debug.Log("Client: connecting to 127.0.0.1:" + port + ": " + Network.Connect("127.0.0.1", port));
    }

    void Update()
    {
        if (done)
            return;
        bool told = leaveFile.Length > 0 && File.Exists(leaveFile);
        if (told || (leaveAt >= 0.0f && Time.realtimeSinceStartup >= leaveAt))
            Finish(server ? "Server: stopping" : "Client: leaving");
        else if (Time.realtimeSinceStartup >= giveUpAt)
            Finish("Giving up: nothing more happened in time");
    }

    void OnPlayerConnected(NetworkPlayer player)
    {
        Debug.Log("Server: player " + player + " connected from " + player.ipAddress + ", " +
                  Network.connections.Length + " connected");
    }

    void OnPlayerDisconnected(NetworkPlayer player)
    {
        Debug.Log("Server: player " + player + " disconnected");
        if (++playersLeft >= playersToServe)
            Finish("Server: every player has left");
    }

    void OnConnectedToServer()
    {
        Debug.Log("Client: connected as player " + Network.player);
        int count = int.Parse(Setting("ORVEX_NET_VIEW_IDS", "60"));
        NetworkViewID first = NetworkViewID.unassigned;
        NetworkViewID last = NetworkViewID.unassigned;
        for (int i = 0; i < count; ++i)
        {
            last = Network.AllocateViewID();
            if (i == 0)
                first = last;
        }
        if (count > 0)
            Debug.Log("Client: took " + count + " view IDs, " + first + " to " + last + (last.isMine ? ", mine" : ""));
        leaveAt = Time.realtimeSinceStartup + float.Parse(Setting("ORVEX_NET_LEAVE_AFTER", "2"));
    }

    void OnDisconnectedFromServer(NetworkDisconnection info)
    {
        Debug.Log("Disconnected from the server: " + info);
        if (!server)
            Finish(null);
    }

    void OnFailedToConnect(NetworkConnectionError error)
    {
        Debug.Log("Client: failed to connect: " + error);
        Finish(null);
    }

    private void Finish(string why)
    {
        if (done)
            return;
        done = true;
        if (why != null)
            Debug.Log(why);
        Network.Disconnect();
        Application.Quit();
    }
}
