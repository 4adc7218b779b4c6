using OrvexEngine;

// Colours of sprites, bitmap texts and materials. The alpha kinds change
// the alpha alone and keep the red, green and blue of their start for the
// whole run, whatever else colours the subject meanwhile.
public abstract class LumoColorAnimation<TSubject, TSelf> : LumoSubjectAnimation<Color, TSubject, TSelf>
    where TSubject : Object where TSelf : LumoColorAnimation<TSubject, TSelf>, new()
{
    readonly bool alphaOnly;

    protected LumoColorAnimation(ANIM_TYPE kind, bool alphaOnly)
    {
        type = kind;
        this.alphaOnly = alphaOnly;
    }

    // Through the engine's test, which a destroyed subject fails.
    protected override bool HasTarget { get { return (Object)subject != null; } }

    protected override Color Sum(Color a, Color b)
    {
        return a + b;
    }

    protected override Color Difference(Color a, Color b)
    {
        if (alphaOnly)
            return new Color(0f, 0f, 0f, a.a - b.a);
        return new Color(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a);
    }

    protected override Color OffsetFor(Color from, Color value)
    {
        return alphaOnly ? new Color(0f, 0f, 0f, value.a) : value;
    }

    protected override Color Evaluate()
    {
        if (alphaOnly)
        {
            Color c = current;
            c.a = interpolator(elapsed, start.a, delta.a, passDuration);
            return c;
        }
        return new Color(interpolator(elapsed, start.r, delta.r, passDuration),
                         interpolator(elapsed, start.g, delta.g, passDuration),
                         interpolator(elapsed, start.b, delta.b, passDuration),
                         interpolator(elapsed, start.a, delta.a, passDuration));
    }

    public override void OnDelayElapsed()
    {
        base.OnDelayElapsed();
        if (alphaOnly)
            current = start;
    }

    // An alpha kind's start is the subject's colour with the given alpha.
    protected override Color StartOf(Color given)
    {
        if (!alphaOnly)
            return given;
        Color c = ReadValue();
        c.a = given.a;
        return c;
    }

    protected override Color FirstOf(AnimSettings settings)
    {
        return settings.color1;
    }

    protected override Color SecondOf(AnimSettings settings)
    {
        return settings.color2;
    }
}

// A sprite's colour goes through SetColor, which pushes it to the mesh.
public abstract class LumoSpriteColorBase<TSelf> : LumoColorAnimation<SpriteRoot, TSelf>
    where TSelf : LumoSpriteColorBase<TSelf>, new()
{
    protected LumoSpriteColorBase(ANIM_TYPE kind, bool alphaOnly) : base(kind, alphaOnly)
    {
    }

    protected override SpriteRoot FindSubject(GameObject holder)
    {
        return holder.GetComponent(typeof(SpriteRoot)) as SpriteRoot;
    }

    protected override Color ReadValue()
    {
        return subject.color;
    }

    protected override void WriteValue(Color value)
    {
        subject.SetColor(value);
    }

    public void Restart()
    {
        RestartRun();
    }
}

public class SpriteColorAnimation : LumoSpriteColorBase<SpriteColorAnimation>
{
    public SpriteColorAnimation() : base(ANIM_TYPE.SpriteColor, false)
    {
    }
}

public class SpriteAlphaAnimation : LumoSpriteColorBase<SpriteAlphaAnimation>
{
    public SpriteAlphaAnimation() : base(ANIM_TYPE.SpriteAlpha, true)
    {
    }
}

// A text's colour goes through SetColor, which rebuilds its mesh.
public abstract class LumoTextColorBase<TSelf> : LumoColorAnimation<SpriteText, TSelf>
    where TSelf : LumoTextColorBase<TSelf>, new()
{
    protected LumoTextColorBase(ANIM_TYPE kind, bool alphaOnly) : base(kind, alphaOnly)
    {
    }

    protected override SpriteText FindSubject(GameObject holder)
    {
        return holder.GetComponent(typeof(SpriteText)) as SpriteText;
    }

    protected override Color ReadValue()
    {
        return subject.color;
    }

    protected override void WriteValue(Color value)
    {
        subject.SetColor(value);
    }
}

public class TextColorAnimation : LumoTextColorBase<TextColorAnimation>
{
    public TextColorAnimation() : base(ANIM_TYPE.TextColor, false)
    {
    }
}

public class TextAlphaAnimation : LumoTextColorBase<TextAlphaAnimation>
{
    public TextAlphaAnimation() : base(ANIM_TYPE.TextAlpha, true)
    {
    }
}

// The renderer's own material instance of a transition's game object.
public class MaterialColorAnimation : LumoColorAnimation<Material, MaterialColorAnimation>
{
    public MaterialColorAnimation() : base(ANIM_TYPE.MaterialColor, false)
    {
    }

    protected override Material FindSubject(GameObject holder)
    {
        Renderer r = holder.renderer;
        return r != null ? r.material : null;
    }

    protected override Color ReadValue()
    {
        return subject.color;
    }

    protected override void WriteValue(Color value)
    {
        subject.color = value;
    }

    public void Restart()
    {
        RestartRun();
    }
}
