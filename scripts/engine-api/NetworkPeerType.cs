namespace OrvexEngine
{
    // What this machine is in the networked game.
    public enum NetworkPeerType
    {
        Disconnected = 0,
        Server = 1,
        Client = 2,
    }
}
