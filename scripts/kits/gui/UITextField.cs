using OrvexEngine;

public delegate void FocusHandler(UITextField field);
public delegate string ValidationHandler(UITextField field, string text, ref int insertion);

// A single-line or multi-line text entry on a sprite background. The field
// never talks to the on-screen keyboard: the UI manager owns the keyboard and
// the focus and hands every change of the keyboard's text to ApplyText; the
// field validates and limits it, keeps the insertion point, plays its key
// sounds and calls its handlers. The caret, the text area and the scrolling
// are in UITextFieldCaret.cs.
//
// Nothing here logs the text: it may be a password.
public partial class UITextField : UISpriteControl, IKeyFocusable
{
    // Fixed names of the build.
    const string kFieldLookName = "Field surface";
    const string kCaretLookName = "Caret";
    const string kBlinkName = "Caret blink";
    const string kStartText = "X";

    public AnimationDefinition[] stateAnimations = new AnimationDefinition[]
    {
        new AnimationDefinition(kFieldLookName), new AnimationDefinition(kCaretLookName),
    };
    public LumoTransitionList[] transitions = new LumoTransitionList[]
    {
        null, new LumoTransitionList(new LumoTransition[] { new LumoTransition(kBlinkName) }),
    };
    public string maskCharacter = "*";
    public MonoBehaviour invokeTarget;
    public string invokeMethod = "";
    protected CommitHandler commitHandler;
    protected ValidationHandler validationHandler;
    public AudioSource typingSound;
    public AudioSource limitSound;
    public SimpleAnimatedSprite caret;
    protected FocusHandler focusHandler;
    public Vector2 margins;
    protected Rect3D clipRect;
    protected Vector2 areaTopLeft;
    protected Vector2 areaBottomRight;
    public int maxLength;
    public bool multiline;
    public bool password;
    public Vector2 caretSize;
    public int caretAnchor = (int)SpriteAnchor.LowerLeft;
    public Vector3 caretOffset = new Vector3(0f, 0f, -0.1f);
    public bool caretOnMobile;
    protected bool lengthLimitReached;
    public int keyboardType;
    public bool autoCorrect;
    public bool keyboardAlert;
    public bool hideKeyboardInput;
    public bool refuseFocus;
    public bool commitOnLostFocus;
    public POINTER_INFO.POINTER_ACTION focusAction = POINTER_INFO.POINTER_ACTION.DOWN;
    protected int insertionPoint;
    protected Vector3 savedPosition;
    protected Quaternion savedRotation;
    protected Vector3 savedLossyScale;
    protected bool hasFocus;
    protected Vector3 textOrigin;
    // Whether the text as it stands has been committed since the field took
    // the focus: the keyboard's finish commits, and the focus loss that comes
    // right after it must not commit the same text again.
    bool committed;

