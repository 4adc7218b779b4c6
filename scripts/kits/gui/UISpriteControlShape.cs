using OrvexEngine;

// A sprite control's trigger box, which the manager's rays hit, kept fitted
// to the quad and its label; the outer edges of quad, label and layers; and
// copying from another control or a plain sprite.
public abstract partial class UISpriteControl
{
    const float kCopiedBoxDepth = 0.001f;

    // Subclasses call it from their Start: a trigger box on a kinematic body,
    // unless the object came with a collider of its own. Once: a Start that
    // runs again (pulled forward by Hide, then by the engine) adds no second.
    public virtual void AddCollider()
    {
        if (customCollider || !Application.isPlaying || !started || collider != null)
            return;
        BoxCollider box = (BoxCollider)gameObject.AddComponent(typeof(BoxCollider));
        box.isTrigger = true;
        if (hidden)
            box.size = Vector3.zero;
        UpdateCollider();
        Rigidbody body = (Rigidbody)gameObject.AddComponent(typeof(Rigidbody));
        body.isKinematic = true;
    }

    // The box covers the quad (vertex 1 to vertex 3) and, when asked, the
    // label, as long as the label has an area.
    public virtual void UpdateCollider()
    {
        if (destroyed || meshHolder == null || customCollider || hidden)
            return;
        BoxCollider box = collider as BoxCollider;
        if (box == null)
            return;
        Vector3[] vertices = GetVertices();
        if (vertices == null || vertices.Length < 4)
            return;
        Vector3 min = vertices[1];
        Vector3 max = vertices[3];
        if (includeTextInCollider && spriteText != null)
        {
            Transform own = transform, label = spriteText.transform;
            Vector3 tl = UIControlSupport.IntoLocal(label, own, spriteText.TopLeft);
            Vector3 br = UIControlSupport.IntoLocal(label, own, spriteText.BottomRight);
            if (br.x - tl.x > 0f && tl.y - br.y > 0f)
            {
                min.x = Mathf.Min(min.x, tl.x);
                min.y = Mathf.Min(min.y, br.y);
                max.x = Mathf.Max(max.x, br.x);
                max.y = Mathf.Max(max.y, tl.y);
            }
        }
        Vector3 size = max - min;
        box.size = size;
        box.center = min + size * 0.5f;
        box.isTrigger = true;
    }

    // The union of the quad's corners, the label's and those of every shown
    // layer on an active object, in local space (y grows upwards).
    public virtual void FindOuterEdges()
    {
        if (destroyed)
            return;
        if (!started)
            Start();
        Vector3 tl = UnclippedTopLeft, br = UnclippedBottomRight;
        topLeftEdge = new Vector2(tl.x, tl.y);
        bottomRightEdge = new Vector2(br.x, br.y);
        if (spriteText != null)
            Widen(spriteText.transform, spriteText.TopLeft, spriteText.BottomRight);
        if (layers == null)
            return;
        foreach (SpriteRoot[] state in layers)
        {
            if (state == null)
                continue;
            foreach (SpriteRoot layer in state)
            {
                if (layer == null || layer.IsHidden || !layer.gameObject.active)
                    continue;
                Widen(layer.transform, layer.UnclippedTopLeft, layer.UnclippedBottomRight);
            }
        }
    }

    void Widen(Transform from, Vector3 topLeft, Vector3 bottomRight)
    {
        Transform own = transform;
        Vector3 tl = UIControlSupport.IntoLocal(from, own, topLeft);
        Vector3 br = UIControlSupport.IntoLocal(from, own, bottomRight);
        topLeftEdge.x = Mathf.Min(topLeftEdge.x, tl.x);
        topLeftEdge.y = Mathf.Max(topLeftEdge.y, tl.y);
        bottomRightEdge.x = Mathf.Max(bottomRightEdge.x, br.x);
        bottomRightEdge.y = Mathf.Min(bottomRightEdge.y, br.y);
    }

    public override void Copy(SpriteRoot source)
    {
        Copy(source, (int)UIControlCopyFlags.All);
    }

