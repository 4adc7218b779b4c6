using System;

// The first set's guest (GuestCharacterCore). The commentator answers its
// GuestLine; the bonus basket opens at its SecondSpotOpened and closes at
// its SecondSpotDone.
public class GuestCharacter : GuestCharacterCore
{
    public static GuestCharacter instance;

    public static event Action<int, bool> GuestLine
    {
        add { PlaySet.A.guestLine += value; }
        remove { PlaySet.A.guestLine -= value; }
    }

    public static event Action<int> SecondSpotOpened
    {
        add { PlaySet.A.secondSpotOpened += value; }
        remove { PlaySet.A.secondSpotOpened -= value; }
    }

    public static event Action SecondSpotDone
    {
        add { PlaySet.A.secondSpotDone += value; }
        remove { PlaySet.A.secondSpotDone -= value; }
    }

    public override PlaySet Set
    {
        get { return PlaySet.A; }
    }

    protected override void Register()
    {
        instance = this;
    }
}
