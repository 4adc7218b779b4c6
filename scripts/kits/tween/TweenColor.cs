using System.Collections;
using OrvexEngine;

// Colour tweens, their entry points and the colour follow step. Every one of
// them drives the first colour holder the object has, looked for in one
// order: a GUI texture, a GUI text's material, a renderer's materials, a light.
public partial class Tween
{
    enum ColorHolder
    {
        None,
        GUITexture,
        GUIText,
        Renderer,
        Light
    }

    static ColorHolder FindColorHolder(GameObject target)
    {
        if (target.guiTexture != null)
            return ColorHolder.GUITexture;
        if (target.guiText != null)
            return ColorHolder.GUIText;
        if (target.renderer != null)
            return ColorHolder.Renderer;
        if (target.light != null)
            return ColorHolder.Light;
        return ColorHolder.None;
    }

    // The one colour the entry points and follow steps read: a renderer
    // gives its material's main colour.
    static Color ReadHolderColor(GameObject target, ColorHolder holder)
    {
        switch (holder)
        {
            case ColorHolder.GUITexture:
                return target.guiTexture.color;
            case ColorHolder.GUIText:
                return target.guiText.material.color;
            case ColorHolder.Renderer:
                return target.renderer.material.color;
            case ColorHolder.Light:
                return target.light.color;
            default:
                return new Color(0f, 0f, 0f, 0f);
        }
    }

    static void WriteHolderColor(GameObject target, ColorHolder holder, Color color)
    {
        switch (holder)
        {
            case ColorHolder.GUITexture:
                target.guiTexture.color = color;
                break;
            case ColorHolder.GUIText:
                target.guiText.material.color = color;
                break;
            case ColorHolder.Renderer:
                target.renderer.material.color = color;
                break;
            case ColorHolder.Light:
                target.light.color = color;
                break;
        }
    }

    // `color` replaces the whole colour, else each of r, g, b and a the
    // table holds replaces its channel.
    static Color ReadColorTarget(Hashtable args, Color current)
    {
        if (args["color"] is Color)
            return (Color)args["color"];
        return new Color(FloatOr(args, "r", current.r), FloatOr(args, "g", current.g), FloatOr(args, "b", current.b),
                         FloatOr(args, "a", current.a));
    }

    // The rows and their start colours come from the holder found as the
    // tween begins; a renderer has one row per material.
    void BuildColorTargets()
    {
        ColorHolder holder = FindColorHolder(gameObject);
        Color[] starts;
        if (holder == ColorHolder.Renderer)
        {
            Material[] materials = gameObject.renderer.materials;
            string property = colorProperty.ToString();
            starts = new Color[materials.Length];
            for (int i = 0; i < materials.Length; ++i)
                starts[i] = materials[i].GetColor(property);
        }
        else
        {
            starts = new Color[] { ReadHolderColor(gameObject, holder) };
        }
        colorRows = new Color[starts.Length, 3];
        for (int i = 0; i < starts.Length; ++i)
        {
            Color end = ReadColorTarget(args, starts[i]);
            if (args["amount"] is float)
                end.a = (float)args["amount"];
            else if (args["alpha"] is float)
                end.a = (float)args["alpha"];
            colorRows[i, 0] = starts[i];
            colorRows[i, 1] = end;
            colorRows[i, 2] = starts[i];
        }
    }

    void ApplyColor()
    {
        int rows = colorRows.GetLength(0);
        for (int i = 0; i < rows; ++i)
        {
            Color from = colorRows[i, 0];
            Color to = colorRows[i, 1];
            colorRows[i, 2] = new Color(curve(from.r, to.r, progress), curve(from.g, to.g, progress),
                                        curve(from.b, to.b, progress), curve(from.a, to.a, progress));
        }
        WriteColorRows(2);
        if (progress == 1f)
            WriteColorRows(1);
    }

    // The holder is looked for anew every frame. A renderer that lost
    // materials while the tween ran gets the rows it still has.
    void WriteColorRows(int column)
    {
        ColorHolder holder = FindColorHolder(gameObject);
        if (holder != ColorHolder.Renderer)
        {
            WriteHolderColor(gameObject, holder, colorRows[0, column]);
            return;
        }
        Material[] materials = gameObject.renderer.materials;
        string property = colorProperty.ToString();
        int count = Mathf.Min(materials.Length, colorRows.GetLength(0));
        for (int i = 0; i < count; ++i)
            materials[i].SetColor(property, colorRows[i, column]);
    }

