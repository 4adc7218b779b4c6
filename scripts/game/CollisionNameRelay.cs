using OrvexEngine;

// Tells the object that hit it the name of the surface (its parent), if it
// listens, and its own parents that something touched.
public class CollisionNameRelay : MonoBehaviour
{
    public bool parentWarned;

    public void OnCollisionEnter(Collision c)
    {
        c.gameObject.SendMessage(GameLiterals.SurfaceContactMessage, RelayParent.NameOf(this, ref parentWarned),
                                 SendMessageOptions.DontRequireReceiver);
        SendMessageUpwards(GameLiterals.SurfaceContactMessage);
    }
}
