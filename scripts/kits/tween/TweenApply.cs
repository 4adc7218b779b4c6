using OrvexEngine;

// The per-frame apply steps of value and look tweens. At the end means a
// progress of exactly 1, which the complete step gives a forward pass.
public partial class Tween
{
    void ApplyFloat()
    {
        numbers[2] = curve(numbers[0], numbers[1], progress);
        args["onsteparg"] = progress == 1f ? numbers[1] : numbers[2];
    }

    void ApplyVector2()
    {
        vectors2[2] = new Vector2(curve(vectors2[0].x, vectors2[1].x, progress), curve(vectors2[0].y, vectors2[1].y, progress));
        args["onsteparg"] = progress == 1f ? vectors2[1] : vectors2[2];
    }

    void ApplyVector3()
    {
        vectors3[2] = Ease(vectors3[0], vectors3[1]);
        args["onsteparg"] = progress == 1f ? vectors3[1] : vectors3[2];
    }

    void ApplyColorValue()
    {
        Color from = colorRows[0, 0];
        Color to = colorRows[0, 1];
        colorRows[0, 2] = new Color(curve(from.r, to.r, progress), curve(from.g, to.g, progress),
                                    curve(from.b, to.b, progress), curve(from.a, to.a, progress));
        args["onsteparg"] = progress == 1f ? colorRows[0, 1] : colorRows[0, 2];
    }

    void ApplyRect()
    {
        Rect from = rectValues[0];
        Rect to = rectValues[1];
        rectValues[2] = new Rect(curve(from.x, to.x, progress), curve(from.y, to.y, progress),
                                 curve(from.width, to.width, progress), curve(from.height, to.height, progress));
        args["onsteparg"] = progress == 1f ? rectValues[1] : rectValues[2];
    }

    // The builder made each end angle the one nearest its start; the last
    // call of a pass already writes the curve's end, so there is no second write.
    void ApplyLook()
    {
        vectors3[2] = Ease(vectors3[0], vectors3[1]);
        if (useLocal)
            cachedTransform.localRotation = Quaternion.Euler(vectors3[2]);
        else
            cachedTransform.rotation = Quaternion.Euler(vectors3[2]);
    }

    Vector3 Ease(Vector3 from, Vector3 to)
    {
        return new Vector3(curve(from.x, to.x, progress), curve(from.y, to.y, progress), curve(from.z, to.z, progress));
    }
}
