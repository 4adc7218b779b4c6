using OrvexEngine;

// The two control bases a text reports to when it is rebuilt. The GUI kit's
// controls derive from them; they own their colliders and outer edges.
public abstract class UISpriteControl : AnimatedSpriteBase
{
    public bool includeTextInCollider = true;

    public virtual void UpdateCollider()
    {
    }

    public virtual void FindOuterEdges()
    {
    }
}

public abstract class UIObjectControl : MonoBehaviour
{
    public bool includeTextInCollider;

    public virtual void UpdateCollider()
    {
    }
}
