// The first set's music player (MusicPlayerCore): tracks from levels 1, 3
// and 5, the first set controller's music switch.
public class MusicPlayer : MusicPlayerCore
{
    public static MusicPlayer Instance;

    protected override bool MusicOn
    {
        get { return PlaySet.A.controller.musicOn; }
    }

    protected override int[] TrackLevels
    {
        get { return FirstSetTrackLevels; }
    }

    protected override void Register()
    {
        Instance = this;
        PlaySet.A.music = this;
    }
}
