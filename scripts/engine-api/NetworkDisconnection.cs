namespace OrvexEngine
{
    // How the connection to the server ended: the argument of
    // OnDisconnectedFromServer.
    public enum NetworkDisconnection
    {
        Disconnected = 19,
        LostConnection = 20,
    }
}
