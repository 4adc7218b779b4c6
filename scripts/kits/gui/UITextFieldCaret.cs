using OrvexEngine;

// The text field's text area (the sprite inset by the margins), the clipping
// that keeps the text and the caret inside it, the caret sprite at the
// insertion point, and the scrolling that keeps the insertion point in view:
// by whole lines on a multi-line field, by half the field on a single line.
// Positions are in the field's local space, y up.
public partial class UITextField
{
    // Eight characters, after the field's name.
    const string kCaretSuffix = " - caret";
    // Below this share of the field's size a point counts as on the edge:
    // the round trip through world space must not scroll by a whole line.
    const float kEdgeTolerance = 1e-4f;

    bool caretAnimated;

    // ---- the text area ----

    public void SetMargins(Vector2 m)
    {
        margins = m;
        Vector3 c = GetCenterPoint();
        float w = width, h = height;
        areaTopLeft = new Vector2(c.x - w * 0.5f + m.x, c.y + h * 0.5f - m.y);
        areaBottomRight = new Vector2(c.x + w * 0.5f - m.x, c.y - h * 0.5f + m.y);
        if (spriteText == null)
            return;
        float wrap = 0f;
        if (multiline)
        {
            switch ((int)spriteText.anchor % 3)
            {
            case 0: wrap = areaBottomRight.x - textOrigin.x; break;
            case 2: wrap = textOrigin.x - areaTopLeft.x; break;
            // A centred text may take the whole area, whichever way it grows.
            default: wrap = areaBottomRight.x - areaTopLeft.x; break;
            }
            if ((int)spriteText.anchor < 0 || (int)spriteText.anchor > 8)
                wrap = 0f;
            float scale = spriteText.transform.localScale.x;
            wrap = scale == 0f || float.IsNaN(wrap) ? 0f : Mathf.Max(0f, wrap / scale);
        }
        spriteText.widthLimitInPixels = false;
        if (spriteText.maxWidth != wrap)
        {
            spriteText.maxWidth = wrap;
            spriteText.Refresh();
        }
    }

    public Vector2 AreaTopLeft { get { return areaTopLeft; } }
    public Vector2 AreaBottomRight { get { return areaBottomRight; } }
    public Rect3D TextClipRect { get { return clipRect; } }

    // The area, cut by the field's own clipping when it is clipped, in world
    // space on the text and the caret.
    public void UpdateTextClipping()
    {
        if (spriteText == null)
            return;
        float left = areaTopLeft.x, top = areaTopLeft.y, right = areaBottomRight.x, bottom = areaBottomRight.y;
        if (clipped)
        {
            Rect r = localClipRect;
            float l = left, t = top, rt = right, b = bottom;
            left = Mathf.Clamp(r.x, l, rt);
            right = Mathf.Clamp(r.x + r.width, l, rt);
            top = Mathf.Clamp(r.y + r.height, b, t);
            bottom = Mathf.Clamp(r.y, b, t);
        }
        Rect area = new Rect(left, bottom, right - left, top - bottom);
        clipRect = Rect3D.Multiply(new Rect3D(area), transform.localToWorldMatrix);
        spriteText.ClippingRect = clipRect;
        if (caret != null)
            caret.ClippingRect = clipRect;
    }

    // The field's own clipping changes the text's, which stays inside the
    // area even when the field is unclipped.
    public override bool Clipped
    {
        get { return base.Clipped; }
        set
        {
            if (ignoreClipping)
                return;
            base.Clipped = value;
            UpdateTextClipping();
        }
    }

    public override Rect3D ClippingRect
    {
        get { return base.ClippingRect; }
        set
        {
            if (ignoreClipping)
                return;
            base.ClippingRect = value;
            UpdateTextClipping();
        }
    }

    public override void Unclip()
    {
        if (ignoreClipping)
            return;
        base.Unclip();
        UpdateTextClipping();
    }

    // ---- the caret ----

    LumoTransition Blink
    {
        get
        {
            LumoTransitionList list = GetTransitions(1);
            return list == null || list.list == null || list.list.Length == 0 ? null : list.list[0];
        }
    }

    AnimationDefinition CaretLook
    {
        get
        {
            if (stateAnimations == null || stateAnimations.Length < 2 || stateAnimations[1] == null)
                return null;
            AnimationDefinition look = stateAnimations[1];
            return look.frames != null && look.frames.Length > 0 ? look : null;
        }
    }

