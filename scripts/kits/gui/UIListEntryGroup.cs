using System.Collections.Generic;
using OrvexEngine;

// A list item made of several parts below one object: sprites, texts and
// controls. It finds its parts once, then measures, hides, clips and gives a
// camera to all of them at once, and registers them with its own container.
// The controls inside report to it as their container, and it passes drags,
// releases and the taps they pass up on to its list.
public class UIListEntryGroup : UIObjectControl, IUIListObject, IUIContainer
{
    public List<SpriteRoot> sprites = new List<SpriteRoot>();
    public List<SpriteText> texts = new List<SpriteText>();
    public Camera renderCamera;
    public UIScrollingList list;
    protected bool partsFound;
    protected Vector2 topLeftEdge;
    protected Vector2 bottomRightEdge;
    protected Rect3D clippingRect;
    protected bool clipped;
    public int index;
    public bool selected;

    public static UIListEntryGroup Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIListEntryGroup Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIListEntryGroup)UIControlSupport.AddToNewObject(typeof(UIListEntryGroup), name, position, rotation);
    }

    public override void Start()
    {
        base.Start();
        FindParts();
    }

    // ---- the parts ----

    // Once: parts added later come through AddChild or MakeChild.
    void FindParts()
    {
        if (partsFound)
            return;
        partsFound = true;
        int uiLayer = UIManager.Exists() ? UIManager.Instance.gameObject.layer : -1;
        bool onUiLayer = gameObject.layer == uiLayer;
        sprites.Clear();
        foreach (Component found in GetComponentsInChildren(typeof(SpriteRoot), true))
        {
            SpriteRoot sprite = (SpriteRoot)found;
            if (onUiLayer)
                SetLayerBelow(sprite.gameObject);
            IUIObject control = sprite as IUIObject;
            bool take = control == null || control.ClaimContainer(this);
            if (take)
                sprites.Add(sprite);
            if (container != null)
                container.AddSubject(sprite.gameObject);
            if (renderCamera != null)
                sprite.renderCamera = renderCamera;
        }
        foreach (Component found in GetComponentsInChildren(typeof(IUIObject), true))
        {
            if (found is SpriteRoot || ReferenceEquals(found, this))
                continue;
            if (onUiLayer)
                SetLayerBelow(found.gameObject);
            ((IUIObject)found).ClaimContainer(this);
            if (container != null)
                container.AddSubject(found.gameObject);
        }
        texts.Clear();
        foreach (Component found in GetComponentsInChildren(typeof(SpriteText), true))
        {
            SpriteText text = (SpriteText)found;
            if (text.OwnerControl != null)
                continue;
            if (onUiLayer)
                SetLayerBelow(text.gameObject);
            texts.Add(text);
            if (container != null)
                container.AddSubject(text.gameObject);
            if (renderCamera != null)
                text.renderCamera = renderCamera;
        }
    }

    void SetLayerBelow(GameObject go)
    {
        go.layer = gameObject.layer;
        foreach (Transform child in go.transform)
            SetLayerBelow(child.gameObject);
    }

    public void MakeChild(GameObject go)
    {
        if (go == null)
            return;
        go.transform.parent = transform;
        AddChild(go);
    }

    public SpriteRoot GetSprite(string partName)
    {
        FindParts();
        foreach (SpriteRoot sprite in sprites)
            if (sprite != null && sprite.name == partName)
                return sprite;
        return null;
    }

    public SpriteText GetText(string partName)
    {
        FindParts();
        foreach (SpriteText text in texts)
            if (text != null && text.name == partName)
                return text;
        return null;
    }

    // ---- IUIContainer ----

    public void AddChild(GameObject go)
    {
        if (go == null)
            return;
        SpriteRoot sprite = (SpriteRoot)go.GetComponent(typeof(SpriteRoot));
        if (sprite != null)
        {
            IUIObject control = sprite as IUIObject;
            if (control != null && !ReferenceEquals(control.Container, this))
                control.Container = this;
            if (container != null)
                container.AddSubject(go);
            sprites.Add(sprite);
            return;
        }
        SpriteText text = (SpriteText)go.GetComponent(typeof(SpriteText));
        if (text == null)
            return;
        texts.Add(text);
        if (container != null)
            container.AddSubject(go);
    }

    public void RemoveChild(GameObject go)
    {
        if (go == null)
            return;
        SpriteRoot sprite = (SpriteRoot)go.GetComponent(typeof(SpriteRoot));
        if (sprite != null)
        {
            sprites.Remove(sprite);
            IUIObject control = sprite as IUIObject;
            if (control != null && ReferenceEquals(control.Container, this))
                control.Container = null;
            if (container != null)
                container.RemoveSubject(go);
            return;
        }
        SpriteText text = (SpriteText)go.GetComponent(typeof(SpriteText));
        if (text == null)
            return;
        texts.Remove(text);
        if (container != null)
            container.RemoveSubject(go);
    }

    public void AddSubject(GameObject go)
    {
    }

    public void RemoveSubject(GameObject go)
    {
    }

    // The parts move from the old outer container to the new one.
    public override IUIContainer Container
    {
        get { return container; }
        set
        {
            if (container != null)
                ForEachPart(delegate(GameObject go) { container.RemoveSubject(go); });
            if (value != null)
                ForEachPart(delegate(GameObject go) { value.AddSubject(go); });
            base.Container = value;
        }
    }

    delegate void PartStep(GameObject go);

    void ForEachPart(PartStep step)
    {
        foreach (SpriteRoot sprite in sprites)
            if (sprite != null)
                step(sprite.gameObject);
        foreach (SpriteText text in texts)
            if (text != null)
                step(text.gameObject);
    }

    // ---- edges, hiding, clipping, camera ----

    // The union of the parts in the group's own space, which always holds
    // the group's origin.
    public void FindOuterEdges()
    {
        FindParts();
        topLeftEdge = Vector2.zero;
        bottomRightEdge = Vector2.zero;
        if (spriteText != null)
            Widen(spriteText);
        foreach (SpriteText text in texts)
            if (text != null)
                Widen(text);
        foreach (SpriteRoot sprite in sprites)
        {
            if (sprite == null)
                continue;
            UISpriteControl control = sprite as UISpriteControl;
            if (control != null)
            {
                control.FindOuterEdges();
                Widen(sprite.transform, control.TopLeftEdge, control.BottomRightEdge);
            }
            else
            {
                Widen(sprite.transform, sprite.UnclippedTopLeft, sprite.UnclippedBottomRight);
            }
        }
    }

    void Widen(SpriteText text)
    {
        text.Start();
        Widen(text.transform, text.UnclippedTopLeft, text.UnclippedBottomRight);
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

    public Vector2 TopLeftEdge
    {
        get { return topLeftEdge; }
    }

    public Vector2 BottomRightEdge
    {
        get { return bottomRightEdge; }
    }

    public void Hide(bool hide)
    {
        foreach (SpriteRoot sprite in sprites)
            if (sprite != null)
                sprite.Hide(hide);
        foreach (SpriteText text in texts)
            if (text != null)
                text.Hide(hide);
        if (spriteText != null)
            spriteText.Hide(hide);
    }

    public bool Managed
    {
        get { return false; }
    }

    public Rect3D ClippingRect
    {
        get { return clippingRect; }
        set
        {
            clipped = true;
            clippingRect = value;
            ClipParts();
        }
    }

    void ClipParts()
    {
        foreach (SpriteRoot sprite in sprites)
            if (sprite != null)
                sprite.ClippingRect = clippingRect;
        foreach (SpriteText text in texts)
            if (text != null)
                text.ClippingRect = clippingRect;
        if (spriteText != null)
            spriteText.ClippingRect = clippingRect;
    }

    public bool Clipped
    {
        get { return clipped; }
        set
        {
            if (value && !clipped)
            {
                clipped = true;
                ClipParts();
            }
            else if (!value && clipped)
            {
                Unclip();
            }
            clipped = value;
        }
    }

    public void Unclip()
    {
        clipped = false;
        foreach (SpriteRoot sprite in sprites)
            if (sprite != null)
                sprite.Unclip();
        foreach (SpriteText text in texts)
            if (text != null)
                text.Unclip();
        if (spriteText != null)
            spriteText.Unclip();
    }

    // Each control part fits its own box; the group's own is left alone.
    public override void UpdateCollider()
    {
        foreach (SpriteRoot sprite in sprites)
        {
            UISpriteControl control = sprite as UISpriteControl;
            if (control != null)
                control.UpdateCollider();
        }
    }

    public Camera RenderCamera
    {
        get { return renderCamera; }
        set
        {
            renderCamera = value;
            foreach (SpriteRoot sprite in sprites)
                if (sprite != null)
                    sprite.RenderCamera = value;
            foreach (SpriteText text in texts)
                if (text != null)
                    text.RenderCamera = value;
            if (spriteText != null)
                spriteText.RenderCamera = value;
        }
    }

    public void UpdateCamera()
    {
        foreach (SpriteRoot sprite in sprites)
            if (sprite != null)
                sprite.UpdateCamera();
        foreach (SpriteText text in texts)
            if (text != null)
                text.RefreshCamera();
        if (spriteText != null)
            spriteText.RefreshCamera();
    }

    // Releases the parts' meshes.
    public void Delete()
    {
        foreach (SpriteRoot sprite in sprites)
            if (sprite != null)
                sprite.OnDestroy();
        foreach (SpriteText text in texts)
            if (text != null)
                text.OnDestroy();
    }

    // ---- IUIListObject ----

    public bool IsContainer
    {
        get { return true; }
    }

    public UIScrollingList List
    {
        get { return list; }
        set { list = value; }
    }

    public int Index
    {
        get { return index; }
        set { index = value; }
    }

    // A text that wraps can change the group's height: the list lays out again.
    public override string Text
    {
        get { return base.Text; }
        set
        {
            base.Text = value;
            FindOuterEdges();
            if (spriteText != null && spriteText.maxWidth > 0f && list != null)
                list.Relayout();
        }
    }

    public SpriteText TextObject
    {
        get { return spriteText; }
    }

    // Stored only: a group has no look of its own.
    public bool Selected
    {
        get { return selected; }
        set { selected = value; }
    }

    // ---- the control's open ends: a group has no states or transitions ----

    public override string[] StateNames
    {
        get { return null; }
    }

    public override LumoTransitionList GetTransitions(int state)
    {
        return null;
    }

    public override LumoTransitionList[] Transitions
    {
        get { return null; }
        set { }
    }

    // ---- pointer ----

    public override void ReceivePointer(ref POINTER_INFO ptr)
    {
        if (deleted)
            return;
        if (!controlEnabled)
        {
            ToList(ref ptr, false);
            PassWheel(ref ptr);
            if (container != null)
                UIControlSupport.Forward(container, ref ptr);
            return;
        }
        if (list != null && (ptr.position - ptr.pressPosition).sqrMagnitude > list.dragDistance * list.dragDistance)
        {
            ptr.clickPending = false;
            if (ptr.action == POINTER_INFO.POINTER_ACTION.CLICK)
                ptr.action = POINTER_INFO.POINTER_ACTION.UP;
        }
        else
        {
            ptr.clickPending = true;
        }
        if (pointerHandler != null)
            pointerHandler(ref ptr);
        ToList(ref ptr, true);
        PassWheel(ref ptr);
        base.ReceivePointer(ref ptr);
    }

    // Drags and releases go to the list; a tap that a control inside passed
    // up is the list's click on that control, while one on the group's own
    // background is only a release.
    void ToList(ref POINTER_INFO ptr, bool clicks)
    {
        if (list == null)
            return;
        switch (ptr.action)
        {
        case POINTER_INFO.POINTER_ACTION.IDLE:
            if (ptr.pressed)
                list.OnContentDragged(ptr);
            break;
        case POINTER_INFO.POINTER_ACTION.DRAG_MOVE:
            if (!ptr.clickPending)
                list.OnContentDragged(ptr);
            break;
        case POINTER_INFO.POINTER_ACTION.CLICK:
            if (clicks && ptr.forwardedByControl)
                list.ReportClick(ptr.target);
            list.OnPointerReleased(ptr);
            break;
        case POINTER_INFO.POINTER_ACTION.UP:
        case POINTER_INFO.POINTER_ACTION.UP_OUTSIDE:
            list.OnPointerReleased(ptr);
            break;
        }
    }

    void PassWheel(ref POINTER_INFO ptr)
    {
        if (list != null && ptr.delta.z != 0f && ptr.kind != POINTER_INFO.POINTER_KIND.RAY_POINTER)
            list.ApplyWheel(ptr.delta.z);
    }
}