    public static void ColorTo(GameObject target, Color color, float duration)
    {
        ColorTo(target, Hash("color", color, "duration", duration));
    }

    public static void ColorTo(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("ColorTo", target, table);
        if (args == null)
            return;
        ForEachChildCopy(target, args, ColorTo);
        LaunchLinear(target, args, "color", "to");
    }

    public static void ColorFrom(GameObject target, Color color, float duration)
    {
        ColorFrom(target, Hash("color", color, "duration", duration));
    }

    public static void ColorFrom(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("ColorFrom", target, table);
        if (args == null)
            return;
        ForEachChildCopy(target, args, ColorFrom);
        if (!args.Contains("easing"))
            args["easing"] = EaseKind.Linear;
        ColorHolder holder = FindColorHolder(target);
        Color current = ReadHolderColor(target, holder);
        Color origin = ReadColorTarget(args, current);
        if (args["amount"] is float)
        {
            origin.a = (float)args["amount"];
            args.Remove("amount");
        }
        else if (args["alpha"] is float)
        {
            origin.a = (float)args["alpha"];
            args.Remove("alpha");
        }
        WriteHolderColor(target, holder, origin);
        args["color"] = current;
        LaunchAs(target, args, "color", "to");
    }

    public static void FadeTo(GameObject target, float alpha, float duration)
    {
        FadeTo(target, Hash("alpha", alpha, "duration", duration));
    }

    public static void FadeTo(GameObject target, Hashtable table)
    {
        ColorTo(target, table);
    }

    public static void FadeFrom(GameObject target, float alpha, float duration)
    {
        FadeFrom(target, Hash("alpha", alpha, "duration", duration));
    }

    public static void FadeFrom(GameObject target, Hashtable table)
    {
        ColorFrom(target, table);
    }

    // Children take part unless `withchildren` is false.
    static bool WithChildren(Hashtable args)
    {
        object withChildren = args["withchildren"];
        return !(withChildren is bool) || (bool)withChildren;
    }

    delegate void TableEntry(GameObject target, Hashtable table);

    // Each direct child gets the same call with a marked shallow copy, so
    // grandchildren are reached through their parents and fire no callbacks.
    static void ForEachChildCopy(GameObject target, Hashtable args, TableEntry entry)
    {
        if (!WithChildren(args))
            return;
        foreach (Transform child in target.transform)
        {
            Hashtable copy = (Hashtable)args.Clone();
            copy["childcopy"] = true;
            entry(child.gameObject, copy);
        }
    }

    public static void StepColor(GameObject target, Color color, float duration)
    {
        StepColor(target, Hash("color", color, "duration", duration));
    }

    public static void StepColor(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("StepColor", target, table);
        if (args != null)
            ColorStep(target, args);
    }

    // On a normalised table; children step first.
    static void ColorStep(GameObject target, Hashtable args)
    {
        if (WithChildren(args))
        {
            foreach (Transform child in target.transform)
                ColorStep(child.gameObject, args);
        }
        ColorHolder holder = FindColorHolder(target);
        if (holder == ColorHolder.None)
            return;
        float time = FollowTime(args);
        Color current = ReadHolderColor(target, holder);
        Color goal = ReadColorTarget(args, current);
        Color next = new Color(Damped(current.r, goal.r, time), Damped(current.g, goal.g, time),
                               Damped(current.b, goal.b, time), Damped(current.a, goal.a, time));
        WriteHolderColor(target, holder, next);
    }

    public static void StepFade(GameObject target, float alpha, float duration)
    {
        StepFade(target, Hash("alpha", alpha, "duration", duration));
    }

    public static void StepFade(GameObject target, Hashtable table)
    {
        Hashtable args = EntryArgs("StepFade", target, table);
        if (args == null)
            return;
        args["a"] = args["alpha"];
        ColorStep(target, args);
    }
}
