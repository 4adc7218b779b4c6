using System.Collections;
using OrvexEngine;

// Follow steps: called once per frame to move a property a little way toward
// a target that may change every frame. Each call is one critically damped
// step from rest; nothing is remembered between calls.
public partial class Tween
{
    static float FollowTime(Hashtable args)
    {
        object duration = args["duration"];
        return duration is float ? (float)duration * TweenDefaults.followFraction : TweenDefaults.followTime;
    }

    static float Damped(float current, float target, float time)
    {
        float velocity = 0f;
        return Mathf.SmoothDamp(current, target, ref velocity, time);
    }

    static float DampedAngle(float current, float target, float time)
    {
        float velocity = 0f;
        return Mathf.SmoothDampAngle(current, target, ref velocity, time);
    }

    static Vector3 Damped(Vector3 current, Vector3 target, float time)
    {
        return new Vector3(Damped(current.x, target.x, time), Damped(current.y, target.y, time),
                           Damped(current.z, target.z, time));
    }

    public static void StepMove(GameObject target, Vector3 position, float duration)
    {
        StepMove(target, Hash("position", position, "duration", duration));
    }

    public static void StepMove(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("StepMove", target, table);
        if (args == null)
            return;
        Transform transform = target.transform;
        Vector3 before = transform.position;
        float time = FollowTime(args);
        bool local = LocalFlag(args);
        Vector3 current = local ? transform.localPosition : transform.position;
        Vector3 next = Damped(current, ReadTarget(args, "position", current, s_WorldPosition), time);
        if (!Finite(next))
        {
            Debug.LogError("Tween.StepMove: the target is not a finite position; nothing moves");
            return;
        }
        object face = args["facealongpath"];
        if (face is bool && (bool)face)
            args["lookat"] = next;
        if (args.Contains("lookat"))
            LookStep(target, args);
        SetPosition(transform, local, next);
        // Physics sees the motion only as the body's own move.
        Rigidbody body = target.rigidbody;
        if (body != null && !body.isKinematic)
        {
            Vector3 moved = transform.position;
            transform.position = before;
            body.MovePosition(moved);
        }
    }

    public static void StepScale(GameObject target, Vector3 scale, float duration)
    {
        StepScale(target, Hash("scale", scale, "duration", duration));
    }

    public static void StepScale(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("StepScale", target, table);
        if (args == null)
            return;
        Transform transform = target.transform;
        Vector3 current = transform.localScale;
        Vector3 next = Damped(current, ReadTarget(args, "scale", current, s_LocalScale), FollowTime(args));
        if (!Finite(next))
        {
            Debug.LogError("Tween.StepScale: the target is not a finite scale; nothing changes");
            return;
        }
        transform.localScale = next;
    }

    public static void StepRotation(GameObject target, Vector3 rotation, float duration)
    {
        StepRotation(target, Hash("rotation", rotation, "duration", duration));
    }

    public static void StepRotation(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("StepRotation", target, table);
        if (args == null)
            return;
        Transform transform = target.transform;
        Quaternion before = transform.rotation;
        float time = FollowTime(args);
        bool local = LocalFlag(args);
        Vector3 current = local ? transform.localEulerAngles : transform.eulerAngles;
        Vector3 goal = ReadTarget(args, "rotation", current, s_WorldAngles);
        Vector3 next = new Vector3(DampedAngle(current.x, goal.x, time), DampedAngle(current.y, goal.y, time),
                                   DampedAngle(current.z, goal.z, time));
        if (!Finite(next))
        {
            Debug.LogError("Tween.StepRotation: the target is not a finite rotation; nothing turns");
            return;
        }
        if (local)
            transform.localEulerAngles = next;
        else
            transform.eulerAngles = next;
        // Physics sees the turn only as the body's own.
        Rigidbody body = target.rigidbody;
        if (body != null && !body.isKinematic)
        {
            Quaternion turned = transform.rotation;
            transform.rotation = before;
            body.MoveRotation(turned);
        }
    }

    public static void StepLook(GameObject target, Vector3 lookat, float duration)
    {
        StepLook(target, Hash("lookat", lookat, "duration", duration));
    }

    public static void StepLook(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("StepLook", target, table);
        if (args != null)
            LookStep(target, args);
    }

    // On a normalised table: a running tween calls it every frame with its own.
    static void LookStep(GameObject target, Hashtable args)
    {
        float time;
        object turnTime = args["turntime"];
        object duration = args["duration"];
        if (turnTime is float)
            time = (float)turnTime * TweenDefaults.followFraction;
        else if (duration is float)
            time = (float)duration * 0.15f * TweenDefaults.followFraction;
        else
            time = TweenDefaults.followTime;
        Transform transform = target.transform;
        Vector3 before = transform.eulerAngles;
        if (!args.Contains("lookat"))
        {
            Debug.LogError("Tween.StepLook: 'lookat' names no look target; nothing turns");
            return;
        }
        TurnToward(transform, args);
        Vector3 goal = transform.eulerAngles;
        Vector3 next = new Vector3(DampedAngle(before.x, goal.x, time), DampedAngle(before.y, goal.y, time),
                                   DampedAngle(before.z, goal.z, time));
        transform.eulerAngles = next;
        if (args.Contains("onlyaxis"))
            transform.eulerAngles = OnlyAxis(args, before, transform.eulerAngles);
    }

    static bool Finite(Vector3 v)
    {
        for (int c = 0; c < 3; ++c)
        {
            if (float.IsNaN(v[c]) || float.IsInfinity(v[c]))
                return false;
        }
        return true;
    }

    public static float StepFloat(float current, float target, float speed)
    {
        return current + (target - current) * speed * Time.deltaTime;
    }

    public static Vector2 StepVector2(Vector2 current, Vector2 target, float speed)
    {
        return current + (target - current) * speed * Time.deltaTime;
    }

    public static Vector3 StepVector3(Vector3 current, Vector3 target, float speed)
    {
        return current + (target - current) * speed * Time.deltaTime;
    }

    public static Rect StepRect(Rect current, Rect target, float speed)
    {
        return new Rect(StepFloat(current.x, target.x, speed), StepFloat(current.y, target.y, speed),
                        StepFloat(current.width, target.width, speed), StepFloat(current.height, target.height, speed));
    }
}
