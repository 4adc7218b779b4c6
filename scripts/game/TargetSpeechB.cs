using OrvexEngine;

// The speech part of the second set's pop-up target (SidekickCore): a child
// with its own face and source that says one random clip when its owner
// lets it, and sends the owner away on the first silent frame. Its four
// reveal positions are the front end, back end, front start and back start;
// its front is the owner's left side.
public class TargetSpeechB : SidekickCore
{
    public AnimatedSpriteBase sprite;
    public AudioClip[] clips = new AudioClip[0];
    public PopUpTargetB owner;
    public Transform body;
    public AudioClip currentClip;
    public Vector3[] revealPositions = new Vector3[4];
    public bool speaking;

    public override PlaySet Set
    {
        get { return PlaySet.B; }
    }

    public override SpriteBase Face
    {
        get { return sprite; }
    }

    public override Vector3 LeftStop
    {
        get { return revealPositions[0]; }
    }

    public override Vector3 RightStop
    {
        get { return revealPositions[1]; }
    }

    public override Vector3 LeftStart
    {
        get { return revealPositions[2]; }
    }

    public override Vector3 RightStart
    {
        get { return revealPositions[3]; }
    }

    protected override AudioClip[] Lines
    {
        get { return clips; }
    }

    protected override AudioClip Current
    {
        get { return currentClip; }
        set { currentClip = value; }
    }

    protected override bool Talking
    {
        get { return speaking; }
        set { speaking = value; }
    }

    protected override PopUpTargetCore Owner
    {
        get { return owner; }
    }

    public void Start()
    {
        body = transform;
    }
}
