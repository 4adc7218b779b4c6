using System;
using System.IO;
using OrvexEngine;

// The networked sample. Its environment says what this player is:
//
//     ORVEX_NET_ROLE        "server" (the default) or "client"
//     ORVEX_NET_PORT        the server's port on 127.0.0.1 (25000)
//     ORVEX_NET_MASTER_PORT the master server's port on 127.0.0.1; 0 (the
//                           default): none, a client connects to the port
//     ORVEX_NET_LOG         the network log level, 0 to 2 (2)
//     ORVEX_NET_PLAYERS     server: quit once this many players have left (1)
//     ORVEX_NET_VIEW_IDS    client: view IDs to take once connected (60)
//     ORVEX_NET_LEAVE_AFTER client: seconds to stay connected (2)
//     ORVEX_NET_LEAVE_FILE  leave (client) or stop (server) once this file exists
//     ORVEX_NET_TIMEOUT     give up after this many seconds (30)
//     ORVEX_NET_CLIENT_PREFAB   client: "1" instantiates a prefab of its own
//                           once connected and destroys it before leaving
//     ORVEX_NET_CLIENT_GREETING client: a greeting for everybody, kept for
//                           later players, once connected
//
// The server registers with the master server, moves the cube (NetCube),
// buffers a greeting for every player and instantiates the prefab
// (NetPrefab) for every player; a client finds the server through the master
// server, joins and logs all three.
public class NetPlayer : MonoBehaviour
{
    private const string kGameType = "OrvexNetSample";

    private bool server;
    private int playersToServe;
    private int playersLeft;
    private int masterPort;
    private bool joining;
    private float nextQuery = -1.0f;
    private float leaveAt = -1.0f;
    private float giveUpAt;
    private string leaveFile;
    private bool done;
    private GameObject ownPrefab;

    private static string Setting(string name, string fallback)
    {
        string value = Environment.GetEnvironmentVariable(name);
        return string.IsNullOrEmpty(value) ? fallback : value;
    }

    void Start()
    {
        server = Setting("ORVEX_NET_ROLE", "server") == "server";
        int port = int.Parse(Setting("ORVEX_NET_PORT", "25000"));
        masterPort = int.Parse(Setting("ORVEX_NET_MASTER_PORT", "0"));
        playersToServe = int.Parse(Setting("ORVEX_NET_PLAYERS", "1"));
        leaveFile = Setting("ORVEX_NET_LEAVE_FILE", "");
        giveUpAt = Time.realtimeSinceStartup + float.Parse(Setting("ORVEX_NET_TIMEOUT", "30"));
        Network.logLevel = (NetworkLogLevel)int.Parse(Setting("ORVEX_NET_LOG", "2"));
        if (masterPort > 0)
        {
            MasterServer.ipAddress = "127.0.0.1";
            MasterServer.port = masterPort;
        }
        if (server)
        {
            NetworkConnectionError result = Network.InitializeServer(8, port);
            Debug.Log("Server: listening on port " + port + ": " + result);
            if (result == NetworkConnectionError.NoError)
                StartGame();
        }
        else if (masterPort > 0)
        {
            Debug.Log("Client: asking the master server for " + kGameType + " games");
            nextQuery = 0.0f;
        }
        else
            Debug.Log("Client: connecting to 127.0.0.1:" + port + ": " + Network.Connect("127.0.0.1", port));
    }

    // What every player sees of this game: the greeting, kept for players
    // who join later, and a prefab instantiated everywhere.
    private void StartGame()
    {
        if (masterPort > 0)
            MasterServer.RegisterHost(kGameType, "Orvex sample", "a cube, a greeting and a prefab");
        networkView.RPC("Greet", RPCMode.AllBuffered, "Hello from the server", 42);
        Network.Instantiate(Resources.Load("netprefab"), new Vector3(1.0F, 2.0F, 3.0F), Quaternion.identity, 0);
    }

    [RPC]
    void Greet(string text, int number, NetworkMessageInfo info)
    {
        Debug.Log((server ? "Server" : "Client") + ": greeting '" + text + "' " + number + " from player " + info.sender);
    }

    void Update()
    {
        if (done)
            return;
        bool told = leaveFile.Length > 0 && File.Exists(leaveFile);
        // Until a server is listed: it may register after we first ask.
        if (!joining && nextQuery >= 0.0f && Time.realtimeSinceStartup >= nextQuery)
        {
            MasterServer.RequestHostList(kGameType);
            nextQuery = Time.realtimeSinceStartup + 0.5f;
        }
        if (told || (leaveAt >= 0.0f && Time.realtimeSinceStartup >= leaveAt))
        {
            // Its own prefab goes everywhere first; the leaving waits a moment
            // so that the destruction is sent before the connection ends.
            if (ownPrefab != null)
            {
                Network.Destroy(ownPrefab);
                ownPrefab = null;
                leaveFile = "";
                leaveAt = Time.realtimeSinceStartup + 0.5f;
                return;
            }
            Finish(server ? "Server: stopping" : "Client: leaving");
        }
        else if (Time.realtimeSinceStartup >= giveUpAt)
            Finish("Giving up: nothing more happened in time");
    }

    void OnMasterServerEvent(MasterServerEvent what)
    {
        if (server)
        {
            if (what == MasterServerEvent.RegistrationSucceeded)
                Debug.Log("Server: registered with the master server");
            return;
        }
        if (what != MasterServerEvent.HostListReceived || joining)
            return;
        HostData[] hosts = MasterServer.PollHostList();
        if (hosts.Length == 0)
            return;
        HostData host = hosts[0];
        joining = true;
        Debug.Log("Client: the master server lists '" + host.gameName + "' (" + host.comment + "), " +
                  host.connectedPlayers + " of " + host.playerLimit + " players, port " + host.port);
        Debug.Log("Client: joining: " + Network.Connect(host));
    }

    void OnFailedToConnectToMasterServer(NetworkConnectionError error)
    {
        Debug.Log("Failed to reach the master server: " + error);
        if (!server)
            Finish(null);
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
        if (Setting("ORVEX_NET_CLIENT_PREFAB", "0") == "1")
            ownPrefab = (GameObject)Network.Instantiate(Resources.Load("netprefab"), Vector3.zero, Quaternion.identity, 0);
        string greeting = Setting("ORVEX_NET_CLIENT_GREETING", "");
        if (greeting.Length > 0)
            networkView.RPC("Greet", RPCMode.AllBuffered, greeting, 7);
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