    // From a plain sprite only its look and size; from another control what
    // the flags name, in a fixed order.
    public virtual void Copy(SpriteRoot source, int flags)
    {
        if (source == null)
            return;
        UISpriteControl other = source as UISpriteControl;
        if (Has(flags, UIControlCopyFlags.Appearance))
        {
            if (Application.isPlaying && source.Started)
                base.Copy(source);
            else
                CopyAll(source);
            if (other == null)
            {
                if (keepTexelDensity || matchScreenPixels)
                    CalcSize();
                else
                    SetSize(source.width, source.height);
                UpdateUVs();
                return;
            }
        }
        if (other == null)
        {
            Debug.LogError("Control \"" + name + "\" cannot copy \"" + source.name +
                           "\" beyond its look: it is no sprite control");
            return;
        }
        if (Has(flags, UIControlCopyFlags.Transitions))
            Transitions = UIControlSupport.CopyTransitions(other.Transitions, Transitions,
                                                           other.ClonesTransitionsOnCopy || !Application.isPlaying);
        if (Has(flags, UIControlCopyFlags.Text))
        {
            if (spriteText == null && other.spriteText != null)
                spriteText = UIControlSupport.CopyLabel(this, other.spriteText);
            if (spriteText != null && other.spriteText != null)
                spriteText.Copy(other.spriteText);
            text = other.text;
            textOffsetZ = other.textOffsetZ;
            includeTextInCollider = other.includeTextInCollider;
        }
        if (Has(flags, UIControlCopyFlags.Data))
            data = other.data;
        if (Has(flags, UIControlCopyFlags.Appearance))
            CopyColliderOf(other);
        if (Has(flags, UIControlCopyFlags.DragSettings))
        {
            isDraggable = other.isDraggable;
            dragOffset = other.dragOffset;
            dragReturnEasing = other.dragReturnEasing;
            dragReturnDuration = other.dragReturnDuration;
        }
        if (Has(flags, UIControlCopyFlags.Settings))
            detargetOnDisable = other.detargetOnDisable;
        if (Has(flags, UIControlCopyFlags.Invocation))
        {
            changeHandler = other.changeHandler;
            pointerHandler = other.pointerHandler;
        }
        if (Has(flags, UIControlCopyFlags.State) || Has(flags, UIControlCopyFlags.Appearance))
            CopyStateOf(other);
    }

    // Whether copies of this control give their copies new transitions rather
    // than copying into the ones those have; the cycling toggles do.
    protected virtual bool ClonesTransitionsOnCopy
    {
        get { return false; }
    }

    void CopyColliderOf(UISpriteControl other)
    {
        Collider theirs = other.collider;
        Collider mine = collider;
        if (theirs != null)
        {
            if (mine == null)
                mine = UIControlSupport.AddColliderLike(gameObject, theirs);
            UIControlSupport.CopyCollider(theirs, mine);
            return;
        }
        if (!Application.isPlaying)
            return;
        Vector3 size = new Vector3(other.width, other.height, kCopiedBoxDepth);
        BoxCollider box = mine as BoxCollider;
        SphereCollider sphere = mine as SphereCollider;
        if (mine == null)
        {
            if (!Usable(other.width) || !Usable(other.height))
                return;
            box = (BoxCollider)gameObject.AddComponent(typeof(BoxCollider));
            box.size = size;
            box.center = other.GetCenterPoint();
            box.isTrigger = true;
        }
        else if (box != null)
        {
            box.size = size;
            box.center = other.GetCenterPoint();
        }
        else if (sphere != null)
        {
            sphere.radius = Mathf.Max(other.width, other.height);
            sphere.center = other.GetCenterPoint();
        }
    }

    static bool Usable(float extent)
    {
        return extent != 0f && !float.IsNaN(extent);
    }

    void CopyStateOf(UISpriteControl other)
    {
        Container = other.Container;
        if (Application.isPlaying)
        {
            ControlEnabled = other.ControlEnabled;
            Hide(other.IsHidden);
        }
        if (currentAnimation != null && currentAnimation.index == -1)
        {
            if (other.currentAnimation != null)
                currentAnimation = other.currentAnimation.Clone();
            PlayAnim(currentAnimation);
        }
        else if (currentAnimation != null)
        {
            PlayAnim(currentAnimation.index);
        }
        else if (Animations.Length > 0)
        {
            // A control without states has nothing to play.
            PlayAnim(0);
        }
    }

    static bool Has(int flags, UIControlCopyFlags flag)
    {
        return (flags & (int)flag) != 0;
    }
}
