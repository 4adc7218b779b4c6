namespace OrvexEngine
{
    // How an animation or a curve continues past its end. Default leaves the
    // choice to the playing component (or, for a clip, to its animation).
    public enum WrapMode
    {
        Default = 0,
        Once = 1,
        Loop = 2,
        PingPong = 4,
        HoldAtEnd = 8,
    }
}
