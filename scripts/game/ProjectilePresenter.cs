using OrvexEngine;

// The first set's hand: each projectile the controller issues is brought
// here, held at an offset for its kind and slid to the presentation point;
// there it is handed over for the next throw (no throw can start before) and
// the commentator introduces its kind.
public class ProjectilePresenter : MonoBehaviour
{
    public GameObject currentObject;
    public Vector3 restPosition;
    public Vector3 presentPosition;
    public float presentTime;
    public int kindIndex;
    // Local position of a held projectile, by kind.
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
    // first, and takes the projectile when it arrives.
    public void OnCurrentObject(GameObject projectile)
    {
        currentObject = projectile;
        if (transform.position == restPosition)
        {
            AttachCurrent();
            return;
        }
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenPosition, restPosition,
                                            GameLiterals.TweenDuration, RealTime.TweenSeconds(0.5f),
                                            GameLiterals.TweenCompletionMethod, GameLiterals.RetreatedMethod));
    }

    // A projectile of no known kind is held where it is, and the previous
    // kind is introduced.
    public void AttachCurrent()
    {
        Transform held = currentObject.transform;
        held.parent = transform;
        int kind = GameLiterals.KindOfTag(currentObject.tag);
        if (kind >= 0)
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
                                            GameLiterals.TweenCompletionMethod, GameLiterals.PresentedMethod));
    }

    public void OnPresented()
    {
        PlaySceneControllerA.instance.ProjectileReady();
        Commentator voice = Commentator.Present;
        if (voice != null)
            voice.PlayKindLine(kindIndex, currentObject);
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
