using System.Collections;
using OrvexEngine;

// The entry points game scripts start tweens with: per family a short form
// that builds a table from typed values and a table form that prepares the
// table and launches it. The From families change the object at once and
// tween it back; the others leave it until the tween runs.
public partial class Tween
{
    // The caller's table normalised, or none (one line) for no object or no table.
    static Hashtable EntryArgs(string family, GameObject target, Hashtable table)
    {
        if (target == null || table == null)
        {
            Debug.LogError("Tween." + family + ": " + (target == null ? "no target object" : "no argument table") +
                           "; nothing is launched");
            return null;
        }
        return NormalizeArgs(table);
    }

    static void LaunchAs(GameObject target, Hashtable args, string kind, string mode)
    {
        args["kind"] = kind;
        if (mode != null)
            args["mode"] = mode;
        Launch(target, args);
    }

    static void LaunchLinear(GameObject target, Hashtable args, string kind, string mode)
    {
        if (!args.Contains("easing"))
            args["easing"] = EaseKind.Linear;
        LaunchAs(target, args, kind, mode);
    }

    // A Transform under the trigger key is taken now, as plain vectors: the
    // tween goes to where it was, not to where it will be.
    static void TakeTransform(Hashtable args, string trigger, bool withScale)
    {
        Transform source = args[trigger] as Transform;
        if (source == null)
            return;
        args["position"] = source.position;
        args["rotation"] = source.eulerAngles;
        if (withScale)
            args["scale"] = source.localScale;
    }

    static bool LocalFlag(Hashtable args)
    {
        object value = args["uselocal"];
        return value is bool ? (bool)value : TweenDefaults.useLocal;
    }

    public static void MoveTo(GameObject target, Vector3 position, float duration)
    {
        MoveTo(target, Hash("position", position, "duration", duration));
    }

    public static void MoveTo(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("MoveTo", target, table);
        if (args == null)
            return;
        TakeTransform(args, "position", true);
        LaunchAs(target, args, "move", "to");
    }

    public static void MoveFrom(GameObject target, Vector3 position, float duration)
    {
        MoveFrom(target, Hash("position", position, "duration", duration));
    }

    public static void MoveFrom(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("MoveFrom", target, table);
        if (args == null)
            return;
        Transform transform = target.transform;
        bool local = LocalFlag(args);
        if (args.Contains("waypoints"))
        {
            Vector3[] points = PathPoints(args["waypoints"], "Tween.MoveFrom");
            if (points == null)
                return;
            Vector3[] path = points;
            if (points[points.Length - 1] != transform.position)
            {
                path = new Vector3[points.Length + 1];
                points.CopyTo(path, 0);
                path[points.Length] = local ? transform.localPosition : transform.position;
            }
            SetPosition(transform, local, path[0]);
            args["waypoints"] = path;
        }
        else
        {
            Vector3 start = local ? transform.localPosition : transform.position;
            SetPosition(transform, local, ReadTarget(args, "position", start, s_WorldPosition));
            args["position"] = start;
        }
        LaunchAs(target, args, "move", "to");
    }

    static void SetPosition(Transform transform, bool local, Vector3 position)
    {
        if (local)
            transform.localPosition = position;
        else
            transform.position = position;
    }

    public static void MoveAdd(GameObject target, Vector3 amount, float duration)
    {
        MoveAdd(target, Hash("amount", amount, "duration", duration));
    }

    public static void MoveAdd(GameObject target, Hashtable table)
    {
        LaunchPlain("MoveAdd", target, table, "move", "add");
    }

    public static void MoveBy(GameObject target, Vector3 amount, float duration)
    {
        MoveBy(target, Hash("amount", amount, "duration", duration));
    }

    public static void MoveBy(GameObject target, Hashtable table)
    {
        LaunchPlain("MoveBy", target, table, "move", "by");
    }

    // Launches a move by nothing that lasts no time, so that a first real
    // tween finds the component's code already loaded.
    public static void Prepare(GameObject target)
    {
        MoveBy(target, Vector3.zero, 0f);
    }

    public static void ScaleTo(GameObject target, Vector3 scale, float duration)
    {
        ScaleTo(target, Hash("scale", scale, "duration", duration));
    }

