using OrvexEngine;

// The plain sprite: one fixed rectangle of its texture, given in pixels as
// its lower-left pixel (rows counted from the top) and its size.
public class PixelRectSprite : SpriteRoot, IPixelRectSprite
{
    public Vector2 rectCornerPixel;
    public Vector2 rectPixelSize;
    protected bool borrowUICamera;

    public static PixelRectSprite Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static PixelRectSprite Create(string name, Vector3 position, Quaternion rotation)
    {
        return (PixelRectSprite)AddToNewObject(typeof(PixelRectSprite), name, position, rotation);
    }

    public override void Awake()
    {
        base.Awake();
        Init();
    }

    public override void Init()
    {
        borrowUICamera = renderCamera == null;
        base.Init();
    }

    public override void Start()
    {
        base.Start();
        if (!borrowUICamera || !UIManager.Exists())
            return;
        UICameraEntry[] cameras = UIManager.Instance.cameras;
        if (cameras != null && cameras.Length > 0 && cameras[0] != null)
            SetCamera(cameras[0].camera);
    }

    public void Setup(float w, float h, Vector2 corner, Vector2 size)
    {
        Setup(w, h, corner, size, HolderMaterial);
    }

    public void Setup(float w, float h, Vector2 corner, Vector2 size, Material material)
    {
        rectCornerPixel = corner;
        rectPixelSize = size;
        SetupPixelRect(w, h, material);
    }

    public override void InitUVs()
    {
        InitPixelRectUVs(rectCornerPixel, rectPixelSize);
    }

    public void SetRectCornerPixel(Vector2 pixel)
    {
        rectCornerPixel = pixel;
        ShowPixelRect(rectCornerPixel, rectPixelSize, true);
    }

    public void SetRectCornerPixel(int x, int y)
    {
        SetRectCornerPixel(new Vector2(x, y));
    }

    public void SetRectPixelSize(Vector2 size)
    {
        rectPixelSize = size;
        ShowPixelRect(rectCornerPixel, rectPixelSize, false);
    }

    public void SetRectPixelSize(int w, int h)
    {
        SetRectPixelSize(new Vector2(w, h));
    }

    public override Vector2 GetNativePixelSize(System.Func<string, string> pathFromId,
                                               System.Func<string, Texture2D> loadAsset)
    {
        return rectPixelSize;
    }

    public override void SetState(int index)
    {
    }

    public override int GetStateIndex(string stateName)
    {
        return -1;
    }

    public override void Copy(SpriteRoot source)
    {
        base.Copy(source);
        PixelRectSprite pixels = source as PixelRectSprite;
        if (pixels == null)
            return;
        rectCornerPixel = pixels.rectCornerPixel;
        rectPixelSize = pixels.rectPixelSize;
        InitUVs();
        SetPixelInset(pixels.pixelInset);
        ResizeLike(pixels);
    }

    protected override void StartAtEditTime()
    {
        base.Start();
    }

    protected override SpriteSettingsSnapshot NewSettingsSnapshot()
    {
        return new PixelRectSpriteSnapshot();
    }

    public Vector2 RectCornerPixel { get { return rectCornerPixel; } }
    public Vector2 RectPixelSize { get { return rectPixelSize; } }
}

// A sprite whose static frame is a rectangle given in pixels.
public interface IPixelRectSprite
{
    Vector2 RectCornerPixel { get; }
    Vector2 RectPixelSize { get; }
}

// The edit-time snapshot with the pixel rectangle.
public class PixelRectSpriteSnapshot : SpriteSettingsSnapshot
{
    public Vector2 savedRectCornerPixel;
    public Vector2 savedRectPixelSize;

    public override void Capture(SpriteRoot sprite)
    {
        base.Capture(sprite);
        IPixelRectSprite pixels = (IPixelRectSprite)sprite;
        savedRectCornerPixel = pixels.RectCornerPixel;
        savedRectPixelSize = pixels.RectPixelSize;
    }

    public override bool HasChanged(SpriteRoot sprite)
    {
        if (base.HasChanged(sprite))
            return true;
        IPixelRectSprite pixels = (IPixelRectSprite)sprite;
        if (pixels.RectCornerPixel == savedRectCornerPixel && pixels.RectPixelSize == savedRectPixelSize)
            return false;
        sprite.uvsInitialized = false;
        return true;
    }
}
