// The third set's music player (MusicPlayerCore): tracks from stage levels
// 0, 2 and 4, the third set controller's music switch, one ambient root.
public class MusicPlayer3 : MusicPlayerCore
{
    public static MusicPlayer3 Instance;

    protected override bool MusicOn
    {
        get
        {
            PlaySceneControllerC controller = PlaySceneControllerC.instance;
            return controller && controller.musicOn;
        }
    }

    protected override int[] TrackLevels
    {
        get { return ThirdSetTrackLevels; }
    }

    protected override bool InformsSecondAmbient
    {
        get { return false; }
    }

    protected override void Register()
    {
        Instance = this;
    }
}