    public static void ScaleTo(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("ScaleTo", target, table);
        if (args == null)
            return;
        TakeTransform(args, "scale", true);
        LaunchAs(target, args, "scale", "to");
    }

    public static void ScaleFrom(GameObject target, Vector3 scale, float duration)
    {
        ScaleFrom(target, Hash("scale", scale, "duration", duration));
    }

    public static void ScaleFrom(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("ScaleFrom", target, table);
        if (args == null)
            return;
        Transform transform = target.transform;
        Vector3 start = transform.localScale;
        transform.localScale = ReadTarget(args, "scale", start, s_LocalScale);
        args["scale"] = start;
        LaunchAs(target, args, "scale", "to");
    }

    public static void ScaleAdd(GameObject target, Vector3 amount, float duration)
    {
        ScaleAdd(target, Hash("amount", amount, "duration", duration));
    }

    public static void ScaleAdd(GameObject target, Hashtable table)
    {
        LaunchPlain("ScaleAdd", target, table, "scale", "add");
    }

    public static void ScaleBy(GameObject target, Vector3 amount, float duration)
    {
        ScaleBy(target, Hash("amount", amount, "duration", duration));
    }

    public static void ScaleBy(GameObject target, Hashtable table)
    {
        LaunchPlain("ScaleBy", target, table, "scale", "by");
    }

    public static void RotateTo(GameObject target, Vector3 rotation, float duration)
    {
        RotateTo(target, Hash("rotation", rotation, "duration", duration));
    }

    public static void RotateTo(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("RotateTo", target, table);
        if (args == null)
            return;
        TakeTransform(args, "rotation", true);
        LaunchAs(target, args, "rotate", "to");
    }

    public static void RotateFrom(GameObject target, Vector3 rotation, float duration)
    {
        RotateFrom(target, Hash("rotation", rotation, "duration", duration));
    }

    public static void RotateFrom(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("RotateFrom", target, table);
        if (args == null)
            return;
        Transform transform = target.transform;
        bool local = LocalFlag(args);
        Vector3 start = local ? transform.localEulerAngles : transform.eulerAngles;
        Vector3 origin = ReadTarget(args, "rotation", start, s_WorldAngles);
        if (local)
            transform.localEulerAngles = origin;
        else
            transform.eulerAngles = origin;
        args["rotation"] = start;
        LaunchAs(target, args, "rotate", "to");
    }

    public static void RotateAdd(GameObject target, Vector3 amount, float duration)
    {
        RotateAdd(target, Hash("amount", amount, "duration", duration));
    }

    public static void RotateAdd(GameObject target, Hashtable table)
    {
        LaunchPlain("RotateAdd", target, table, "rotate", "add");
    }

    public static void RotateBy(GameObject target, Vector3 amount, float duration)
    {
        RotateBy(target, Hash("amount", amount, "duration", duration));
    }

    public static void RotateBy(GameObject target, Hashtable table)
    {
        LaunchPlain("RotateBy", target, table, "rotate", "by");
    }

    public static void ShakePosition(GameObject target, Vector3 amount, float duration)
    {
        ShakePosition(target, Hash("amount", amount, "duration", duration));
    }

    public static void ShakePosition(GameObject target, Hashtable table)
    {
        LaunchPlain("ShakePosition", target, table, "shake", "position");
    }

    public static void ShakeScale(GameObject target, Vector3 amount, float duration)
    {
        ShakeScale(target, Hash("amount", amount, "duration", duration));
    }

    public static void ShakeScale(GameObject target, Hashtable table)
    {
        LaunchPlain("ShakeScale", target, table, "shake", "scale");
    }

    public static void ShakeRotation(GameObject target, Vector3 amount, float duration)
    {
        ShakeRotation(target, Hash("amount", amount, "duration", duration));
    }

    public static void ShakeRotation(GameObject target, Hashtable table)
    {
        LaunchPlain("ShakeRotation", target, table, "shake", "rotation");
    }

    public static void PunchPosition(GameObject target, Vector3 amount, float duration)
    {
        PunchPosition(target, Hash("amount", amount, "duration", duration));
    }

    public static void PunchPosition(GameObject target, Hashtable table)
    {
        LaunchPunch("PunchPosition", target, table, "position");
    }

