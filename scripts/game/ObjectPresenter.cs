using OrvexEngine;

// The third kind's hand: each object the controller issues is brought here,
// held at an offset for its kind and slid to the presentation point; there
// it is handed over for the next flick (none can throw it before) and the
// announcer introduces its kind.
public class ObjectPresenter : MonoBehaviour
{
    public GameObject currentObject;
    public Vector3 restPosition;
    public Vector3 presentPosition;
    public float presentTime;
    public int kindIndex;
    // Local position of a held object, by kind.
    public Vector3[] holdOffsets = new Vector3[9];

    public void Start()
    {
        ResetPosition();
    }

    public void ResetPosition()
    {
        transform.position = restPosition;
    }

    // The current object message. Away from rest the presenter slides back
    // first, quickly, and takes the object when it arrives.
    public void OnCurrentObject(GameObject obj)
    {
        currentObject = obj;
        if (transform.position == restPosition)
        {
            AttachCurrent();
            return;
        }
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenPosition, restPosition,
                                            GameLiterals.TweenDuration, RealTime.TweenSeconds(0.0625f),
                                            GameLiterals.TweenCompletionMethod, GameLiterals.RetreatedMethodC));
    }

    // An object of no known kind is held where it is, and the previous kind
    // is introduced.
    public void AttachCurrent()
    {
        if (!currentObject)
            return;
        Transform held = currentObject.transform;
        held.parent = transform;
        int kind = GameLiterals.KindOfTag(currentObject.tag);
        if (kind >= 0 && kind < holdOffsets.Length)
        {
            held.localPosition = holdOffsets[kind];
            kindIndex = kind;
        }
        Present();
    }

    public void Present()
    {
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenPosition, presentPosition,
                                            GameLiterals.TweenDuration, RealTime.TweenSeconds(presentTime),
                                            GameLiterals.TweenEasing, GameLiterals.MenuEasing,
                                            GameLiterals.TweenCompletionMethod, GameLiterals.PresentedMethodC));
    }

    public void OnPresented()
    {
        PlaySceneControllerC controller = PlaySceneControllerC.instance;
        if (controller)
            controller.ReadyCurrentObject();
        Announcer announcer = Announcer.Instance;
        if (announcer)
            announcer.SayKindLine(kindIndex, currentObject);
    }

    public void Retreat()
    {
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenPosition, restPosition,
                                            GameLiterals.TweenDuration, RealTime.TweenSeconds(1f)));
    }

    public void RetreatSlow()
    {
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenPosition, restPosition,
                                            GameLiterals.TweenDuration, RealTime.TweenSeconds(2f)));
    }
}