    // A child sprite, hidden until the field has the focus; it is made
    // inactive so that it wakes with its settings.
    public void CreateCaret()
    {
        GameObject go = new GameObject(name + kCaretSuffix);
        go.active = false;
        go.layer = gameObject.layer;
        Transform t = go.transform;
        t.parent = transform;
        t.localPosition = Vector3.zero;
        t.localRotation = Quaternion.identity;
        t.localScale = Vector3.one;
        SimpleAnimatedSprite sprite = (SimpleAnimatedSprite)go.AddComponent(typeof(SimpleAnimatedSprite));
        sprite.plane = plane;
        sprite.offset = caretOffset;
        sprite.anchor = (SpriteAnchor)caretAnchor;
        sprite.keepAcrossLevels = keepAcrossLevels;
        if (managed)
        {
            if (spriteManager != null)
            {
                sprite.managed = true;
                sprite.spriteManager = spriteManager;
                sprite.drawLayer = drawLayer + 1;
            }
            else
            {
                Debug.LogError("Text field \"" + name + "\" is drawn by a sprite manager but names none; " +
                               "its caret is drawn on its own");
            }
        }
        AnimationDefinition look = CaretLook;
        caretAnimated = look != null;
        if (caretAnimated)
            sprite.animationDefinitions = new AnimationDefinition[] { look };
        go.active = true;
        caret = sprite;
        if (!managed && renderer != null)
            caret.SetMaterial(renderer.sharedMaterial);
        caret.keepTexelDensity = keepTexelDensity;
        if (matchScreenPixels)
            caret.matchScreenPixels = true;
        else
            caret.SetSize(caretSize.x, caretSize.y);
        if (caretAnimated)
            caret.PlayAnim(0, 0);
        caret.renderCamera = renderCamera;
        caret.Hide(true);
        LumoTransition blink = Blink;
        if (blink != null)
            blink.MainSubject = go;
        PositionCaret(true);
        if (container != null)
            container.AddSubject(go);
        if (keepTexelDensity)
        {
            caret.Start();
            caret.SetSize(caretSize.x, caretSize.y);
        }
    }

    public void PositionCaret()
    {
        PositionCaret(true);
    }

    // The caret at the insertion point; with scroll, the text first moves
    // one step when the insertion point lies outside the area.
    public void PositionCaret(bool scroll)
    {
        if (spriteText == null)
            return;
        if (caret == null)
        {
            ScrollText(scroll);
            return;
        }
        Vector3 p = InsertionInField();
        if (scroll && ScrollStep(p))
        {
            PositionCaret(false);
            spriteText.ClippingRect = clipRect;
            return;
        }
        LumoTransition blink = Blink;
        if (blink != null)
            blink.Stop();
        caret.transform.localPosition = p;
        if (blink != null)
            blink.Start();
        if (caretAnimated)
            caret.PlayAnim(0, 0);
        caret.ClippingRect = clipRect;
    }

    // The same scrolling for a field without a caret.
    public void ScrollText(bool scroll)
    {
        if (spriteText == null || !scroll)
            return;
        if (ScrollStep(InsertionInField()))
            spriteText.ClippingRect = clipRect;
    }

    Vector3 InsertionInField()
    {
        Vector3 world = spriteText.GetCharacterPosition(spriteText.GetDisplayIndex(insertionPoint));
        return transform.InverseTransformPoint(world);
    }

    // One step at most; whether the text moved.
    bool ScrollStep(Vector3 p)
    {
        Transform label = spriteText.transform;
        float tolerance = kEdgeTolerance * (Mathf.Abs(width) + Mathf.Abs(height));
        if (multiline)
        {
            Vector3 top = p + Vector3.up * spriteText.BaseHeight() * label.localScale.y;
            Vector3 line = Vector3.up * spriteText.LineStep;
            if (areaTopLeft.y + tolerance < top.y)
                label.localPosition = label.localPosition - line;
            else if (p.y + tolerance < areaBottomRight.y)
                label.localPosition = label.localPosition + line;
            else
                return false;
            return true;
        }
        float c = GetCenterPoint().x;
        if (p.x + tolerance < areaTopLeft.x)
        {
            Vector3 moved = label.localPosition + new Vector3(Mathf.Abs(c - p.x), 0f, 0f);
            moved.x = Mathf.Min(moved.x, textOrigin.x);
            if (moved == label.localPosition)
                return false;
            label.localPosition = moved;
            return true;
        }
        if (areaBottomRight.x + tolerance < p.x)
        {
            label.localPosition = label.localPosition - new Vector3(Mathf.Abs(c - p.x), 0f, 0f);
            return true;
        }
        return false;
    }

