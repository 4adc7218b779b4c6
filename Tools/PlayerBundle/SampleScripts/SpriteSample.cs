using OrvexEngine;

// Level 2: fifty sprites batched into the one skinned mesh of a sprite
// manager, each turning with its transform; a badge sized in screen pixels
// and kept 10 pixels from the top-right corner by a screen placement; and a
// sprite cropped to its left half. The sprite camera sees a 480 x 320 view.
public class SpriteSample : MonoBehaviour
{
    private const int Count = 50;
    private const int Cell = 32;
    private Transform[] turning;
    private ScreenPositioner badgePlacement;
    private bool reported;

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
    }

    void Update()
    {
        float t = Time.time;
        for (int i = 0; i < Count; ++i)
            turning[i].rotation = Quaternion.Euler(0f, 0f, t * 90f + i * 7.2f);
        if (!reported && badgePlacement.RenderCamera != null)
        {
            reported = true;
            Vector3 corner = badgePlacement.CurrentScreenPoint();
            Debug.Log("Sprite level: badge placed at screen (" + Mathf.Round(corner.x) + ", " + Mathf.Round(corner.y) +
                      ")");
        }
    }
}
