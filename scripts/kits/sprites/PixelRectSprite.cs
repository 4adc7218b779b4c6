using OrvexEngine;

// The plain sprite: one fixed rectangle of its texture, given in pixels as
// its lower-left pixel (rows counted from the top) and its size.
public class PixelRectSprite : SpriteRoot
{
    public Vector2 rectCornerPixel;
    public Vector2 rectPixelSize;
    protected bool borrowUICamera;

    public static PixelRectSprite Create(string name, Vector3 position)
    {
        GameObject go = new GameObject(name);
        go.transform.position = position;
        return (PixelRectSprite)go.AddComponent(typeof(PixelRectSprite));
    }

    public static PixelRectSprite Create(string name, Vector3 position, Quaternion rotation)
    {
        GameObject go = new GameObject(name);
        go.transform.position = position;
        go.transform.rotation = rotation;
        return (PixelRectSprite)go.AddComponent(typeof(PixelRectSprite));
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
        Setup(w, h, corner, size, meshHolder == null ? null : meshHolder.Material);
    }

    public void Setup(float w, float h, Vector2 corner, Vector2 size, Material material)
    {
        width = w;
        height = h;
        rectCornerPixel = corner;
        rectPixelSize = size;
        uvsInitialized = false;
        StandaloneMeshHolder standalone = meshHolder as StandaloneMeshHolder;
        if (!managed)
        {
            if (standalone == null)
            {
                Debug.LogError("pixel sprite " + name + " has no mesh of its own to take the material");
                return;
            }
            standalone.Material = material;
        }
        Init();
    }

    void RectToUVs(bool corner)
    {
        if (corner)
        {
            scratchUV = PixelPointToUV(rectCornerPixel.x, rectCornerPixel.y);
            uvRect.x = scratchUV.x;
            uvRect.y = scratchUV.y;
        }
        scratchUV = PixelExtentToUV(rectPixelSize.x, rectPixelSize.y);
        uvRect.width = scratchUV.x;
        uvRect.height = scratchUV.y;
    }

    public override void InitUVs()
    {
        RectToUVs(true);
        sourceFrame.uvs = uvRect;
        uvRect = sourceFrame.uvs;
    }

    public void SetRectCornerPixel(Vector2 pixel)
    {
        rectCornerPixel = pixel;
        RectToUVs(true);
        sourceFrame.uvs = uvRect;
        SetPixelInset(pixelInset);
        if (keepTexelDensity || matchScreenPixels)
            CalcSize();
    }

    public void SetRectCornerPixel(int x, int y)
    {
        SetRectCornerPixel(new Vector2(x, y));
    }

    public void SetRectPixelSize(Vector2 size)
    {
        rectPixelSize = size;
        RectToUVs(false);
        sourceFrame.uvs = uvRect;
        if (keepTexelDensity || matchScreenPixels)
            CalcSize();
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
        if (keepTexelDensity || matchScreenPixels)
            CalcSize();
        else
            SetSize(pixels.width, pixels.height);
    }

    public override void EditorRefresh()
    {
        if (Application.isPlaying)
            return;
        if (screenSize.x == 0f || screenSize.y == 0f)
            base.Start();
        if (settingsSnapshot == null)
        {
            settingsSnapshot = new PixelRectSpriteSnapshot();
            settingsSnapshot.Capture(this);
        }
        settingsSnapshot.Validate(this);
        if (settingsSnapshot.HasChanged(this))
        {
            Init();
            settingsSnapshot.Capture(this);
        }
    }
}

// The edit-time snapshot with the pixel rectangle.
public class PixelRectSpriteSnapshot : SpriteSettingsSnapshot
{
    public Vector2 savedRectCornerPixel;
    public Vector2 savedRectPixelSize;

    public override void Capture(SpriteRoot sprite)
    {
        base.Capture(sprite);
        PixelRectSprite pixels = (PixelRectSprite)sprite;
        savedRectCornerPixel = pixels.rectCornerPixel;
        savedRectPixelSize = pixels.rectPixelSize;
    }

    public override bool HasChanged(SpriteRoot sprite)
    {
        if (base.HasChanged(sprite))
            return true;
        PixelRectSprite pixels = (PixelRectSprite)sprite;
        if (pixels.rectCornerPixel == savedRectCornerPixel && pixels.rectPixelSize == savedRectPixelSize)
            return false;
        sprite.uvsInitialized = false;
        return true;
    }
}
