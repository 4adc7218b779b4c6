using OrvexEngine;

// One animation of a transition, whatever its kind: general-purpose slots
// whose meaning the kind that reads them gives (two colours, three vectors,
// two floats and a clip name). The transition keeps the kind beside it.
[System.Serializable]
public partial class AnimSettings
{
    // Set again whenever the transition starts the record, since stored
    // copies come back without it.
    [System.NonSerialized]
    public LumoTransition owner;
    public string clipName = "";
    public LumoAnimation.ANIM_MODE mode = LumoAnimation.ANIM_MODE.To;
    public float delay;
    // Negative: endless, each pass lasting its size.
    public float duration;
    public bool pingPong;
    public bool restartOnLoop;
    public bool repeatDelay;
    public LumoAnimation.EASING_TYPE easing = LumoAnimation.EASING_TYPE.Linear;
    public Color color1 = Color.white;
    public Color color2 = Color.white;
    public Vector3 vector1 = Vector3.zero;
    public Vector3 vector2 = Vector3.zero;
    // Kept and copied; no kind reads it.
    public Vector3 vector3 = Vector3.zero;
    public float float1;
    public float float2;

    public AnimSettings(LumoTransition owner)
    {
        this.owner = owner;
    }

    public AnimSettings() : this(null)
    {
    }

    public LumoTransition Owner { get { return owner; } set { owner = value; } }

    // Every field but the owner, which stays the copy's own.
    public void Copy(AnimSettings src)
    {
        clipName = src.clipName;
        mode = src.mode;
        delay = src.delay;
        duration = src.duration;
        pingPong = src.pingPong;
        restartOnLoop = src.restartOnLoop;
        repeatDelay = src.repeatDelay;
        easing = src.easing;
        color1 = src.color1;
        color2 = src.color2;
        vector1 = src.vector1;
        vector2 = src.vector2;
        vector3 = src.vector3;
        float1 = src.float1;
        float2 = src.float2;
    }
}
