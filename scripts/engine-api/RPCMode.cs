namespace OrvexEngine
{
    // Who runs a remote procedure call. Buffered calls are kept by the server
    // and sent to players who join later.
    public enum RPCMode
    {
        Server = 0,
        Others = 1,
        All = 2,
        OthersBuffered = 5,
        AllBuffered = 6,
    }
}
