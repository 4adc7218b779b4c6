using OrvexEngine;

// The settings of a text as last built at edit time, to see what an edit
// changed.
public class SpriteTextSnapshot
{
    public string text;
    public TextAsset fontAsset;
    public Camera renderCamera;
    public float offsetZ;
    public float characterSize;
    public float characterSpacing;
    public float lineSpacing;
    public SpriteText.SpriteTextAnchor anchor;
    public SpriteText.SpriteTextAlignment alignment;
    public int tabSize;
    public Color color;
    public float maxWidth;
    public bool widthLimitInPixels;
    public bool matchScreenPixels;
    public bool startHidden;

    // A camera or sizing change only measures again, a visibility change
    // only hides or shows; both count as changes.
    public virtual bool HasChanged(SpriteText t)
    {
        if (text != t.text || fontAsset != t.fontAsset || offsetZ != t.offsetZ || characterSize != t.characterSize ||
            characterSpacing != t.characterSpacing || lineSpacing != t.lineSpacing || anchor != t.anchor ||
            alignment != t.alignment || tabSize != t.tabSize || color.r != t.color.r || color.g != t.color.g ||
            color.b != t.color.b || color.a != t.color.a || maxWidth != t.maxWidth ||
            widthLimitInPixels != t.widthLimitInPixels)
            return true;
        if (matchScreenPixels != t.matchScreenPixels || renderCamera != t.renderCamera)
        {
            t.SetCamera(t.renderCamera);
            return true;
        }
        if (startHidden != t.startHidden)
        {
            t.Hide(t.startHidden);
            return true;
        }
        return false;
    }

    public virtual bool Validate(SpriteText t)
    {
        return true;
    }

    public virtual void Capture(SpriteText t)
    {
        text = t.text;
        fontAsset = t.fontAsset;
        renderCamera = t.renderCamera;
        offsetZ = t.offsetZ;
        characterSize = t.characterSize;
        characterSpacing = t.characterSpacing;
        lineSpacing = t.lineSpacing;
        anchor = t.anchor;
        alignment = t.alignment;
        tabSize = t.tabSize;
        color = t.color;
        maxWidth = t.maxWidth;
        widthLimitInPixels = t.widthLimitInPixels;
        matchScreenPixels = t.matchScreenPixels;
        startHidden = t.startHidden;
    }
}
