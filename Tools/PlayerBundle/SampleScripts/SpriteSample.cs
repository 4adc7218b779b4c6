using OrvexEngine;

// Level 2: fifty sprites batched into the one skinned mesh of a sprite
// manager, each turning with its transform; a badge sized in screen pixels
// and kept 10 pixels from the top-right corner by a screen placement; a
// sprite cropped to its left half; every two seconds a transition on the
// bottom row (three sprites fade from white to orange, the middle one grows
// by a quarter and is punched upwards); on the left edge a walk cycle
// through the four cells, batched with the rest, and above it a ping-pong
// sequence of two sprites whose ends are logged; on the right edge a sprite
// cross-fading from cell to cell on its own mesh; and bitmap text on the
// bundle's own font, a font pixel per screen pixel: a label that slides in
// from the left edge, a score counted every frame and a wrapped paragraph
// with a coloured word. The sprite camera sees a 480 x 320 view.
public class SpriteSample : MonoBehaviour
{
    private const int Count = 50;
    private const int Cell = 32;
    private const float TransitionEvery = 2f;
    private Transform[] turning;
    private ScreenPositioner badgePlacement;
    private bool reported;
    private LumoTransition rowPulse;
    private float pulsedAt = -TransitionEvery;
    private int pulsesCompleted;
    private SpriteText score;
    private int points;
    private SuperSprite pingPong;
    private int pingPongEnds;
    private bool replayPingPong;

    // The lower-left pixel of one of the texture's four cells, rows counted from the top.
    static Vector2 CellCorner(int cell)
    {
        return new Vector2((cell % 2) * Cell, (cell / 2) * Cell + Cell - 1);
    }

    // The same cell as a rectangle of the texture's UV space (y up).
    static Rect CellRect(int cell)
    {
        return new Rect((cell % 2) * 0.5f, (1 - cell / 2) * 0.5f, 0.5f, 0.5f);
    }

    static AnimationDefinition CellAnimation(string animName, float frameRate, int repeatCount, params int[] cells)
    {
        AnimationDefinition anim = new AnimationDefinition(animName);
        anim.frames = new SpriteFrameRecord[cells.Length];
        for (int i = 0; i < cells.Length; ++i)
        {
            anim.frames[i] = new SpriteFrameRecord();
            anim.frames[i].uvs = CellRect(cells[i]);
        }
        anim.frameRate = frameRate;
        anim.repeatCount = repeatCount;
        return anim;
    }

    // An inactive object at a screen point 12 units in front of the camera;
    // with a material, it gets its own mesh drawn with it.
    static GameObject NewObject(string objectName, Camera view, float x, float y, Material material)
    {
        GameObject go = new GameObject(objectName);
        go.active = false;
        go.transform.position = view.ScreenToWorldPoint(new Vector3(x, y, 12f));
        if (material != null)
        {
            go.AddComponent(typeof(MeshFilter));
            ((MeshRenderer)go.AddComponent(typeof(MeshRenderer))).sharedMaterial = material;
        }
        return go;
    }

    // An atlas sprite of the cells, woken as its object is activated, so
    // that it builds its animation from the definition.
    static AtlasSprite CellSprite(GameObject go, Camera view, AnimationDefinition anim)
    {
        AtlasSprite sprite = (AtlasSprite)go.AddComponent(typeof(AtlasSprite));
        sprite.animationDefinitions = new[] { anim };
        sprite.renderCamera = view;
        sprite.width = sprite.height = 0.9f;
        return sprite;
    }

