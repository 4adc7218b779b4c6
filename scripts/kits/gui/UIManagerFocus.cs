using System.Text;
using OrvexEngine;

// The keyboard focus: one control at a time takes typed text. On the phone
// the on-screen keyboard is opened with the control's options and its text
// fed back every frame; in the editor the physical keyboard is read.
public partial class UIManager
{
    IUIObject focusControl;
    string focusText = "";
    int caretIndex;
    KEYBOARD_INFO keyboardInfo;
    TouchScreenKeyboard keyboard;
    readonly StringBuilder editBuffer = new StringBuilder();

    public IUIObject FocusControl
    {
        get
        {
            if (focusControl != null && !Alive(focusControl))
                focusControl = null;
            return focusControl;
        }
    }

    public int CaretIndex
    {
        get { return caretIndex; }
        set { caretIndex = value; }
    }

    public void SetFocus(IUIObject control)
    {
        IUIObject next = Alive(control) && control.TakesFocus ? control : null;
        if (next != null && !(next is IKeyFocusable))
        {
            Debug.LogError("UIManager: '" + next.name + "' takes the focus but cannot take typed text");
            next = null;
        }
        IKeyFocusable old = FocusControl as IKeyFocusable;
        if (old != null)
            old.LoseFocus();
        focusControl = next;
        if (next != null)
        {
            IKeyFocusable focusable = (IKeyFocusable)next;
            keyboardInfo = new KEYBOARD_INFO();
            focusText = focusable.BeginTextInput(ref keyboardInfo) ?? "";
            if (!Alive(next))
            {
                focusControl = null;
                CloseKeyboard();
                return;
            }
            if (!Application.isEditor)
            {
                TouchScreenKeyboard.hideInput = keyboardInfo.hideInput;
                // A password field must not show its text as the hint.
                string placeholder = keyboardInfo.secure ? "" : focusText;
                CloseKeyboard();
                keyboard = TouchScreenKeyboard.Open(focusText, keyboardInfo.keyboardType, keyboardInfo.autoCorrect,
                                                    keyboardInfo.multiline, keyboardInfo.secure, keyboardInfo.alert,
                                                    placeholder);
                keyboard.text = focusText;
            }
            caretIndex = keyboardInfo.insertion;
            editBuffer.Length = 0;
            editBuffer.Append(focusText);
        }
        else
        {
            CloseKeyboard();
        }
    }

    void CloseKeyboard()
    {
        if (keyboard == null)
            return;
        keyboard.active = false;
        keyboard = null;
    }

    public void KeyboardStep()
    {
        IKeyFocusable focusable = focusControl as IKeyFocusable;
        if (focusable == null)
            return;
        if (Application.isEditor)
        {
            EditorKeyboardStep(focusable);
            return;
        }
        if (keyboard == null)
            return;
        if (keyboard.done || !keyboard.active)
        {
            focusText = keyboard.text ?? "";
            focusText = focusable.ApplyText(focusText, ref caretIndex) ?? "";
            if (Alive(focusControl))
                focusable.CommitText();
            SetFocus(null);
            return;
        }
        string typed = keyboard.text ?? "";
        if (typed == focusText)
            return;
        caretIndex = FindInsertionPoint(focusText, typed);
        focusText = typed;
        focusText = focusable.ApplyText(focusText, ref caretIndex) ?? "";
        // The keyboard shows what the control kept; else a text it cut or
        // refused would differ again next frame and be applied every frame.
        if (keyboard != null && focusText != typed)
            keyboard.text = focusText;
    }

    // The caret after an edit, typing at one place: after the first changed
    // character, or where the text was cut when characters went.
    public static int FindInsertionPoint(string before, string after)
    {
        if (before == null || after == null)
            return 0;
        int shorter = Mathf.Min(before.Length, after.Length);
        for (int i = 0; i < shorter; ++i)
        {
            if (before[i] != after[i])
                return after.Length < before.Length ? i : i + 1;
        }
        return after.Length;
    }

    void EditorKeyboardStep(IKeyFocusable focusable)
    {
        string typed = Input.inputString;
        bool delete = Input.GetKeyDown(KeyCode.Delete);
        if (string.IsNullOrEmpty(typed) && !delete)
            return;
        focusText = focusable.CurrentText ?? "";
        caretIndex = Mathf.Clamp(caretIndex, 0, focusText.Length);
        editBuffer.Length = 0;
        editBuffer.Append(focusText);
        for (int i = 0; typed != null && i < typed.Length; ++i)
        {
            if (typed[i] == '\b')
            {
                if (caretIndex > 0)
                {
                    editBuffer.Remove(caretIndex - 1, 1);
                    --caretIndex;
                }
            }
            else
            {
                editBuffer.Insert(caretIndex, typed[i]);
                ++caretIndex;
            }
        }
        if (delete && caretIndex < editBuffer.Length)
            editBuffer.Remove(caretIndex, 1);
        focusText = focusable.ApplyText(editBuffer.ToString(), ref caretIndex) ?? "";
    }
}
