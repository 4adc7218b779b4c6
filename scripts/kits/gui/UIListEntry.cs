using OrvexEngine;

// A push button as one item of a scrolling list. It knows its list, its
// place and whether it is the selected item; a tap selects it through the
// list, and a touch that travels farther than the list's drag distance is
// no tap but a drag of the whole list. Its outer edges lay it out and clip
// it; a box collider that came with the object follows its crops.
public class UIListEntry : UIPushButton, IUIListObject
{
    const float kBoxDepth = 0.001f;

    public UIScrollingList list;
    // Pressing shows no active look; only selection does.
    public bool activeOnlySelected = true;
    public int index;
    public bool selected;
    public Vector2 savedTopLeft;
    public Vector2 savedBottomRight;
    public Vector3 colliderCenter;

    public static new UIListEntry Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UIListEntry Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIListEntry)UIControlSupport.AddToNewObject(typeof(UIListEntry), name, position, rotation);
    }

    // ---- life cycle ----

    // An object that came with a box of its own is measured by the box.
    public override void Awake()
    {
        base.Awake();
        BoxCollider box = collider as BoxCollider;
        if (!customCollider || box == null)
            return;
        Vector3 c = box.center, s = box.size;
        savedTopLeft = new Vector2(c.x - s.x * 0.5f, c.y + s.y * 0.5f);
        savedBottomRight = new Vector2(c.x + s.x * 0.5f, c.y - s.y * 0.5f);
        colliderCenter = c;
    }

    // Switched off as it leaves the window, the item keeps its look.
    public override void OnDisable()
    {
        int kept = controlState;
        base.OnDisable();
        if (kept >= 0)
            SetControlState(kept);
    }

    public override void OnEnable()
    {
        base.OnEnable();
        if (!Application.isPlaying || !started)
            return;
        controlState = -1;
        if (!controlEnabled)
            SetControlState((int)BUTTON_STATE.Disabled, true);
        else if (selected)
            SetControlState((int)BUTTON_STATE.Active);
        else
            SetControlState((int)BUTTON_STATE.Normal, true);
    }

    // ---- looks, text and edges ----

    public override void Hide(bool hide)
    {
        base.Hide(hide);
        if (spriteText != null)
            spriteText.gameObject.active = !hide;
    }

    // A text that wraps can change the item's height: the list lays out again.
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

    public override void FindOuterEdges()
    {
        base.FindOuterEdges();
        if (customCollider)
            return;
        savedTopLeft = topLeftEdge;
        savedBottomRight = bottomRightEdge;
    }

    // Links a text on the item's own object when it has none, and makes the
    // item its owner on the item's layer.
    public void FindText()
    {
        if (spriteText == null)
            spriteText = (SpriteText)GetComponent(typeof(SpriteText));
        if (spriteText == null)
            return;
        spriteText.gameObject.layer = gameObject.layer;
        spriteText.OwnerControl = this;
    }

    // ---- crops: a box of the object's own keeps the share of the item
    // that is left ----

    public override void CropLeft(float keep)
    {
        base.CropLeft(keep);
        FollowCrop(Side.Left, keep);
    }

    public override void CropRight(float keep)
    {
        base.CropRight(keep);
        FollowCrop(Side.Right, keep);
    }

    public override void CropTop(float keep)
    {
        base.CropTop(keep);
        FollowCrop(Side.Top, keep);
    }

    public override void CropBottom(float keep)
    {
        base.CropBottom(keep);
        FollowCrop(Side.Bottom, keep);
    }

    public override void Uncrop()
    {
        base.Uncrop();
        FollowCrop(Side.None, 1f);
    }

    enum Side
    {
        None,
        Left,
        Right,
        Top,
        Bottom,
    }

    void FollowCrop(Side side, float keep)
    {
        BoxCollider box = collider as BoxCollider;
        if (box == null)
            return;
        if (!customCollider)
        {
            UpdateCollider();
            return;
        }
        float w = savedBottomRight.x - savedTopLeft.x, h = savedTopLeft.y - savedBottomRight.y;
        Vector3 centre = box.center, size = box.size;
        switch (side)
        {
        case Side.Right:
            centre.x = -(1f - keep) * w * 0.5f;
            size.x = keep * w;
            break;
        case Side.Left:
            centre.x = (1f - keep) * w * 0.5f;
            size.x = keep * w;
            break;
        case Side.Top:
            centre.y = -(1f - keep) * h * 0.5f;
            size.y = keep * h;
            break;
        case Side.Bottom:
            centre.y = (1f - keep) * h * 0.5f;
            size.y = keep * h;
            break;
        default:
            centre = colliderCenter;
            size = new Vector3(w, h, kBoxDepth);
            break;
        }
        box.center = centre;
        box.size = size;
    }

    // ---- pointer ----

    public override void ReceivePointer(ref POINTER_INFO ptr)
    {
        if (destroyed)
            return;
        if (!controlEnabled)
        {
            WhileDisabled(ref ptr);
            return;
        }
        ClassifyTap(ref ptr);
        if (pointerHandler != null)
            pointerHandler(ref ptr);
        if (!controlEnabled)
        {
            WhileDisabled(ref ptr);
            return;
        }
        OnAction(ref ptr);
        PassWheel(ref ptr);
        if (container != null)
            UIControlSupport.Forward(container, ref ptr);
        if (repeat ? controlState != (int)BUTTON_STATE.Active : ptr.action != invokeEvent)
            return;
        if (ptr.action == invokeEvent)
            Play(clickSound);
        if (invokeTarget != null)
            invokeTarget.Invoke(invokeMethod, invokeDelay);
        if (changeHandler != null)
            changeHandler(this);
    }

    // Within the list's drag distance a press is still a tap; beyond it the
    // click becomes a release and the moves drag the list.
    protected void ClassifyTap(ref POINTER_INFO ptr)
    {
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
    }

    protected virtual void OnAction(ref POINTER_INFO ptr)
    {
        switch (ptr.action)
        {
        case POINTER_INFO.POINTER_ACTION.IDLE:
            if (list != null && ptr.pressed)
                list.OnContentDragged(ptr);
            break;
        case POINTER_INFO.POINTER_ACTION.DOWN:
            if (!activeOnlySelected)
                SetControlState((int)BUTTON_STATE.Active);
            break;
        case POINTER_INFO.POINTER_ACTION.UP:
        case POINTER_INFO.POINTER_ACTION.UP_OUTSIDE:
            if (!selected)
                SetControlState((int)BUTTON_STATE.Normal);
            if (list != null)
                list.OnPointerReleased(ptr);
            break;
        case POINTER_INFO.POINTER_ACTION.CLICK:
            if (list != null)
            {
                list.SelectItem(this);
                list.OnPointerReleased(ptr);
            }
            break;
        case POINTER_INFO.POINTER_ACTION.HOVER_MOVE:
            if (!selected)
                HoverLook();
            break;
        case POINTER_INFO.POINTER_ACTION.LEAVE:
            if (!selected)
                SetControlState((int)BUTTON_STATE.Normal);
            break;
        case POINTER_INFO.POINTER_ACTION.DRAG_MOVE:
            if (ptr.clickPending)
            {
                if (!activeOnlySelected)
                    SetControlState((int)BUTTON_STATE.Active);
            }
            else
            {
                if (!selected)
                    SetControlState((int)BUTTON_STATE.Normal);
                if (list != null)
                    list.OnContentDragged(ptr);
            }
            break;
        }
    }

    protected void HoverLook()
    {
        if (controlState != (int)BUTTON_STATE.Over)
            Play(hoverSound);
        SetControlState((int)BUTTON_STATE.Over);
    }

    // A disabled item still lets the list be dragged and released, with no
    // look, sound or click of its own.
    protected void WhileDisabled(ref POINTER_INFO ptr)
    {
        if (list != null)
        {
            switch (ptr.action)
            {
            case POINTER_INFO.POINTER_ACTION.IDLE:
                if (ptr.pressed)
                    list.OnContentDragged(ptr);
                break;
            case POINTER_INFO.POINTER_ACTION.UP:
            case POINTER_INFO.POINTER_ACTION.CLICK:
            case POINTER_INFO.POINTER_ACTION.UP_OUTSIDE:
                list.OnPointerReleased(ptr);
                break;
            case POINTER_INFO.POINTER_ACTION.DRAG_MOVE:
                if (!ptr.clickPending)
                    list.OnContentDragged(ptr);
                break;
            }
        }
        PassWheel(ref ptr);
        if (container != null)
            UIControlSupport.Forward(container, ref ptr);
    }

    // The ray pointer's wheel is not the list's.
    protected void PassWheel(ref POINTER_INFO ptr)
    {
        if (list != null && ptr.delta.z != 0f && ptr.kind != POINTER_INFO.POINTER_KIND.RAY_POINTER)
            list.ApplyWheel(ptr.delta.z);
    }

    protected static void Play(AudioSource sound)
    {
        if (sound != null)
            sound.PlayOneShot(sound.clip);
    }

    // ---- IUIListObject ----

    public bool IsContainer
    {
        get { return false; }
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

    public SpriteText TextObject
    {
        get { return spriteText; }
    }

    public virtual bool Selected
    {
        get { return selected; }
        set
        {
            selected = value;
            SetControlState(value ? (int)BUTTON_STATE.Active : (int)BUTTON_STATE.Normal);
        }
    }

    // ---- copying ----

    public override void Copy(SpriteRoot source, int flags)
    {
        base.Copy(source, flags);
        UIListEntry other = source as UIListEntry;
        if (other == null)
            return;
        if ((flags & (int)UIControlCopyFlags.Settings) != 0)
            list = other.list;
        if ((flags & (int)UIControlCopyFlags.Appearance) != 0)
        {
            topLeftEdge = other.topLeftEdge;
            bottomRightEdge = other.bottomRightEdge;
            savedTopLeft = other.savedTopLeft;
            savedBottomRight = other.savedBottomRight;
            colliderCenter = other.colliderCenter;
            customCollider = other.customCollider;
        }
    }
}

