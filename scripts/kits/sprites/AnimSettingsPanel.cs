using OrvexEngine;

// The single-value editors of an editing front end; the record's panel
// depends on no editor library through them. Each shows a labelled editor
// and returns the value, edited or not, and sets GUI.changed on an edit.
public interface IParamFieldEditor
{
    System.Enum EnumField(string label, System.Enum value);
    Color ColorField(string label, Color value);
    Vector3 VectorField(string label, Vector3 value);
    float FloatField(string label, float value);
    string TextField(string label, string value);
    Object ObjectField(string label, Object value, System.Type type);
}

// The record's editing panel: timing, the loop options of endless runs,
// easing and mode for the tween kinds, then the kind's value fields; copy
// and apply buttons move a vector between the record and the subject. An
// edit marks the owning transition as edited, so that copies between a
// control's transitions leave it alone. Nothing in the running game draws it.
public partial class AnimSettings
{
    // Wide enough for the weight slider of the clip kind.
    const float kSliderWidth = 200f;
    const float kButtonSpace = 4f;

    static readonly GUIContent kRepeatDelay = new GUIContent("Repeat delay", "Wait the delay again before each pass");
    static readonly GUIContent kPingPong = new GUIContent("Ping-pong", "Run every second pass backwards");
    static readonly GUIContent kRestartOnLoop =
        new GUIContent("Restart on loop", "Start every pass of a By run from the first start");
    static readonly GUIContent kCopy = new GUIContent("Copy", "Take the subject's current value");
    static readonly GUIContent kApply = new GUIContent("Apply", "Give the subject this value");

    enum VectorTarget
    {
        EulerAngles,
        Scale,
        Position,
        ScreenOffset
    }

    public virtual void DrawPanel(LumoAnimation.ANIM_TYPE kind, GameObject subject, IParamFieldEditor editor,
                                  bool inline)
    {
        if (editor == null)
        {
            Debug.LogError("animation settings panel: no field editor to draw with");
            return;
        }
        bool wasChanged = GUI.changed;
        GUI.changed = false;
        delay = editor.FloatField("Delay", delay);
        duration = editor.FloatField("Duration", duration);
        bool tween = IsTweenKind(kind);
        if (duration < 0f)
        {
            repeatDelay = GUILayout.Toggle(repeatDelay, kRepeatDelay);
            if (tween)
                pingPong = GUILayout.Toggle(pingPong, kPingPong);
        }
        if (tween)
        {
            easing = (LumoAnimation.EASING_TYPE)editor.EnumField("Easing", easing);
            mode = (LumoAnimation.ANIM_MODE)editor.EnumField("Mode", mode);
            if (duration < 0f)
                restartOnLoop = GUILayout.Toggle(restartOnLoop, kRestartOnLoop);
        }
        DrawValues(kind, subject, editor, inline);
        if (GUI.changed && owner != null)
            owner.edited = true;
        GUI.changed = wasChanged || GUI.changed;
    }

    // The kinds with an easing curve and a value mode.
    static bool IsTweenKind(LumoAnimation.ANIM_TYPE kind)
    {
        switch (kind)
        {
        case LumoAnimation.ANIM_TYPE.LocalPosition:
        case LumoAnimation.ANIM_TYPE.LocalScale:
        case LumoAnimation.ANIM_TYPE.Rotation:
        case LumoAnimation.ANIM_TYPE.AudioVolume:
        case LumoAnimation.ANIM_TYPE.AudioPitch:
        case LumoAnimation.ANIM_TYPE.ScreenPosition:
        case LumoAnimation.ANIM_TYPE.LocalEulerAngles:
            return true;
        default:
            return LumoAnimation.IsColourKind(kind);
        }
    }

