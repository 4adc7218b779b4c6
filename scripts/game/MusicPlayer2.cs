// The second set's music player (MusicPlayerCore): tracks from levels 0, 1
// and 2, the second set controller's music switch.
public class MusicPlayer2 : MusicPlayerCore
{
    public static MusicPlayer2 Instance;

    protected override bool MusicOn
    {
        get { return PlaySet.B.controller.musicOn; }
    }

    protected override int[] TrackLevels
    {
        get { return SecondSetTrackLevels; }
    }

    protected override void Register()
    {
        Instance = this;
        PlaySet.B.music = this;
    }
}
