using System.Collections;
using OrvexEngine;

// Builders of the transform kinds (move, scale, rotate, shake, punch): each
// reads the object as the tween begins to run, and the argument table.
public partial class Tween
{
    delegate Vector3 TransformReading(Transform transform);
    delegate float AxisRule(float current, float value);

    static readonly TransformReading s_WorldPosition = delegate(Transform t) { return t.position; };
    static readonly TransformReading s_WorldAngles = delegate(Transform t) { return t.eulerAngles; };
    static readonly TransformReading s_LocalScale = delegate(Transform t) { return t.localScale; };

    static readonly AxisRule s_Replace = delegate(float current, float value) { return value; };
    static readonly AxisRule s_Add = delegate(float current, float value) { return current + value; };
    static readonly AxisRule s_Multiply = delegate(float current, float value) { return current * value; };
    static readonly AxisRule s_AddTurns = delegate(float current, float value) { return current + value * 360f; };

    static readonly string[] s_Axes = { "x", "y", "z" };

    // Each of x, y and z the table holds as a number combines with that
    // component; another type is left out with a warning.
    static Vector3 ApplyAxes(Hashtable args, Vector3 current, AxisRule rule)
    {
        for (int i = 0; i < 3; ++i)
        {
            object value = args[s_Axes[i]];
            if (value == null)
                continue;
            if (value is float)
                current[i] = rule(current[i], (float)value);
            else
                Debug.LogWarning("Tween: '" + s_Axes[i] + "' must be a number, not " + value.GetType().Name + "; it is left out");
        }
        return current;
    }

    // The end named under the key: a live Transform's reading, a Vector3 as
    // given, another type keeps `end`; without the key, the axis keys
    // replace their components.
    static Vector3 ReadTarget(Hashtable args, string key, Vector3 end, TransformReading reading)
    {
        if (!args.Contains(key))
            return ApplyAxes(args, end, s_Replace);
        object value = args[key];
        Transform transform = value as Transform;
        if (transform != null)
            return reading(transform);
        if (value is Vector3)
            return (Vector3)value;
        return end;
    }

    // The amount under `amount` combined with each component, else the axis
    // keys; false (the tween gives up) when `amount` is no Vector3.
    bool ReadAmount(Vector3 start, AxisRule rule, out Vector3 end)
    {
        end = start;
        if (!args.Contains("amount"))
        {
            end = ApplyAxes(args, start, rule);
            return true;
        }
        if (!(args["amount"] is Vector3))
        {
            GiveUp("'amount' must be a Vector3, not " + args["amount"].GetType().Name);
            return false;
        }
        Vector3 amount = (Vector3)args["amount"];
        for (int i = 0; i < 3; ++i)
            end[i] = rule(start[i], amount[i]);
        return true;
    }

    bool FacesAlongPath()
    {
        object value = args["facealongpath"];
        return value is bool && (bool)value;
    }

    Vector3 Position
    {
        get { return useLocal ? cachedTransform.localPosition : cachedTransform.position; }
        set
        {
            if (useLocal)
                cachedTransform.localPosition = value;
            else
                cachedTransform.position = value;
        }
    }

    void BuildMoveToTargets()
    {
        Vector3 start = Position;
        Vector3 end = ReadTarget(args, "position", start, s_WorldPosition);
        vectors3 = new Vector3[] { start, end, start };
        if (FacesAlongPath())
            args["lookat"] = end;
        ApplyRate(Vector3.Distance(start, end));
    }

    // Moves by and adds alike: [3] is the position reached at the last step,
    // [4] the orientation at the start.
    void BuildMoveByTargets()
    {
        Vector3 start = cachedTransform.position;
        Vector3 end;
        if (!ReadAmount(start, s_Add, out end))
            return;
        vectors3 = new Vector3[] { start, end, start, start, cachedTransform.eulerAngles, Vector3.zero };
        if (FacesAlongPath())
            args["lookat"] = end;
        ApplyRate(Vector3.Distance(start, end));
    }

    void BuildScaleTargets(Vector3 end)
    {
        Vector3 start = cachedTransform.localScale;
        vectors3 = new Vector3[] { start, end, start };
        ApplyRate(Vector3.Distance(start, end));
    }

    void BuildScaleToTargets()
    {
        BuildScaleTargets(ReadTarget(args, "scale", cachedTransform.localScale, s_LocalScale));
    }

    void BuildScaleAmountTargets(AxisRule rule)
    {
        Vector3 end;
        if (ReadAmount(cachedTransform.localScale, rule, out end))
            BuildScaleTargets(end);
    }

    void BuildRotateToTargets()
    {
        Vector3 start = useLocal ? cachedTransform.localEulerAngles : cachedTransform.eulerAngles;
        Vector3 end = ReadTarget(args, "rotation", start, s_WorldAngles);
        for (int i = 0; i < 3; ++i)
            end[i] = AngleLerp(start[i], end[i], 1f);
        vectors3 = new Vector3[] { start, end, start };
        ApplyRate(Vector3.Distance(start, end));
    }

    // Add and by take no shorter way: an amount of 270 degrees turns 270.
    void BuildRotateAmountTargets(AxisRule rule)
    {
        Vector3 start = cachedTransform.eulerAngles;
        Vector3 end;
        if (!ReadAmount(start, rule, out end))
            return;
        vectors3 = new Vector3[] { start, end, start, start };
        ApplyRate(Vector3.Distance(start, end));
    }

    // Shake and punch: [0] the property's start, [1] the amount, [2] this
    // frame's offset. A shake keeps the start orientation in [3]; a punch
    // keeps the offset applied last frame in [3] and the orientation in [4].
    void BuildDisturbTargets(Vector3 start)
    {
        Vector3 amount;
        if (!ReadAmount(Vector3.zero, s_Replace, out amount))
            return;
        Vector3 angles = cachedTransform.eulerAngles;
        if (kind == "shake")
            vectors3 = new Vector3[] { start, amount, Vector3.zero, angles };
        else
            vectors3 = new Vector3[] { start, amount, Vector3.zero, Vector3.zero, angles };
    }
}