    void DrawValues(LumoAnimation.ANIM_TYPE kind, GameObject subject, IParamFieldEditor editor, bool inline)
    {
        bool both = mode == LumoAnimation.ANIM_MODE.FromTo;
        if (LumoAnimation.IsColourKind(kind))
        {
            color1 = editor.ColorField(both ? "From colour" : "Colour", color1);
            if (both)
                color2 = editor.ColorField("To colour", color2);
            return;
        }
        switch (kind)
        {
        case LumoAnimation.ANIM_TYPE.Rotation:
        case LumoAnimation.ANIM_TYPE.LocalEulerAngles:
            DrawVectors(VectorTarget.EulerAngles, subject, editor, inline, both);
            break;
        case LumoAnimation.ANIM_TYPE.LocalScale:
            DrawVectors(VectorTarget.Scale, subject, editor, inline, both);
            break;
        case LumoAnimation.ANIM_TYPE.LocalPosition:
            DrawVectors(VectorTarget.Position, subject, editor, inline, both);
            break;
        case LumoAnimation.ANIM_TYPE.ScreenPosition:
            if (subject != null && subject.GetComponent(typeof(ScreenPositioner)) == null)
            {
                Debug.LogError("screen position animation: " + subject.name + " has no ScreenPositioner");
                break;
            }
            DrawVectors(VectorTarget.ScreenOffset, subject, editor, inline, both);
            break;
        case LumoAnimation.ANIM_TYPE.PunchPosition:
        case LumoAnimation.ANIM_TYPE.JitterPosition:
        case LumoAnimation.ANIM_TYPE.PunchScale:
        case LumoAnimation.ANIM_TYPE.PunchRotation:
            vector1 = editor.VectorField("Magnitude", vector1);
            break;
        case LumoAnimation.ANIM_TYPE.OscillatePosition:
        case LumoAnimation.ANIM_TYPE.OscillateRotation:
            vector1 = editor.VectorField("Magnitude", vector1);
            float1 = editor.FloatField("Oscillations", float1);
            break;
        case LumoAnimation.ANIM_TYPE.ShakePosition:
        case LumoAnimation.ANIM_TYPE.ShakeRotation:
            vector1 = editor.VectorField("Magnitude", vector1);
            vector2 = editor.VectorField("Oscillations", vector2);
            break;
        case LumoAnimation.ANIM_TYPE.Clip:
            clipName = editor.TextField("Clip", clipName);
            if (!inline)
                GUILayout.BeginHorizontal();
            float1 = editor.FloatField("Weight", float1);
            if (!inline)
            {
                float1 = GUILayout.HorizontalSlider(float1, 0f, 1f, GUILayout.Width(kSliderWidth));
                GUILayout.EndHorizontal();
            }
            break;
        case LumoAnimation.ANIM_TYPE.AudioVolume:
        case LumoAnimation.ANIM_TYPE.AudioPitch:
            float1 = editor.FloatField(both ? "From" : "Value", float1);
            if (both)
                float2 = editor.FloatField("To", float2);
            break;
        }
    }

    void DrawVectors(VectorTarget target, GameObject subject, IParamFieldEditor editor, bool inline, bool both)
    {
        vector1 = DrawVector(both ? "From" : "Value", vector1, target, subject, editor, inline);
        if (both)
            vector2 = DrawVector("To", vector2, target, subject, editor, inline);
    }

    Vector3 DrawVector(string label, Vector3 value, VectorTarget target, GameObject subject, IParamFieldEditor editor,
                       bool inline)
    {
        if (!inline)
            GUILayout.BeginHorizontal();
        value = editor.VectorField(label, value);
        if (!inline)
            GUILayout.Space(kButtonSpace);
        if (GUILayout.Button(kCopy) && subject != null)
        {
            value = Read(target, subject);
            GUI.changed = true;
        }
        if (GUILayout.Button(kApply) && subject != null)
            Write(target, subject, value);
        if (!inline)
            GUILayout.EndHorizontal();
        return value;
    }

    static Vector3 Read(VectorTarget target, GameObject subject)
    {
        Transform t = subject.transform;
        switch (target)
        {
        case VectorTarget.EulerAngles: return t.localEulerAngles;
        case VectorTarget.Scale: return t.localScale;
        case VectorTarget.ScreenOffset:
            return ((ScreenPositioner)subject.GetComponent(typeof(ScreenPositioner))).screenOffset;
        default: return t.localPosition;
        }
    }

    static void Write(VectorTarget target, GameObject subject, Vector3 value)
    {
        Transform t = subject.transform;
        switch (target)
        {
        case VectorTarget.EulerAngles: t.localEulerAngles = value; break;
        case VectorTarget.Scale: t.localScale = value; break;
        case VectorTarget.ScreenOffset:
            ScreenPositioner placement = (ScreenPositioner)subject.GetComponent(typeof(ScreenPositioner));
            placement.screenOffset = value;
            placement.ApplyPosition();
            break;
        default: t.localPosition = value; break;
        }
    }
}
