using OrvexEngine;

// The base of every control that is itself an animated sprite: a label drawn
// by a child text made on demand, layer sprites per state that share the
// control's clipping, cropping, hiding and container, a trigger box that the
// manager's rays hit, container membership, the pointer and change handlers,
// and drag and drop through a helper. The state machine belongs to the
// subclass; this base never changes the control's state. Its colliders,
// outer edges and copying are in UISpriteControlShape.cs.
public abstract partial class UISpriteControl : AnimatedSpriteBase, IUIDraggable, IUIControl, IUIObject
{
    // The label given as a state's text that keeps the text shown; the
    // multi-state controls' default per-state label.
    public const string KEEP_TEXT = "[~]";
    // The name of every control's text object.
    public const string TextObjectName = "ControlLabel";

    public string text;
    public SpriteText spriteText;
    protected object data;
    public SpriteRoot[][] layers;
    protected IUIContainer container;
    protected PointerHandler pointerHandler;
    protected ChangeHandler changeHandler;
    protected UIDragHelper dragHelper = new UIDragHelper();
    protected bool useManagerCamera;
    public float textOffsetZ = -0.1f;
    public bool includeTextInCollider = true;
    public int textAnchor = 4;
    public int textAlignment = 1;
    public bool detargetOnDisable;
    protected bool customCollider;
    protected Vector3 savedColliderSize;
    protected Vector2 topLeftEdge;
    protected Vector2 bottomRightEdge;
    public bool controlEnabled = true;
    public bool isDraggable;
    public LayerMask dropMask = -1;
    public float dragOffset = float.NaN;
    public int dragReturnEasing = -1;
    public float dragReturnDuration = -1f;
    // Kept for scripts; nothing in the kit reads it, and scenes do not store it.
    protected bool releaseOnDisable;

    // ---- life cycle ----

    public override void Awake()
    {
        base.Awake();
        if (dragHelper == null)
            dragHelper = new UIDragHelper(this);
        else
            dragHelper.Host = this;
        customCollider = collider != null;
        Init();
        AddSizeChangedHandler(OnSpriteResized);
    }

    public override void Init()
    {
        useManagerCamera = renderCamera == null;
        base.Init();
    }

    public override void Start()
    {
        base.Start();
        if (UIManager.Exists())
        {
            UIManager ui = UIManager.Instance;
            if (useManagerCamera && ui.cameras != null && ui.cameras.Length > 0 && ui.cameras[0] != null)
                SetCamera(ui.cameras[0].camera);
            UIControlSupport.TakeDragDefaults(ref dragOffset, ref dragReturnEasing, ref dragReturnDuration);
        }
        if (spriteText != null)
        {
            spriteText.SetPersistent(keepAcrossLevels);
            spriteText.OwnerControl = this;
        }
    }

    public override void OnEnable()
    {
        base.OnEnable();
        // A managed sprite's slot comes back shown.
        if (managed && meshHolder != null && hidden)
            meshHolder.Hide(true);
    }

    public override void OnDisable()
    {
        base.OnDisable();
        UIControlSupport.Disabled(this, detargetOnDisable);
    }

    public void OnSpriteResized(float width, float height, SpriteRoot sprite)
    {
        UpdateCollider();
    }

    // ---- camera, clipping, cropping, hiding: the text and layers follow ----

    public override void SetCamera(Camera c)
    {
        base.SetCamera(c);
        if (spriteText != null)
            spriteText.SetCamera(c);
        if (matchScreenPixels)
            UpdateCollider();
    }

    public override Camera RenderCamera
    {
        get { return base.RenderCamera; }
        set
        {
            base.RenderCamera = value;
            if (spriteText != null)
                spriteText.RenderCamera = value;
        }
    }

    public override bool Clipped
    {
        get { return base.Clipped; }
        set
        {
            if (ignoreClipping)
                return;
            base.Clipped = value;
            if (spriteText != null)
                spriteText.Clipped = value;
            OnLayers(LayerStep.Clip, 0f, value, new Rect3D());
            UpdateCollider();
        }
    }

