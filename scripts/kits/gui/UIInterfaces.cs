using OrvexEngine;

public delegate void PointerHandler(ref POINTER_INFO ptr);
public delegate void ChangeHandler(IUIObject control);
public delegate void DragDropHandler(LumoDragDropParams parms);
public delegate void UIFollowPointerHandler(POINTER_INFO ptr);

// What every control of the kit answers to.
public interface IUIObject
{
    bool ControlEnabled { get; set; }
    bool ReleaseOnDisable { get; set; }
    // The control that is to receive a pointer resting on this one: itself,
    // another, or none.
    IUIObject ResolveInputTarget(ref POINTER_INFO ptr);
    IUIContainer Container { get; set; }
    GameObject gameObject { get; }
    Transform transform { get; }
    string ToString();
    string name { get; set; }
    bool ClaimContainer(IUIContainer container);
    bool TakesFocus { get; }
    void ProcessPointer(POINTER_INFO ptr);
    void SetPointerHandler(PointerHandler handler);
    void AddPointerHandler(PointerHandler handler);
    void RemovePointerHandler(PointerHandler handler);
    void SetChangeHandler(ChangeHandler handler);
    void AddChangeHandler(ChangeHandler handler);
    void RemoveChangeHandler(ChangeHandler handler);
}

// Drag and drop as the manager drives it.
public interface IUIDraggable
{
    object Data { get; set; }
    bool IsDraggable { get; set; }
    LayerMask DropMask { get; set; }
    bool IsDragging { get; set; }
    GameObject DropTarget { get; set; }
    bool DropHandled { get; set; }
    float DragOffset { get; set; }
    int DragReturnEasing { get; set; }
    float DragReturnDuration { get; set; }
    void FollowPointer(POINTER_INFO ptr);
    void AbortDrag();
    void ReceiveDragDrop(LumoDragDropParams parms);
    void AddDragDropHandler(DragDropHandler handler);
    void RemoveDragDropHandler(DragDropHandler handler);
    void SetDragDropHandler(DragDropHandler handler);
    void SetSecondaryDropHandler(DragDropHandler handler);
    void AddSecondaryDropHandler(DragDropHandler handler);
    void RemoveSecondaryDropHandler(DragDropHandler handler);
    DragDropHandler GetSecondaryDropHandler();
}

// What a control offers its scripts and editing tools beyond input: its
// label, its collider, copying, and the per-state names, labels and
// transitions that the subclass's state machine keeps.
public interface IUIControl
{
    string Text { get; set; }
    bool IncludeTextInCollider { get; set; }
    void UpdateCollider();
    void Copy(IUIControl source);
    void Copy(IUIControl source, int flags);
    bool DrawInspectorBeforeStates(int state, bool inInspector);
    object DrawInspectorAfterStates(int state);
    void DrawInspectorBeforeTransitions(int state, object picker);
    string[] GetStateNames();
    LumoTransitionList GetTransitions(int state);
    LumoTransitionList[] Transitions { get; set; }
    string GetStateLabel(int state);
    void SetStateLabel(int state, string label);
    UIControlStateInfo GetStateInfo(int state);
    object Data { get; set; }
}

// The editing tool through which a control's inspector chooses the script
// and the method the control calls by name: given the current ones, it
// answers the chosen script and may rewrite the method name.
public interface IInvokeTargetPicker
{
    MonoBehaviour PickInvokeTarget(MonoBehaviour target, ref string method);
}

// One state of a control as editing tools see it.
public class UIControlStateInfo
{
    // Free for subclasses; the bases leave it empty.
    public object context;
    public AnimationDefinition stateAnimation;
    public LumoTransitionList transitions;
    public string label;
}

// What a control's Copy takes from another control; each subclass tests
// the same bits for its own settings.
[System.Flags]
public enum UIControlCopyFlags
{
    Appearance = 0x01,
    Sound = 0x02,
    Text = 0x04,
    Data = 0x08,
    State = 0x10,
    Transitions = 0x20,
    Invocation = 0x40,
    Settings = 0x80,
    DragSettings = 0x100,
    All = 0xFFFF,
}

// Objects that hold controls; all four accept objects they do not know.
public interface IUIContainer
{
    void AddChild(GameObject go);
    void RemoveChild(GameObject go);
    void AddSubject(GameObject go);
    void RemoveSubject(GameObject go);
}

public delegate void CommitHandler(IKeyFocusable control);

// A control that takes typed text while it has the keyboard focus; it owns
// the text, the manager only carries it.
public interface IKeyFocusable
{
    void LoseFocus();
    string ApplyText(string text, ref int insertion);
    string BeginTextInput(ref KEYBOARD_INFO info);
    void CommitText();
    void SetCommitHandler(CommitHandler handler);
    string CurrentText { get; }
    void MoveCaretUp();
    void MoveCaretDown();
}

// The on-screen keyboard a focused control asks for.
public struct KEYBOARD_INFO
{
    public TouchScreenKeyboardKind keyboardType;
    public bool autoCorrect;
    public bool multiline;
    public bool secure;
    public bool alert;
    public bool hideInput;
    public int insertion;
}

public enum LumoDragDropEvent
{
    DRAG_STARTED = 0,
    DRAG_MOVED = 1,
    DROP_TARGET_ENTERED = 2,
    DROP_TARGET_LEFT = 3,
    DRAG_ABORTED = 4,
    DRAG_RETURNED = 5,
    DRAG_RELEASED = 6,
}

public struct LumoDragDropParams
{
    public LumoDragDropEvent eventKind;
    public IUIObject draggedObject;
    public POINTER_INFO pointer;

    public LumoDragDropParams(LumoDragDropEvent eventKind, IUIObject draggedObject, POINTER_INFO pointer)
    {
        this.eventKind = eventKind;
        this.draggedObject = draggedObject;
        this.pointer = pointer;
    }
}
