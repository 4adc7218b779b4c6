using OrvexEngine;

// Tells every object that hits it the name of the surface (its parent).
public class CollisionNameReporter : MonoBehaviour
{
    public bool parentWarned;

    public void OnCollisionEnter(Collision c)
    {
        c.gameObject.SendMessage(GameLiterals.CollisionNameMessage, RelayParent.NameOf(this, ref parentWarned));
    }
}
