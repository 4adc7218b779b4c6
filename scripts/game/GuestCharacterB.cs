using System;

// The second set's guest (GuestCharacterCore). The voice player answers its
// GuestLine; the bonus target opens at its SecondSpotOpened and closes at
// its SecondSpotDone, and its Gone lets the guest open a second spot again.
public class GuestCharacterB : GuestCharacterCore
{
    public static GuestCharacterB instance;

    public static event Action<int, bool> GuestLine
    {
        add { PlaySet.B.guestLine += value; }
        remove { PlaySet.B.guestLine -= value; }
    }

    public static event Action<int> SecondSpotOpened
    {
        add { PlaySet.B.secondSpotOpened += value; }
        remove { PlaySet.B.secondSpotOpened -= value; }
    }

    public static event Action SecondSpotDone
    {
        add { PlaySet.B.secondSpotDone += value; }
        remove { PlaySet.B.secondSpotDone -= value; }
    }

    public override PlaySet Set
    {
        get { return PlaySet.B; }
    }

    protected override void Register()
    {
        instance = this;
    }
}