    void Start()
    {
        Camera view = GameObject.Find("Sprite Camera").camera;
        view.rect = new Rect(0f, 0f, 480f / Screen.width, 320f / Screen.height);
        Material material = renderer.sharedMaterial;

        SpriteManager manager = (SpriteManager)gameObject.AddComponent(typeof(SpriteManager));
        turning = new Transform[Count];
        for (int i = 0; i < Count; ++i)
        {
            GameObject go = new GameObject("Sprite " + i);
            go.transform.position = new Vector3(-5.4f + 1.2f * (i % 10), -2.6f + 1.2f * (i / 10), 12f);
            PixelRectSprite sprite = (PixelRectSprite)go.AddComponent(typeof(PixelRectSprite));
            sprite.renderCamera = view;
            sprite.Managed = true;
            manager.AddSprite(sprite);
            sprite.Setup(0.9f, 0.9f, CellCorner(i % 4), new Vector2(Cell, Cell));
            turning[i] = go.transform;
        }

        GameObject badge = new GameObject("Badge");
        badgePlacement = (ScreenPositioner)badge.AddComponent(typeof(ScreenPositioner));
        badgePlacement.renderCamera = view;
        badgePlacement.screenOffset = new Vector3(-10f, -10f, 5f);
        badgePlacement.anchoring = new ScreenAnchoring(badgePlacement);
        badgePlacement.anchoring.horizontal = HorizontalScreenAnchor.Right;
        PixelRectSprite badgeSprite = (PixelRectSprite)badge.AddComponent(typeof(PixelRectSprite));
        badgeSprite.renderCamera = view;
        badgeSprite.anchor = SpriteAnchor.UpperRight;
        badgeSprite.matchScreenPixels = true;
        badgeSprite.Setup(1f, 1f, CellCorner(3), new Vector2(Cell, Cell), material);

        GameObject half = new GameObject("Half");
        half.transform.position = new Vector3(-3.5f, 3.4f, 12f);
        PixelRectSprite cropped = (PixelRectSprite)half.AddComponent(typeof(PixelRectSprite));
        cropped.renderCamera = view;
        cropped.Setup(4f, 1f, new Vector2(0f, Cell - 1), new Vector2(2 * Cell, Cell), material);
        cropped.CropRight(0.5f);
        Debug.Log("Sprite level: " + Count + " sprites in one manager, a placed badge and a cropped strip");

        rowPulse = RowPulse(turning[4].gameObject, turning[3].gameObject, turning[5].gameObject);
        AddWalker(view, manager);
        AddPingPong(view, material);
        AddFader(view);
        AddTexts(view);
    }

    // Managed, so batched with the fifty: the four cells in turn at 8 frames a second, for ever.
    void AddWalker(Camera view, SpriteManager manager)
    {
        GameObject go = NewObject("Walker", view, 36f, 160f, null);
        AtlasSprite walker = CellSprite(go, view, CellAnimation("walk", 8f, -1, 0, 1, 3, 2));
        walker.managed = true;
        walker.spriteManager = manager;
        go.active = true;
        walker.PlayAnim("walk");
    }

    // Two sprites played as one sequence, there and back: the first through
    // cells 0 and 1, the second through 2 and 3, then the second backwards
    // and the first; each end is logged, and the sequence plays again.
    void AddPingPong(Camera view, Material material)
    {
        SuperSpriteAnim there = new SuperSpriteAnim();
        there.name = "there and back";
        there.pingPong = true;
        there.elements = new[] { PingPongElement("Ping", view, material, 0, 1),
                                 PingPongElement("Pong", view, material, 2, 3) };
        pingPong = (SuperSprite)new GameObject("Ping-pong").AddComponent(typeof(SuperSprite));
        pingPong.animations = new[] { there };
        pingPong.SetFinishedHandler(s => {
            Debug.Log("Sprite level: the ping-pong sequence ended (" + (++pingPongEnds) + ")");
            replayPingPong = true;
        });
        pingPong.PlayAnim(0);
    }

    static SuperSpriteAnimElement PingPongElement(string objectName, Camera view, Material material, int first,
                                                  int second)
    {
        GameObject go = NewObject(objectName, view, 36f, 240f, material);
        AtlasSprite sprite = CellSprite(go, view, CellAnimation("step", 4f, 0, first, second));
        go.active = true;
        SuperSpriteAnimElement element = new SuperSpriteAnimElement();
        element.sprite = sprite;
        element.animName = "step";
        return element;
    }

    // On its own mesh with the cross-fading twin of the sprites' material:
    // the four cells of the grid in turn at 2 frames a second, each fading
    // into the next.
    void AddFader(Camera view)
    {
        GameObject go = NewObject("Fader", view, 444f, 160f, (Material)Resources.Load("SpriteCrossFadeMaterial"));
        GridFrameAnimation cells = new GridFrameAnimation();
        cells.gridStartPixel = CellCorner(0);
        cells.cellPixelSize = new Vector2(Cell, Cell);
        cells.columns = 2;
        cells.rows = 2;
        cells.cellCount = 4;
        FrameAnimationSequence fade = new FrameAnimationSequence();
        fade.name = "fade";
        fade.frameRate = 2f;
        fade.repeatCount = -1;
        fade.AddSegment(cells);
        GridAnimatedSprite fader = (GridAnimatedSprite)go.AddComponent(typeof(GridAnimatedSprite));
        fader.animations = new[] { fade };
        fader.renderCamera = view;
        fader.blendFrames = true;
        fader.width = fader.height = 0.9f;
        fader.rectCornerPixel = CellCorner(0);
        fader.rectPixelSize = new Vector2(Cell, Cell);
        go.active = true;
        fader.PlayAnim("fade");
    }

