using OrvexEngine;

// The first set's sidekick (SidekickCore) beside its PopUpTarget.
public class SidekickCharacter : SidekickCore
{
    public AnimatedSpriteBase sprite;
    public AudioClip[] voiceLines = new AudioClip[0];
    public AudioClip currentLine;
    public bool talking;
    public PopUpTarget target;
    public Transform ownTransform;
    public Vector3 leftStopPosition;
    public Vector3 rightStopPosition;
    public Vector3 leftStartPosition;
    public Vector3 rightStartPosition;

    public override PlaySet Set
    {
        get { return PlaySet.A; }
    }

    public override SpriteBase Face
    {
        get { return sprite; }
    }

    public override Vector3 LeftStop
    {
        get { return leftStopPosition; }
    }

    public override Vector3 RightStop
    {
        get { return rightStopPosition; }
    }

    public override Vector3 LeftStart
    {
        get { return leftStartPosition; }
    }

    public override Vector3 RightStart
    {
        get { return rightStartPosition; }
    }

    protected override AudioClip[] Lines
    {
        get { return voiceLines; }
    }

    protected override AudioClip Current
    {
        get { return currentLine; }
        set { currentLine = value; }
    }

    protected override bool Talking
    {
        get { return talking; }
        set { talking = value; }
    }

    protected override PopUpTargetCore Owner
    {
        get { return target; }
    }

    public void Start()
    {
        ownTransform = transform;
    }
}
