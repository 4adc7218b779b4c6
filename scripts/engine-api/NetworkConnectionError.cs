namespace OrvexEngine
{
    // Why starting a server or a connection failed: the result of
    // Network.InitializeServer and Network.Connect, and the argument of
    // OnFailedToConnect.
    public enum NetworkConnectionError
    {
        NoError = 0,
        CreateSocketOrThreadFailure = -1,
        ConnectToProxyFailed = -2,
        IncorrectParameters = -3,
        NATTargetGaveNoAnswer = -5,
        ConnectionFailed = 15,
        AlreadyConnectedToServer = 16,
        TooManyConnectedPlayers = 18,
        RSAPublicKeyMismatch = 21,
        ConnectionBanned = 22,
        InvalidPassword = 23,
        NATTargetNotConnected = 69,
        NATTargetConnectionLost = 71,
        NATPunchthroughFailed = 73,
    }
}
