using OrvexEngine;

// The hand of a swiping play-scene set: each projectile the set's controller
// issues is brought here, held at an offset for its kind and carried to the
// point where it is thrown from; there it is handed over (no throw can start
// before) and the set's commentator introduces its kind. Away from its rest
// point the hand goes back first and takes the projectile when it arrives.
// One design for both sets; each set's hand keeps its own fields under its
// own names and is reached by its own messages, which lead here.
public abstract class ProjectileHandCore : MonoBehaviour
{
    public abstract PlaySet Set { get; }

    // The projectile taken or held, and its kind (a projectile of no known
    // kind keeps the previous one).
    protected abstract GameObject Held { get; set; }
    protected abstract int HeldKind { get; set; }
    // Where the hand waits, where it hands the projectile over, and the real
    // seconds of the carry there.
    protected abstract Vector3 RestPoint { get; }
    protected abstract Vector3 HandOverPoint { get; }
    protected abstract float CarrySeconds { get; }
    // The held projectile's local position, by kind.
    protected abstract Vector3[] Offsets { get; }
    // The completion methods of the move back to rest and of the carry.
    protected abstract string BackAtRestMethod { get; }
    protected abstract string CarriedMethod { get; }

    protected void PlaceAtRest()
    {
        transform.position = RestPoint;
    }

    protected void Take(GameObject projectile)
    {
        Held = projectile;
        if (transform.position == RestPoint)
        {
            Hold();
            return;
        }
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenPosition, RestPoint,
                                            GameLiterals.TweenDuration, RealTime.TweenSeconds(0.5f),
                                            GameLiterals.TweenCompletionMethod, BackAtRestMethod));
    }

    protected void Hold()
    {
        GameObject held = Held;
        Transform heldTransform = held.transform;
        heldTransform.parent = transform;
        int kind = GameLiterals.KindOfTag(held.tag);
        if (kind >= 0)
        {
            heldTransform.localPosition = Offsets[kind];
            HeldKind = kind;
        }
        Carry();
    }

    protected void Carry()
    {
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenPosition, HandOverPoint,
                                            GameLiterals.TweenDuration, RealTime.TweenSeconds(CarrySeconds),
                                            GameLiterals.TweenEasing, GameLiterals.MenuEasing,
                                            GameLiterals.TweenCompletionMethod, CarriedMethod));
    }

    protected void HandOver()
    {
        Set.controller.ProjectileReady();
        CommentatorCore voice = Set.Voice;
        if (voice != null)
            voice.SayKindLine(HeldKind, Held);
    }

    protected void BackToRest(float realSeconds)
    {
        Tween.MoveTo(gameObject, Tween.Hash(GameLiterals.TweenPosition, RestPoint,
                                            GameLiterals.TweenDuration, RealTime.TweenSeconds(realSeconds)));
    }
}
