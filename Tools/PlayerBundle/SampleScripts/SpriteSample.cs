using OrvexEngine;

// Level 2: fifty sprites batched into the one skinned mesh of a sprite
// manager, each turning with its transform; a badge sized in screen pixels
// and kept 10 pixels from the top-right corner by a screen placement; a
// sprite cropped to its left half; every two seconds a transition on the
// bottom row (three sprites fade from white to orange, the middle one grows
// by a quarter and is punched upwards); and a bitmap-text label that slides
// in from the left edge. The sprite camera sees a 480 x 320 view.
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

    // The lower-left pixel of one of the texture's four cells, rows counted from the top.
    static Vector2 CellCorner(int cell)
    {
        return new Vector2((cell % 2) * Cell, (cell / 2) * Cell + Cell - 1);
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
        AddLabel(view);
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

    // Glyphs of the bundle's own bitmap font, matched to screen pixels and
    // placed 8 pixels below the top; it starts beyond the left edge.
    void AddLabel(Camera view)
    {
        // Put together while inactive, so that the text wakes with its font
        // and its placement.
        GameObject label = new GameObject("Label");
        label.active = false;
        // At its depth already: the text measures its pixels before the
        // placement has started and moved it there.
        label.transform.position = view.ScreenToWorldPoint(new Vector3(-200f, 312f, 5f));
        label.AddComponent(typeof(MeshFilter));
        MeshRenderer glyphs = (MeshRenderer)label.AddComponent(typeof(MeshRenderer));
        glyphs.sharedMaterial = (Material)Resources.Load("SpriteLabelMaterial");
        ScreenPositioner placement = (ScreenPositioner)label.AddComponent(typeof(ScreenPositioner));
        placement.renderCamera = view;
        placement.screenOffset = new Vector3(-200f, -8f, 5f);
        placement.anchoring = new ScreenAnchoring(placement);
        SpriteText text = (SpriteText)label.AddComponent(typeof(SpriteText));
        text.fontAsset = (TextAsset)Resources.Load("SpriteLabelFont");
        text.renderCamera = view;
        text.matchScreenPixels = true;
        label.active = true;
        text.Text = "SPRITES";
        ScreenPositionAnimation.Do(label, LumoAnimation.ANIM_MODE.To, new Vector3(20f, -8f, 5f),
                                   LumoAnimation.GetInterpolator(LumoAnimation.EASING_TYPE.CubicOut), 1f, 0.25f, null,
                                   a => Debug.Log("Sprite level: the label slid in to (" +
                                                  Mathf.Round(placement.screenOffset.x) + ", " +
                                                  Mathf.Round(placement.screenOffset.y) + ")"));
    }

    void Update()
    {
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