    public static UITextField Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UITextField Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UITextField)UIControlSupport.AddToNewObject(typeof(UITextField), name, position, rotation);
    }

    public override AnimationDefinition[] AnimationDefinitions
    {
        get { return stateAnimations; }
        set { stateAnimations = value; }
    }

    public AnimationDefinition[] StateAnimations
    {
        get { return stateAnimations; }
        set { stateAnimations = value; }
    }

    public override LumoTransitionList[] Transitions
    {
        get { return transitions; }
        set { transitions = value; }
    }

    public override LumoTransitionList GetTransitions(int index)
    {
        if (transitions == null || index < 0 || index >= transitions.Length)
            return null;
        return transitions[index];
    }

    public bool LengthLimitReached
    {
        get { return lengthLimitReached; }
    }

    public int InsertionPoint
    {
        get { return insertionPoint; }
    }

    public bool HasFocus
    {
        get { return hasFocus; }
    }

    // ---- life cycle ----

    public override void Awake()
    {
        base.Awake();
        textAnchor = (int)SpriteText.SpriteTextAnchor.UpperLeft;
        textAlignment = (int)SpriteText.SpriteTextAlignment.Left;
    }

    public override void Start()
    {
        if (started)
            return;
        base.Start();
        // The text object is made by the first text that is not empty; a
        // text given before it keeps, and the handlers hear nothing of it.
        if (spriteText == null)
        {
            ChangeHandler listeners = changeHandler;
            changeHandler = null;
            string given = text;
            if (string.IsNullOrEmpty(given))
            {
                Text = kStartText;
                Text = "";
            }
            else
            {
                Text = given;
            }
            changeHandler = listeners;
        }
        if (spriteText != null)
        {
            spriteText.password = password;
            spriteText.maskCharacter = maskCharacter;
            spriteText.multiline = multiline;
            textOrigin = spriteText.transform.localPosition;
            SetMargins(margins);
        }
        insertionPoint = text == null ? 0 : text.Length;
        if (Application.isPlaying)
        {
            AddCollider();
            if (caretOnMobile || Application.platform != RuntimePlatform.IPhonePlayer)
                CreateCaret();
        }
        SaveTransform();
        UpdateTextClipping();
        if (managed && hidden)
            Hide(true);
    }

    void SaveTransform()
    {
        Transform t = transform;
        savedPosition = t.position;
        savedRotation = t.rotation;
        savedLossyScale = t.lossyScale;
    }

    bool TransformMoved()
    {
        Transform t = transform;
        return t.position != savedPosition || t.rotation != savedRotation || t.lossyScale != savedLossyScale;
    }

    // ---- the text ----

    // Sets the whole text; the change handlers hear of it once.
    public override string Text
    {
        get { return base.Text; }
        set
        {
            bool hadLabel = spriteText != null;
            if (Application.isPlaying && !started)
                Start();
            bool atEnd = text == null || insertionPoint >= text.Length;
            base.Text = value;
            if (maxLength > 0)
                lengthLimitReached = value != null && value.Length > maxLength;
            if (!hadLabel && spriteText != null)
                SetUpLabel();
            if (TransformMoved())
            {
                SaveTransform();
                UpdateTextClipping();
            }
            if (atEnd)
                insertionPoint = text == null ? 0 : text.Length;
            PositionCaret(true);
            if (changeHandler != null)
                changeHandler(this);
        }
    }

    // A new label starts at the text area's top-left corner, keeps only the
    // characters its font has and shows markup as typed.
    void SetUpLabel()
    {
        Vector3 c = GetCenterPoint();
        spriteText.transform.localPosition =
            new Vector3(c.x - width * 0.5f + margins.x, c.y + height * 0.5f - margins.y, 0f);
        spriteText.dropMissingGlyphs = true;
        spriteText.colorTagsEnabled = false;
        spriteText.multiline = multiline;
        spriteText.password = password;
        spriteText.maskCharacter = maskCharacter;
        spriteText.Refresh();
        // The area is known from here on, so that the scrolling of this very
        // text measures against it.
        textOrigin = spriteText.transform.localPosition;
        SetMargins(margins);
    }

    public string CurrentText
    {
        get { return Text; }
    }

    // ---- IKeyFocusable ----

    public override bool TakesFocus
    {
        get
        {
            if (refuseFocus)
                return false;
            hasFocus = controlEnabled;
            return controlEnabled;
        }
    }

    public string BeginTextInput(ref KEYBOARD_INFO info)
    {
        info.insertion = insertionPoint;
        info.keyboardType = (TouchScreenKeyboardKind)keyboardType;
        info.autoCorrect = autoCorrect;
        info.multiline = multiline;
        info.secure = password;
        info.alert = keyboardAlert;
        info.hideInput = hideKeyboardInput;
        committed = false;
        ShowCaret();
        return Text ?? "";
    }

    // The manager hands over the whole new text and the insertion point it
    // computed; the field does not edit characters itself.
    public string ApplyText(string newText, ref int insertion)
    {
        newText = newText ?? "";
        // A line break ends the typing of a single-line field; it is never
        // kept, however many there are.
        bool ended = false;
        if (!multiline)
            ended = DropLineBreaks(ref newText, ref insertion);
        committed = false;
        if (validationHandler != null)
        {
            string validated = validationHandler(this, newText, ref insertion);
            if (validated == null)
            {
                Debug.LogError("Text field \"" + name + "\": a validation handler answered no text; the text is kept");
                insertion = insertionPoint;
                return EndTyping(ended);
            }
            newText = validated;
        }
        if (maxLength > 0 && newText.Length > maxLength)
        {
            ChangeHandler listeners = changeHandler;
            changeHandler = null;
            Text = newText.Substring(0, maxLength);
            changeHandler = listeners;
            insertionPoint = Mathf.Clamp(insertion, 0, Mathf.Min(maxLength, text == null ? 0 : text.Length));
            insertion = insertionPoint;
            lengthLimitReached = true;
            if (changeHandler != null)
                changeHandler(this);
            PlayOnce(limitSound);
        }
        else
        {
            Text = newText;
            // Within the text as stored: the font may have dropped
            // characters, a handler may have named any number.
            insertionPoint = Mathf.Clamp(insertion, 0, text == null ? 0 : text.Length);
            insertion = insertionPoint;
            PlayOnce(typingSound);
        }
        if (caret != null && caret.IsHidden && hasFocus && !hidden)
            caret.Hide(false);
        PositionCaret(true);
        return EndTyping(ended);
    }

    // A line break that ended the typing takes the focus away after the text
    // is applied, so that the one commit sees the text without it.
    string EndTyping(bool ended)
    {
        if (ended)
        {
            if (UIManager.Exists() && ReferenceEquals(UIManager.Instance.FocusControl, this))
                UIManager.Instance.SetFocus(null);
            else
                LoseFocus();
            if (!commitOnLostFocus)
                CommitText();
        }
        return Text ?? "";
    }

    // Removes every line feed and carriage return; the insertion point moves
    // back by those before it.
    static bool DropLineBreaks(ref string value, ref int insertion)
    {
        if (value.IndexOf('\n') < 0 && value.IndexOf('\r') < 0)
            return false;
        System.Text.StringBuilder kept = new System.Text.StringBuilder(value.Length);
        int before = 0;
        for (int i = 0; i < value.Length; ++i)
        {
            char c = value[i];
            if (c == '\n' || c == '\r')
            {
                if (i < insertion)
                    ++before;
                continue;
            }
            kept.Append(c);
        }
        value = kept.ToString();
        insertion = Mathf.Clamp(insertion - before, 0, value.Length);
        return true;
    }

    static void PlayOnce(AudioSource source)
    {
        if (source != null && source.clip != null)
            source.PlayOneShot(source.clip);
    }

    public void CommitText()
    {
        committed = true;
        if (invokeTarget != null && !string.IsNullOrEmpty(invokeMethod))
            invokeTarget.Invoke(invokeMethod, 0f);
        if (commitHandler != null)
            commitHandler(this);
    }

    public void LoseFocus()
    {
        if (commitOnLostFocus && !committed)
            CommitText();
        hasFocus = false;
        HideCaret();
    }

    public void SetCommitHandler(CommitHandler handler) { commitHandler = handler; }
    public void AddCommitHandler(CommitHandler handler) { commitHandler += handler; }
    public void RemoveCommitHandler(CommitHandler handler) { commitHandler -= handler; }
    public void SetFocusHandler(FocusHandler handler) { focusHandler = handler; }
    public void AddFocusHandler(FocusHandler handler) { focusHandler += handler; }
    public void RemoveFocusHandler(FocusHandler handler) { focusHandler -= handler; }
    public void SetValidationHandler(ValidationHandler handler) { validationHandler = handler; }
    public void AddValidationHandler(ValidationHandler handler) { validationHandler += handler; }
    public void RemoveValidationHandler(ValidationHandler handler) { validationHandler -= handler; }

    // ---- pointers ----

    // The focus itself is the manager's to give (it asks TakesFocus); the
    // focus handlers only hear of the press.
    public override void ReceivePointer(ref POINTER_INFO ptr)
    {
        if (destroyed)
            return;
        if (!controlEnabled || hidden)
        {
            base.ReceivePointer(ref ptr);
            return;
        }
        if (pointerHandler != null)
            pointerHandler(ref ptr);
        if (controlEnabled && !hidden && ptr.action == focusAction && focusHandler != null)
            focusHandler(this);
        base.ReceivePointer(ref ptr);
    }

    // ---- container, hiding, copying ----

    public override IUIContainer Container
    {
        get { return base.Container; }
        set
        {
            if (value != container && caret != null)
            {
                if (container != null)
                    container.RemoveChild(caret.gameObject);
                if (value != null)
                    value.AddChild(caret.gameObject);
            }
            base.Container = value;
        }
    }

    public override void Hide(bool hide)
    {
        base.Hide(hide);
        if (caret != null)
        {
            if (!hide && hasFocus)
                ShowCaret();
            else
                HideCaret();
        }
        if (!hide)
            UpdateTextClipping();
    }

    public override void Copy(SpriteRoot source, int flags)
    {
        base.Copy(source, flags);
        UITextField other = source as UITextField;
        if (other != null)
        {
            if ((flags & (int)UIControlCopyFlags.Settings) != 0)
            {
                maxLength = other.maxLength;
                multiline = other.multiline;
                password = other.password;
                maskCharacter = other.maskCharacter;
                refuseFocus = other.refuseFocus;
                focusAction = other.focusAction;
                margins = other.margins;
                keyboardType = other.keyboardType;
                autoCorrect = other.autoCorrect;
                keyboardAlert = other.keyboardAlert;
                hideKeyboardInput = other.hideKeyboardInput;
                typingSound = other.typingSound;
                limitSound = other.limitSound;
            }
            if ((flags & (int)UIControlCopyFlags.Invocation) != 0)
            {
                invokeTarget = other.invokeTarget;
                invokeMethod = other.invokeMethod;
            }
            if ((flags & (int)UIControlCopyFlags.Appearance) != 0)
            {
                if (caret != null && other.caret != null)
                    caret.Copy(other.caret);
                caretSize = other.caretSize;
                caretOffset = other.caretOffset;
                caretAnchor = other.caretAnchor;
                caretOnMobile = other.caretOnMobile;
            }
            if ((flags & (int)UIControlCopyFlags.State) != 0)
            {
                insertionPoint = other.insertionPoint;
                Text = other.Text;
            }
        }
        SetMargins(margins);
    }
}