// A list item that acts as a plain button: a tap is reported to the list as
// a click, and the item never stays selected.
public class UIListEntryButton : UIListEntry
{
    public static new UIListEntryButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UIListEntryButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIListEntryButton)UIControlSupport.AddToNewObject(typeof(UIListEntryButton), name, position, rotation);
    }

    protected override void OnAction(ref POINTER_INFO ptr)
    {
        switch (ptr.action)
        {
        case POINTER_INFO.POINTER_ACTION.IDLE:
            if (list != null && ptr.pressed)
                list.OnContentDragged(ptr);
            break;
        case POINTER_INFO.POINTER_ACTION.DOWN:
            SetControlState((int)BUTTON_STATE.Active);
            break;
        case POINTER_INFO.POINTER_ACTION.UP:
        case POINTER_INFO.POINTER_ACTION.CLICK:
        case POINTER_INFO.POINTER_ACTION.UP_OUTSIDE:
            if (list != null)
            {
                if (ptr.action == POINTER_INFO.POINTER_ACTION.CLICK)
                    list.ReportClick(this);
                list.OnPointerReleased(ptr);
            }
            // A finger lifted leaves nothing hovering.
            if (ptr.kind != POINTER_INFO.POINTER_KIND.TOUCH_POINTER && collider != null &&
                ptr.rayHit.collider == collider)
                SetControlState((int)BUTTON_STATE.Over);
            else
                SetControlState((int)BUTTON_STATE.Normal);
            break;
        case POINTER_INFO.POINTER_ACTION.HOVER_MOVE:
            HoverLook();
            break;
        case POINTER_INFO.POINTER_ACTION.LEAVE:
            SetControlState((int)BUTTON_STATE.Normal);
            break;
        case POINTER_INFO.POINTER_ACTION.DRAG_MOVE:
            if (ptr.clickPending)
            {
                SetControlState((int)BUTTON_STATE.Active);
            }
            else
            {
                SetControlState((int)BUTTON_STATE.Normal);
                if (list != null)
                    list.OnContentDragged(ptr);
            }
            break;
        }
    }
}
