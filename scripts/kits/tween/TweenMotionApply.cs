using OrvexEngine;

// The per-frame apply steps of the transform kinds. Relative kinds move and
// turn by the increment since their last step, so motion other code gives
// the object meanwhile adds to theirs.
public partial class Tween
{
    void ApplyMoveTo()
    {
        Vector3[] points = vectors3;
        Vector3 eased = Ease(points[0], points[1]);
        points[2] = eased;
        Position = progress == 1f ? points[1] : eased;
    }

    // While a look turn rotates the object, a move in its own space follows
    // the orientation it had at the start.
    void ApplyMoveBy()
    {
        bool looks = args.Contains("lookat");
        Vector3 angles = cachedTransform.eulerAngles;
        if (looks)
            cachedTransform.eulerAngles = vectors3[4];
        vectors3[2] = Ease(vectors3[0], vectors3[1]);
        cachedTransform.Translate(vectors3[2] - vectors3[3], relativeTo);
        vectors3[3] = vectors3[2];
        if (looks)
            cachedTransform.eulerAngles = angles;
    }

    void ApplyScale()
    {
        vectors3[2] = Ease(vectors3[0], vectors3[1]);
        cachedTransform.localScale = progress == 1f ? vectors3[1] : vectors3[2];
    }

    void ApplyRotateTo()
    {
        vectors3[2] = Ease(vectors3[0], vectors3[1]);
        Quaternion rotation = Quaternion.Euler(progress == 1f ? vectors3[1] : vectors3[2]);
        if (useLocal)
            cachedTransform.localRotation = rotation;
        else
            cachedTransform.rotation = rotation;
    }

    void ApplyRotateAdd()
    {
        vectors3[2] = Ease(vectors3[0], vectors3[1]);
        cachedTransform.Rotate(vectors3[2] - vectors3[3], relativeTo);
        vectors3[3] = vectors3[2];
    }

    // A range that shrinks linearly to nothing at the end; an axis without
    // amount stays still.
    Vector3 ShakeOffset()
    {
        float left = 1f - progress;
        Vector3 offset = Vector3.zero;
        for (int i = 0; i < 3; ++i)
        {
            float range = vectors3[1][i] * left;
            if (range != 0f)
                offset[i] = Random.Range(-range, range);
        }
        vectors3[2] = offset;
        return offset;
    }

    void ApplyShakePosition()
    {
        bool looks = args.Contains("lookat");
        Vector3 angles = cachedTransform.eulerAngles;
        if (looks)
            cachedTransform.eulerAngles = vectors3[3];
        cachedTransform.position = vectors3[0];
        cachedTransform.Translate(ShakeOffset(), relativeTo);
        if (looks)
            cachedTransform.eulerAngles = angles;
    }

    void ApplyShakeScale()
    {
        cachedTransform.localScale = vectors3[0] + ShakeOffset();
    }

    void ApplyShakeRotation()
    {
        cachedTransform.eulerAngles = vectors3[0];
        cachedTransform.Rotate(ShakeOffset(), relativeTo);
    }

    // The punch curve of each axis's amount, mirrored for a negative one.
    Vector3 PunchOffset()
    {
        for (int i = 0; i < 3; ++i)
        {
            float amount = vectors3[1][i];
            if (amount > 0f)
                vectors3[2][i] = PunchCurve(amount, progress);
            else if (amount < 0f)
                vectors3[2][i] = -PunchCurve(-amount, progress);
        }
        return vectors3[2];
    }

    void ApplyPunchPosition()
    {
        bool looks = args.Contains("lookat");
        Vector3 angles = cachedTransform.eulerAngles;
        if (looks)
            cachedTransform.eulerAngles = vectors3[4];
        cachedTransform.Translate(PunchOffset() - vectors3[3], relativeTo);
        vectors3[3] = vectors3[2];
        if (looks)
            cachedTransform.eulerAngles = angles;
    }

    void ApplyPunchRotation()
    {
        cachedTransform.Rotate(PunchOffset() - vectors3[3], relativeTo);
        vectors3[3] = vectors3[2];
    }

    void ApplyPunchScale()
    {
        cachedTransform.localScale = vectors3[0] + PunchOffset();
    }
}