    public override Rect3D ClippingRect
    {
        get { return base.ClippingRect; }
        set
        {
            if (ignoreClipping)
                return;
            base.ClippingRect = value;
            if (spriteText != null)
                spriteText.ClippingRect = value;
            OnLayers(LayerStep.ClipRect, 0f, false, value);
            UpdateCollider();
        }
    }

    public override void Unclip()
    {
        if (ignoreClipping)
            return;
        base.Unclip();
        if (spriteText != null)
            spriteText.Unclip();
        OnLayers(LayerStep.Unclip, 0f, false, new Rect3D());
        UpdateCollider();
    }

    // Crops reach the layers, not the text or the collider.
    public override void Uncrop()
    {
        base.Uncrop();
        OnLayers(LayerStep.Uncrop, 0f, false, new Rect3D());
    }

    public override void CropLeft(float keep)
    {
        base.CropLeft(keep);
        OnLayers(LayerStep.CropLeft, keep, false, new Rect3D());
    }

    public override void CropRight(float keep)
    {
        base.CropRight(keep);
        OnLayers(LayerStep.CropRight, keep, false, new Rect3D());
    }

    public override void CropTop(float keep)
    {
        base.CropTop(keep);
        OnLayers(LayerStep.CropTop, keep, false, new Rect3D());
    }

    public override void CropBottom(float keep)
    {
        base.CropBottom(keep);
        OnLayers(LayerStep.CropBottom, keep, false, new Rect3D());
    }

    // A hidden control keeps its box at zero size, so that no ray hits it,
    // and gets back the exact size it had when shown again.
    public override void Hide(bool hide)
    {
        if (!started)
            Start();
        BoxCollider box = collider as BoxCollider;
        if (!hidden && hide)
        {
            if (box != null && Application.isPlaying)
            {
                savedColliderSize = box.size;
                box.size = Vector3.zero;
            }
        }
        else if (hidden && !hide && box != null)
        {
            box.size = savedColliderSize;
        }
        base.Hide(hide);
        OnLayers(LayerStep.Hide, 0f, hide, new Rect3D());
        if (spriteText != null)
            spriteText.Hide(hide);
        if (!hide)
            UpdateCollider();
    }

    protected enum LayerStep
    {
        Clip,
        ClipRect,
        Unclip,
        Uncrop,
        CropLeft,
        CropRight,
        CropTop,
        CropBottom,
        Hide,
    }

    // One step on every layer of every state, skipping the states without.
    protected void OnLayers(LayerStep step, float keep, bool flag, Rect3D rect)
    {
        if (layers == null)
            return;
        for (int s = 0; s < layers.Length; ++s)
        {
            SpriteRoot[] state = layers[s];
            if (state == null)
                continue;
            for (int i = 0; i < state.Length; ++i)
            {
                SpriteRoot layer = state[i];
                if (layer == null)
                    continue;
                switch (step)
                {
                case LayerStep.Clip: layer.Clipped = flag; break;
                case LayerStep.ClipRect: layer.ClippingRect = rect; break;
                case LayerStep.Unclip: layer.Unclip(); break;
                case LayerStep.Uncrop: layer.Uncrop(); break;
                case LayerStep.CropLeft: layer.CropLeft(keep); break;
                case LayerStep.CropRight: layer.CropRight(keep); break;
                case LayerStep.CropTop: layer.CropTop(keep); break;
                case LayerStep.CropBottom: layer.CropBottom(keep); break;
                case LayerStep.Hide: layer.Hide(flag); break;
                }
            }
        }
    }

    // ---- edit time ----

