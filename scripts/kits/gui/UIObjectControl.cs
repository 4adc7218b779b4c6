using OrvexEngine;

// The base of the controls that are no sprites themselves: a behaviour whose
// look comes from its object's own renderer or children. The surface of a
// sprite control (label, trigger box, container, handlers, drag and drop,
// copying), without layers, clipping, cropping, camera sizing or state
// animations of its own.
public abstract class UIObjectControl : MonoBehaviour, IUIDraggable, IUIControl, IUIObject
{
    protected UIObjectControlMirror mirror;
    public string text;
    public SpriteText spriteText;
    protected object data;
    protected IUIContainer container;
    protected PointerHandler pointerHandler;
    protected ChangeHandler changeHandler;
    protected UIDragHelper dragHelper = new UIDragHelper();
    public float textOffsetZ = -0.1f;
    // Off by default, unlike a sprite control.
    public bool includeTextInCollider;
    public int textAnchor = 4;
    public int textAlignment = 1;
    protected bool deleted;
    public bool detargetOnDisable;
    protected bool customCollider;
    public bool controlEnabled = true;
    public bool isDraggable;
    public LayerMask dropMask = -1;
    public float dragOffset = float.NaN;
    public int dragReturnEasing = -1;
    public float dragReturnDuration = -1f;
    // Kept for scripts; nothing in the kit reads it, and scenes do not store it.
    protected bool releaseOnDisable;

    // ---- life cycle ----

    public virtual void Awake()
    {
        customCollider = collider != null;
        if (dragHelper == null)
            dragHelper = new UIDragHelper(this);
        else
            dragHelper.Host = this;
    }

    public virtual void Start()
    {
        if (spriteText != null)
            spriteText.OwnerControl = this;
        UIControlSupport.TakeDragDefaults(ref dragOffset, ref dragReturnEasing, ref dragReturnDuration);
    }

    public virtual void OnEnable()
    {
    }

    public virtual void OnDisable()
    {
        UIControlSupport.Disabled(this, detargetOnDisable);
    }

    public virtual void OnDestroy()
    {
        deleted = true;
    }

    public bool Deleted
    {
        get { return deleted; }
    }

    // ---- the collider ----

    // Subclasses call it from their Start. No body: an object control's
    // object brings its own when it moves.
    public virtual void AddCollider()
    {
        if (customCollider || collider != null)
            return;
        gameObject.AddComponent(typeof(BoxCollider));
        UpdateCollider();
    }

    // Without the label the box keeps the size and centre it has; with it,
    // the box grows to hold the label's corners too.
    public virtual void UpdateCollider()
    {
        if (customCollider)
            return;
        BoxCollider box = collider as BoxCollider;
        if (box == null)
            return;
        if (includeTextInCollider && spriteText != null)
        {
            Transform own = transform, label = spriteText.transform;
            Vector3 tl = UIControlSupport.IntoLocal(label, own, spriteText.TopLeft);
            Vector3 br = UIControlSupport.IntoLocal(label, own, spriteText.BottomRight);
            Bounds union = new Bounds(box.center, box.size);
            union.Encapsulate(tl);
            union.Encapsulate(br);
            box.center = union.center;
            box.size = union.size;
        }
        box.isTrigger = true;
    }

    // ---- IUIObject ----

    public virtual bool ControlEnabled
    {
        get { return controlEnabled; }
        set { controlEnabled = value; }
    }

    public virtual bool ReleaseOnDisable
    {
        get { return releaseOnDisable; }
        set { releaseOnDisable = value; }
    }

    public IUIObject ResolveInputTarget(ref POINTER_INFO ptr)
    {
        return this;
    }

    public virtual IUIContainer Container
    {
        get { return container; }
        set
        {
            UIControlSupport.MoveLabelBetween(container, value, spriteText);
            container = value;
        }
    }

    public bool ClaimContainer(IUIContainer candidate)
    {
        return UIControlSupport.ClaimContainer(this, candidate);
    }

    public virtual bool TakesFocus
    {
        get { return false; }
    }

    public virtual void ProcessPointer(POINTER_INFO ptr)
    {
        ReceivePointer(ref ptr);
    }

    public virtual void ReceivePointer(ref POINTER_INFO ptr)
    {
        if (container != null)
            UIControlSupport.Forward(container, ref ptr);
    }