    LumoTransition RowPulse(GameObject main, GameObject left, GameObject right)
    {
        LumoTransition pulse = new LumoTransition("Row pulse");
        AnimSettings fade = pulse.AddElement(LumoAnimation.ANIM_TYPE.SpriteColor);
        fade.mode = LumoAnimation.ANIM_MODE.FromTo;
        fade.color1 = Color.white;
        fade.color2 = new Color(1f, 0.6f, 0.2f, 1f);
        fade.duration = 0.6f;
        fade.easing = LumoAnimation.EASING_TYPE.SinusoidalInOut;
        AnimSettings grow = pulse.AddElement(LumoAnimation.ANIM_TYPE.LocalScale);
        grow.mode = LumoAnimation.ANIM_MODE.By;
        grow.vector1 = new Vector3(1.25f, 1.25f, 1f);
        grow.duration = 0.5f;
        grow.easing = LumoAnimation.EASING_TYPE.BackOut;
        AnimSettings punch = pulse.AddElement(LumoAnimation.ANIM_TYPE.PunchPosition);
        punch.vector1 = new Vector3(0f, 0.5f, 0f);
        punch.duration = 0.8f;
        pulse.MainSubject = main;
        pulse.AddSubject(left);
        pulse.AddSubject(right);
        pulse.Completed += t => Debug.Log("Sprite level: row transition " + (++pulsesCompleted) + " completed");
        return pulse;
    }

    // Texts on the bundle's own bitmap font, a font pixel per screen pixel:
    // the label, placed 8 pixels below the top and starting beyond the left
    // edge, slides in; the score sits in the bottom-left corner; the
    // paragraph wraps at 150 pixels in the bottom-right and shows one word
    // in its own colour (the font holds the tag's hex digits).
    void AddTexts(Camera view)
    {
        SpriteText label = AddText("Label", view, new Vector3(-200f, -8f, 5f), VerticalScreenAnchor.Top);
        label.Text = "SPRITES";
        ScreenPositioner placement = (ScreenPositioner)label.GetComponent(typeof(ScreenPositioner));
        ScreenPositionAnimation.Do(label.gameObject, LumoAnimation.ANIM_MODE.To, new Vector3(20f, -8f, 5f),
                                   LumoAnimation.GetInterpolator(LumoAnimation.EASING_TYPE.CubicOut), 1f, 0.25f, null,
                                   a => Debug.Log("Sprite level: the label slid in to (" +
                                                  Mathf.Round(placement.screenOffset.x) + ", " +
                                                  Mathf.Round(placement.screenOffset.y) + ")"));
        score = AddText("Score", view, new Vector3(10f, 24f, 5f), VerticalScreenAnchor.Bottom);
        SpriteText paragraph = AddText("Paragraph", view, new Vector3(270f, 62f, 5f), VerticalScreenAnchor.Bottom);
        paragraph.maxWidth = 200f;
        paragraph.widthLimitInPixels = true;
        paragraph.Text = "TEXT WRAPS IN LINES AND [#F0D040]COLOURS[#FFFFFF] A WORD";
        Debug.Log("Sprite level: the paragraph wraps into " + paragraph.DisplayText.Split('\n').Length + " lines");
    }

    // Put together while inactive, so that the text wakes with its font and
    // its placement.
    static SpriteText AddText(string objectName, Camera view, Vector3 offset, VerticalScreenAnchor vertical)
    {
        GameObject go = new GameObject(objectName);
        go.active = false;
        go.AddComponent(typeof(MeshFilter));
        MeshRenderer glyphs = (MeshRenderer)go.AddComponent(typeof(MeshRenderer));
        glyphs.sharedMaterial = (Material)Resources.Load("SpriteLabelMaterial");
        ScreenPositioner placement = (ScreenPositioner)go.AddComponent(typeof(ScreenPositioner));
        placement.renderCamera = view;
        placement.screenOffset = offset;
        placement.anchoring = new ScreenAnchoring(placement);
        placement.anchoring.vertical = vertical;
        SpriteText text = (SpriteText)go.AddComponent(typeof(SpriteText));
        text.fontAsset = (TextAsset)Resources.Load("SpriteLabelFont");
        text.renderCamera = view;
        text.matchScreenPixels = true;
        go.active = true;
        return text;
    }

    void Update()
    {
        points += 7;
        score.Text = "SCORE " + points;
        if (replayPingPong)
        {
            replayPingPong = false;
            pingPong.PlayAnim(0);
        }
        float t = Time.time;
        for (int i = 0; i < Count; ++i)
            turning[i].rotation = Quaternion.Euler(0f, 0f, t * 90f + i * 7.2f);
        if (t - pulsedAt >= TransitionEvery)
        {
            pulsedAt = t;
            rowPulse.Start();
        }
        if (!reported && badgePlacement.RenderCamera != null)
        {
            reported = true;
            Vector3 corner = badgePlacement.CurrentScreenPoint();
            Debug.Log("Sprite level: badge placed at screen (" + Mathf.Round(corner.x) + ", " + Mathf.Round(corner.y) +
                      ")");
        }
    }
}