    public static void PunchRotation(GameObject target, Vector3 amount, float duration)
    {
        PunchRotation(target, Hash("amount", amount, "duration", duration));
    }

    public static void PunchRotation(GameObject target, Hashtable table)
    {
        LaunchPunch("PunchRotation", target, table, "rotation");
    }

    public static void PunchScale(GameObject target, Vector3 amount, float duration)
    {
        PunchScale(target, Hash("amount", amount, "duration", duration));
    }

    public static void PunchScale(GameObject target, Hashtable table)
    {
        LaunchPunch("PunchScale", target, table, "scale");
    }

    // The value 28 selects no easing curve: the punch steps use their own.
    const EaseKind kPunchEasing = (EaseKind)28;

    static void LaunchPunch(string family, GameObject target, Hashtable table, string mode)
    {
        Hashtable args = EntryArgs(family, target, table);
        if (args == null)
            return;
        args["easing"] = kPunchEasing;
        LaunchAs(target, args, "punch", mode);
    }

    static void LaunchPlain(string family, GameObject target, Hashtable table, string kind, string mode)
    {
        Hashtable args = EntryArgs(family, target, table);
        if (args != null)
            LaunchAs(target, args, kind, mode);
    }

    public static void LookTo(GameObject target, Vector3 lookat, float duration)
    {
        LookTo(target, Hash("lookat", lookat, "duration", duration));
    }

    // The look target itself stays a Transform; only the snapshot vectors are added.
    public static void LookTo(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("LookTo", target, table);
        if (args == null)
            return;
        TakeTransform(args, "lookat", false);
        LaunchAs(target, args, "look", "to");
    }

    public static void LookFrom(GameObject target, Vector3 lookat, float duration)
    {
        LookFrom(target, Hash("lookat", lookat, "duration", duration));
    }

    public static void LookFrom(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("LookFrom", target, table);
        if (args == null)
            return;
        if (!args.Contains("lookat"))
        {
            Debug.LogError("Tween.LookFrom: 'lookat' names no look target; nothing is launched");
            return;
        }
        Transform transform = target.transform;
        Vector3 start = transform.eulerAngles;
        TurnToward(transform, args);
        transform.eulerAngles = OnlyAxis(args, start, transform.eulerAngles);
        args["rotation"] = start;
        LaunchAs(target, args, "rotate", "to");
    }

    // Toward the Transform or point under `lookat`; another type turns nothing.
    static void TurnToward(Transform transform, Hashtable args)
    {
        Vector3 up = args["upvector"] is Vector3 ? (Vector3)args["upvector"] : TweenDefaults.upVector;
        object look = args["lookat"];
        Transform lookTransform = look as Transform;
        if (lookTransform != null)
            transform.LookAt(lookTransform, up);
        else if (look is Vector3)
            transform.LookAt((Vector3)look, up);
    }

    // With `onlyaxis` x, y or z only that euler component of the turn is kept.
    static Vector3 OnlyAxis(Hashtable args, Vector3 before, Vector3 turned)
    {
        string axis = args["onlyaxis"] as string;
        int keep = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -1;
        if (keep < 0)
            return turned;
        Vector3 limited = before;
        limited[keep] = turned[keep];
        return limited;
    }

    static readonly System.Type[] s_ValueTypes = { typeof(Vector2), typeof(Vector3), typeof(Rect), typeof(float), typeof(Color) };
    static readonly string[] s_ValueModes = { "vector2", "vector3", "rect", "float", "color" };

    public static void ValueTo(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("ValueTo", target, table);
        if (args == null)
            return;
        foreach (string key in new string[] { "onstep", "from", "to" })
        {
            if (!args.Contains(key))
            {
                Debug.LogError("Tween.ValueTo: '" + key + "' is missing; a value tween needs onstep, from and to");
                return;
            }
        }
        int index = System.Array.IndexOf(s_ValueTypes, args["from"].GetType());
        if (index < 0)
        {
            Debug.LogError("Tween.ValueTo: 'from' of type " + args["from"].GetType().Name +
                           " is not supported; nothing is launched");
            return;
        }
        args["kind"] = "value";
        args["mode"] = s_ValueModes[index];
        if (!args.Contains("easing"))
            args["easing"] = EaseKind.Linear;
        Launch(target, args);
    }
}