    protected override SpriteSettingsSnapshot NewSettingsSnapshot()
    {
        return new UISpriteControlMirror();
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

    // The layers and the label move with the control; the control itself is
    // the container's to manage.
    public virtual IUIContainer Container
    {
        get { return container; }
        set
        {
            if (container != null)
                OnLayerObjects(container, false);
            if (value != null)
                OnLayerObjects(value, true);
            UIControlSupport.MoveLabelBetween(container, value, spriteText);
            container = value;
        }
    }

    void OnLayerObjects(IUIContainer holder, bool add)
    {
        if (layers == null)
            return;
        foreach (SpriteRoot[] state in layers)
        {
            if (state == null)
                continue;
            foreach (SpriteRoot layer in state)
            {
                if (layer == null)
                    continue;
                if (add)
                    holder.AddChild(layer.gameObject);
                else
                    holder.RemoveChild(layer.gameObject);
            }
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

    // What the subclass does not consume goes to the container.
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

    // The label is made with the first text that is not empty; what is kept
    // is what the text object stored.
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
                spriteText.SetPersistent(keepAcrossLevels);
                // Its Start sizes it for this camera (a camera given before
                // its Start would be ignored).
                spriteText.renderCamera = renderCamera;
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

    // Through the interface only: on the class itself a sprite control is
    // copied by the sprite overloads, which would otherwise be ambiguous.
    void IUIControl.Copy(IUIControl source)
    {
        UISpriteControl other = source as UISpriteControl;
        if (other != null)
            Copy((SpriteRoot)other);
    }

    void IUIControl.Copy(IUIControl source, int flags)
    {
        UISpriteControl other = source as UISpriteControl;
        if (other != null)
            Copy((SpriteRoot)other, flags);
    }

    public virtual bool DrawInspectorBeforeStates(int state, bool inInspector) { return false; }
    public virtual object DrawInspectorAfterStates(int state) { return null; }
    public virtual void DrawInspectorBeforeTransitions(int state, object picker) { }

    public virtual string[] GetStateNames()
    {
        AnimationDefinition[] states = AnimationDefinitions;
        if (states == null)
            return new string[0];
        string[] names = new string[states.Length];
        for (int i = 0; i < names.Length; ++i)
            names[i] = states[i] == null ? null : states[i].name;
        return names;
    }

    public virtual LumoTransitionList GetTransitions(int state) { return null; }
    public abstract LumoTransitionList[] Transitions { get; set; }
    public virtual string GetStateLabel(int state) { return null; }
    public virtual void SetStateLabel(int state, string label) { }

    public virtual UIControlStateInfo GetStateInfo(int state)
    {
        AnimationDefinition[] states = AnimationDefinitions;
        if (states == null || state < 0 || state >= states.Length)
        {
            Debug.LogError("Control \"" + name + "\" has no state " + state + " (it has " +
                           (states == null ? 0 : states.Length) + ")");
            return null;
        }
        UIControlStateInfo info = new UIControlStateInfo();
        info.stateAnimation = states[state];
        info.transitions = GetTransitions(state);
        info.label = GetStateLabel(state);
        return info;
    }

    // The label of a state the subclass enters.
    public void UseStateLabel(int state)
    {
        string label = UIControlSupport.GetStateLabelToShow(this, state, spriteText != null);
        if (label != null)
            Text = label;
    }

    public Vector2 TopLeftEdge { get { return topLeftEdge; } }
    public Vector2 BottomRightEdge { get { return bottomRightEdge; } }
}

// The edit-time snapshot of a sprite control: the sprite's settings, the
// label and its depth.
public class UISpriteControlMirror : SpriteSettingsSnapshot
{
    public string text;
    public float textOffsetZ;

    public override bool HasChanged(SpriteRoot sprite)
    {
        UISpriteControl control = ControlOf(sprite);
        if (control == null)
            return false;
        if (text != control.text)
        {
            control.Text = control.text;
            return true;
        }
        if (textOffsetZ != control.textOffsetZ)
        {
            if (control.spriteText != null)
                control.spriteText.offsetZ = control.textOffsetZ;
            return true;
        }
        return base.HasChanged(sprite);
    }

    public override void Capture(SpriteRoot sprite)
    {
        UISpriteControl control = ControlOf(sprite);
        if (control == null)
            return;
        base.Capture(sprite);
        text = control.text;
        textOffsetZ = control.textOffsetZ;
    }

    static UISpriteControl ControlOf(SpriteRoot sprite)
    {
        UISpriteControl control = sprite as UISpriteControl;
        if (control == null)
            Debug.LogError("A sprite control's snapshot was given \"" + (sprite == null ? "nothing" : sprite.name) +
                           "\", which is no sprite control");
        return control;
    }
}