    public void ShowCaret()
    {
        if (caret == null || hidden)
            return;
        UpdateTextClipping();
        caret.Hide(false);
        PositionCaret(true);
        if (caret.IsHidden)
            return;
        LumoTransition blink = Blink;
        if (blink != null)
            blink.Start();
        if (caretAnimated)
            caret.PlayAnim(0, 0);
    }

    public void HideCaret()
    {
        if (caret == null)
            return;
        LumoTransition blink = Blink;
        if (blink != null)
            blink.Stop();
        caret.Hide(true);
    }

    public void MoveCaretUp()
    {
        MoveCaretByLines(1f);
    }

    public void MoveCaretDown()
    {
        MoveCaretByLines(-1f);
    }

    void MoveCaretByLines(float lines)
    {
        if (spriteText == null)
            return;
        Transform label = spriteText.transform;
        Vector3 at = spriteText.GetCharacterPosition(spriteText.GetDisplayIndex(insertionPoint));
        Vector3 step = label.up * spriteText.LineStep * label.lossyScale.y;
        MoveInsertionTo(at + step * lines);
    }

    // The insertion point nearest a point of the world, as a press there
    // would put it.
    public void SetInsertionFromPoint(Vector3 worldPoint)
    {
        if (caret == null || spriteText == null)
            return;
        MoveInsertionTo(worldPoint);
    }

    void MoveInsertionTo(Vector3 worldPoint)
    {
        insertionPoint = spriteText.GetPlainIndex(spriteText.GetNearestCharacterIndex(worldPoint));
        if (UIManager.Exists())
            UIManager.Instance.CaretIndex = insertionPoint;
        PositionCaret(true);
    }

    // ---- the field's own look ----

    // The first frame of the field's look, when it has one.
    public override void InitUVs()
    {
        AnimationDefinition look = stateAnimations != null && stateAnimations.Length > 0 ? stateAnimations[0] : null;
        if (look == null || look.frames == null || look.frames.Length == 0 || look.frames[0] == null)
        {
            base.InitUVs();
            return;
        }
        sourceFrame = look.frames[0].ToStruct();
        uvRect = sourceFrame.uvs;
    }

    // ---- edit time ----

    protected override SpriteSettingsSnapshot NewSettingsSnapshot()
    {
        return new UITextFieldMirror();
    }

    public virtual void OnDrawGizmos()
    {
        EditorRefresh();
    }

    public virtual void OnDrawGizmosSelected()
    {
        OnDrawGizmos();
        UpdateTextClipping();
        Gizmos.color = new Color(1f, 0f, 0.5f, 1f);
        Gizmos.DrawLine(clipRect.TopLeft, clipRect.BottomLeft);
        Gizmos.DrawLine(clipRect.BottomLeft, clipRect.BottomRight);
        Gizmos.DrawLine(clipRect.BottomRight, clipRect.TopRight);
        Gizmos.DrawLine(clipRect.TopRight, clipRect.TopLeft);
    }
}

// The edit-time snapshot of a text field: the sprite control's, with the
// margins and the line mode.
public class UITextFieldMirror : UISpriteControlMirror
{
    public Vector2 margins;
    public bool multiline;

    public override void Capture(SpriteRoot sprite)
    {
        base.Capture(sprite);
        UITextField field = sprite as UITextField;
        if (field == null)
            return;
        margins = field.margins;
        multiline = field.multiline;
    }

    public override bool HasChanged(SpriteRoot sprite)
    {
        UITextField field = sprite as UITextField;
        if (field == null)
            return base.HasChanged(sprite);
        if (margins != field.margins || width != field.width || height != field.height)
        {
            field.SetMargins(field.margins);
            field.UpdateTextClipping();
            margins = field.margins;
        }
        if (multiline == field.multiline)
            return base.HasChanged(sprite);
        if (field.spriteText != null)
        {
            field.spriteText.multiline = field.multiline;
            field.spriteText.Refresh();
        }
        return true;
    }
}