    public virtual void SetPointerHandler(PointerHandler handler) { pointerHandler = handler; }
    public virtual void AddPointerHandler(PointerHandler handler) { pointerHandler += handler; }
    public virtual void RemovePointerHandler(PointerHandler handler) { pointerHandler -= handler; }
    public virtual void SetChangeHandler(ChangeHandler handler) { changeHandler = handler; }
    public virtual void AddChangeHandler(ChangeHandler handler) { changeHandler += handler; }
    public virtual void RemoveChangeHandler(ChangeHandler handler) { changeHandler -= handler; }

    // ---- IUIDraggable, carried out by the helper ----

    public object Data
    {
        get { return data; }
        set { data = value; }
    }

    public bool IsDraggable
    {
        get { return isDraggable; }
        set { isDraggable = value; }
    }

    public LayerMask DropMask
    {
        get { return dropMask; }
        set { dropMask = value; }
    }

    public bool IsDragging
    {
        get { return dragHelper.IsDragging; }
        set { dragHelper.IsDragging = value; }
    }

    public GameObject DropTarget
    {
        get { return dragHelper.DropTarget; }
        set { dragHelper.DropTarget = value; }
    }

    public bool DropHandled
    {
        get { return dragHelper.DropHandled; }
        set { dragHelper.DropHandled = value; }
    }

    public float DragOffset
    {
        get { return dragOffset; }
        set
        {
            dragOffset = value;
            UIControlSupport.FollowAtOnce(this, dragHelper);
        }
    }

    public int DragReturnEasing
    {
        get { return dragReturnEasing; }
        set { dragReturnEasing = value; }
    }

    public float DragReturnDuration
    {
        get { return dragReturnDuration; }
        set { dragReturnDuration = value; }
    }

    public void FollowPointer(POINTER_INFO ptr) { dragHelper.FollowPointer(ptr); }
    public void AbortDrag() { dragHelper.AbortDrag(); }
    public void ReceiveDragDrop(LumoDragDropParams parms) { dragHelper.ReceiveDragDrop(parms); }
    public void AddDragDropHandler(DragDropHandler handler) { dragHelper.AddDragDropHandler(handler); }
    public void RemoveDragDropHandler(DragDropHandler handler) { dragHelper.RemoveDragDropHandler(handler); }
    public void SetDragDropHandler(DragDropHandler handler) { dragHelper.SetDragDropHandler(handler); }
    public void SetSecondaryDropHandler(DragDropHandler handler) { dragHelper.SetSecondaryDropHandler(handler); }
    public void AddSecondaryDropHandler(DragDropHandler handler) { dragHelper.AddSecondaryDropHandler(handler); }
    public void RemoveSecondaryDropHandler(DragDropHandler handler) { dragHelper.RemoveSecondaryDropHandler(handler); }
    public DragDropHandler GetSecondaryDropHandler() { return dragHelper.GetSecondaryDropHandler(); }
    public void DefaultFollowPointer(POINTER_INFO ptr) { dragHelper.DefaultFollowPointer(ptr); }
    public void SetFollowPointerHandler(UIFollowPointerHandler handler) { dragHelper.SetFollowPointerHandler(handler); }

    public bool ReturnOnAbort
    {
        get { return dragHelper.ReturnOnAbort; }
        set { dragHelper.ReturnOnAbort = value; }
    }

    public void ClearReturnFlag() { dragHelper.ClearReturnFlag(); }
    public void EaseBack() { dragHelper.EaseBack(); }

    // ---- IUIControl ----

    // As a sprite control's label, but the text finds its camera itself.
    public virtual string Text
    {
        get { return text; }
        set
        {
            text = value;
            if (spriteText == null)
            {
                if (string.IsNullOrEmpty(value))
                    return;
                spriteText = UIControlSupport.NewLabel(this, textOffsetZ, textAnchor, textAlignment);
                if (spriteText == null)
                    return;
                spriteText.Start();
            }
            text = UIControlSupport.ShowText(spriteText, value ?? "");
            if (includeTextInCollider)
                UpdateCollider();
        }
    }

    public virtual bool IncludeTextInCollider
    {
        get { return includeTextInCollider; }
        set
        {
            includeTextInCollider = value;
            UpdateCollider();
        }
    }

