using OrvexEngine;

// The large character of the third kind of play scene: its clips are made
// ready at the speeds every set's boss uses, its body material comes from
// the material manager, and it says one of two voice lines when something
// in the scene asks (animation events, messages). What drives its clips is
// the scene's.
//
// A line plays as the source's own clip, so that the source knows it is
// playing and a second request while it does is ignored.
public class BossCharacterC : MonoBehaviour
{
    public static BossCharacterC Instance;

    // Each clip's speed; the opening and closing clips play on layer 1.
    static readonly string[] s_Clips = {
        GameLiterals.BossIdleClip,   GameLiterals.BossEnterClipB, GameLiterals.BossLeaveClipB,
        GameLiterals.BossArriveClipB, GameLiterals.BossEnterClipA, GameLiterals.BossLeaveClipA,
        GameLiterals.BossArriveClipA, GameLiterals.BossOpenClip,   GameLiterals.BossCloseClip,
    };
    static readonly float[] s_Speeds = { 1f, 0.5f, 1.5f, 0.5f, 0.5f, 1.5f, 0.5f, 0.5f, 2f };

    public Animation body;
    public AudioClip currentClip;
    public SpriteText scoreText;
    public Material bodyMaterial;
    public int state;

    public void Awake()
    {
        LoadMaterial();
    }

    public void Start()
    {
        SetUpBoss();
    }

    public void LoadMaterial()
    {
        Prop_MaterialManager manager = Prop_MaterialManager.Instance;
        Material material = manager ? manager.GetMaterial(GameLiterals.BossBodyMaterialKey) : null;
        if (!material)
        {
            Debug.Log(GameLiterals.MissingBossMaterialMessage);
            return;
        }
        bodyMaterial = material;
    }

    public void SetUpBoss()
    {
        Instance = this;
        for (int i = 0; i < s_Clips.Length; ++i)
        {
            AnimationState clip = body ? body[s_Clips[i]] : null;
            if (clip == null)
            {
                Debug.LogWarning(string.Format(GameLiterals.MissingBossClipWarning, s_Clips[i]));
                continue;
            }
            clip.speed = s_Speeds[i];
            if (i >= 7)
                clip.layer = 1;
        }
        if (scoreText)
            scoreText.Text = "";
        state = 1;
    }

    public void SayBossLine1()
    {
        SayLine(GameLiterals.BossLine1Path);
    }

    public void SayBossLine2()
    {
        SayLine(GameLiterals.BossLine2Path);
    }

    // Only into silence and with the sounds on; with them off nothing is
    // even loaded.
    void SayLine(string path)
    {
        AudioSource source = audio;
        PlaySceneControllerC controller = PlaySceneControllerC.instance;
        if (!source || source.isPlaying || !controller || !controller.soundOn)
            return;
        currentClip = Resources.Load(path) as AudioClip;
        if (!currentClip)
        {
            Debug.LogWarning(string.Format(GameLiterals.MissingBossLineWarning, path));
            return;
        }
        source.clip = currentClip;
        source.Play();
    }
}