    public virtual void Copy(IUIControl source)
    {
        Copy(source, (int)UIControlCopyFlags.All);
    }

    public virtual void Copy(IUIControl source, int flags)
    {
        UIObjectControl other = source as UIObjectControl;
        if (other == null)
            return;
        if (Has(flags, UIControlCopyFlags.Transitions))
        {
            bool clone = other.ClonesTransitionsOnCopy && other.Transitions != null;
            if (clone && !ClonesTransitionsOnCopy)
            {
                Debug.LogError("Control \"" + name + "\" cannot take the transitions of \"" + other.name +
                               "\": they belong to another kind of control");
                return;
            }
            Transitions = UIControlSupport.CopyTransitions(other.Transitions, Transitions, clone);
        }
        if (Has(flags, UIControlCopyFlags.Text))
        {
            if (spriteText == null && other.spriteText != null)
                spriteText = UIControlSupport.CopyLabel(this, other.spriteText);
            Text = other.Text;
        }
        if (Has(flags, UIControlCopyFlags.Appearance))
            UIControlSupport.CopyCollider(other.collider, collider);
        if (Has(flags, UIControlCopyFlags.Invocation))
        {
            changeHandler = other.changeHandler;
            pointerHandler = other.pointerHandler;
        }
        if (Has(flags, UIControlCopyFlags.State))
        {
            Container = other.Container;
            if (Application.isPlaying)
                ControlEnabled = other.ControlEnabled;
        }
    }

    // Whether copies of this control get transitions of their own rather
    // than copying into theirs; the cycling toggles do, and take them only
    // from their own kind.
    protected virtual bool ClonesTransitionsOnCopy
    {
        get { return false; }
    }

    static bool Has(int flags, UIControlCopyFlags flag)
    {
        return (flags & (int)flag) != 0;
    }

    public virtual bool DrawInspectorBeforeStates(int state, bool inInspector) { return false; }
    public virtual object DrawInspectorAfterStates(int state) { return null; }
    public virtual void DrawInspectorBeforeTransitions(int state, object picker) { }

    public virtual string[] GetStateNames()
    {
        return StateNames;
    }

    public abstract string[] StateNames { get; }
    public abstract LumoTransitionList GetTransitions(int state);
    public abstract LumoTransitionList[] Transitions { get; set; }
    public virtual string GetStateLabel(int state) { return null; }
    public virtual void SetStateLabel(int state, string label) { }

    // The states are the subclass's; an object control has no state
    // animations.
    public virtual UIControlStateInfo GetStateInfo(int state)
    {
        string[] names = StateNames;
        if (names != null && (state < 0 || state >= names.Length))
        {
            Debug.LogError("Control \"" + name + "\" has no state " + state + " (it has " + names.Length + ")");
            return null;
        }
        UIControlStateInfo info = new UIControlStateInfo();
        info.transitions = GetTransitions(state);
        info.label = GetStateLabel(state);
        return info;
    }

    public void UseStateLabel(int state)
    {
        string label = UIControlSupport.GetStateLabelToShow(this, state, spriteText != null);
        if (label != null)
            Text = label;
    }

    // ---- edit time ----

    public virtual void OnDrawGizmosSelected()
    {
        OnDrawGizmos();
    }

    public virtual void OnDrawGizmos()
    {
        if (Application.isPlaying)
            return;
        if (mirror == null)
        {
            mirror = new UIObjectControlMirror();
            mirror.Mirror(this);
        }
        mirror.Validate(this);
        if (mirror.DidChange(this))
            mirror.Mirror(this);
    }
}

// The edit-time snapshot of an object control: its label and the label's depth.
public class UIObjectControlMirror
{
    public string text;
    public float textOffsetZ;

    public virtual void Validate(UIObjectControl control)
    {
    }

    public virtual bool DidChange(UIObjectControl control)
    {
        if (text != control.text)
        {
            control.Text = control.text;
            return true;
        }
        if (textOffsetZ == control.textOffsetZ)
            return false;
        if (control.spriteText != null)
            control.spriteText.offsetZ = control.textOffsetZ;
        return true;
    }

    public virtual void Mirror(UIObjectControl control)
    {
        text = control.text;
        textOffsetZ = control.textOffsetZ;
    }
}
