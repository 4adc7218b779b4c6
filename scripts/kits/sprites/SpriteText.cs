using System.Collections.Generic;
using System.Text;
using OrvexEngine;

// A string drawn with a bitmap font as the object's own mesh: labels, scores
// and other game text. Sized in local units (characterSize) or so that one
// font pixel covers one screen pixel of its camera. Preparation (tags, wrap,
// masking, truncation), the mesh and the caret queries are in the other
// SpriteText files.
public partial class SpriteText : MonoBehaviour, ICameraDependent
{
    public const string DefaultText = "Hello World";
    public const string DefaultMask = "*";
    // The name instantiation gives to copies.
    const string CopySuffix = "(Clone)";
    const string MainTextureProperty = "_MainTex";

    public string text = DefaultText;
    protected string tabSpaces = "    ";
    public TextAsset fontAsset;
    public string maskCharacter = DefaultMask;
    protected ScreenPositioner screenPlacement;
    protected object ownerControl;
    protected Color[] characterColors = new Color[0];
    public Camera renderCamera;
    protected string builtText = "";
    protected string plainText = "";
    protected string displayText = "";
    protected List<NewlineInsertInfo> newlineInserts = new List<NewlineInsertInfo>();
    protected BitmapFontDefinition font;
    protected SpriteTextSnapshot settingsSnapshot;
    protected Mesh replacedMesh;
    protected Mesh mesh;
    protected MeshRenderer meshRenderer;
    protected MeshFilter meshFilter;
    protected Texture texture;
    protected Vector3[] vertices;
    protected int[] triangles;
    protected Vector2[] uvs;
    protected Color[] colors;
    protected StringBuilder displayBuilder = new StringBuilder();
    protected StringBuilder plainBuilder = new StringBuilder();
    protected List<int> colorChangePositions = new List<int>();
    protected List<int> tagPositions = new List<int>();
    protected List<Color> tagColors = new List<Color>();
    public float offsetZ;
    public float characterSize = 1f;
    public float characterSpacing = 1f;
    public float lineSpacing = 1.1f;
    protected float lineStep;
    public SpriteTextAnchor anchor = SpriteTextAnchor.UpperLeft;
    public SpriteTextAlignment alignment = SpriteTextAlignment.Left;
    public int tabSize = 4;
    public Color color = Color.white;
    public bool matchScreenPixels;
    public float maxWidth;
    public bool widthLimitInPixels;
    public bool multiline = true;
    public bool dropMissingGlyphs = true;
    public bool colorTagsEnabled = true;
    public bool password;
    protected bool clipped;
    protected bool clippingChanged;
    protected Rect3D clippingRect;
    protected Rect localClipRect;
    protected Vector3 topLeft;
    protected Vector3 bottomRight;
    protected Vector3 unclippedTopLeft;
    protected Vector3 unclippedBottomRight;
    protected bool isCopy;
    protected bool awakeDone;
    protected bool started;
    protected bool displayChanged = true;
    protected Vector2 screenSize;
    protected Vector2 textureSize;
    protected float worldUnitsPerPixel;
    protected float glyphScale;
    protected Vector2 textureWorldSize;
    public bool startHidden;
    public bool hidden;
    public bool keepAcrossLevels;
    public bool ignoreClipping;
    protected int quadCapacity;
    protected float textWidth;

    public virtual void Awake()
    {
        if (awakeDone)
            return;
        awakeDone = true;
        isCopy = name.EndsWith(CopySuffix, System.StringComparison.Ordinal);
        meshFilter = (MeshFilter)GetComponent(typeof(MeshFilter));
        meshRenderer = (MeshRenderer)GetComponent(typeof(MeshRenderer));
        if (meshFilter != null)
        {
            replacedMesh = meshFilter.sharedMesh;
            meshFilter.sharedMesh = null;
        }
        Init();
    }

    public virtual void Init()
    {
        screenPlacement = (ScreenPositioner)GetComponent(typeof(ScreenPositioner));
        if (screenPlacement != null)
            screenPlacement.SetCamera(renderCamera);
        // Looked up once: without a manager in the scene each look scans it.
        bool needsDefaults = fontAsset == null || (meshRenderer != null && meshRenderer.sharedMaterial == null);
        UIManager ui = needsDefaults && UIManager.Exists() ? UIManager.Instance : null;
        if (fontAsset == null && ui != null)
            fontAsset = ui.defaultFont;
        if (meshRenderer != null)
        {
            if (meshRenderer.sharedMaterial == null && ui != null)
                meshRenderer.sharedMaterial = ui.defaultFontMaterial;
            if (meshRenderer.sharedMaterial != null)
                texture = meshRenderer.sharedMaterial.mainTexture;
        }
        if (texture == null && Application.isPlaying)
            Debug.LogWarning("Text \"" + name + "\" has no font texture");
        if (fontAsset != null)
        {
            font = FontRegistry.GetFont(fontAsset);
            if (font == null)
                Debug.LogWarning("Text \"" + name + "\" cannot use the font \"" + fontAsset.name + "\"");
        }
        else if (Application.isPlaying)
            Debug.LogWarning("Text \"" + name + "\" has no font");
        if (mesh == null)
            CreateMesh();
        if (keepAcrossLevels)
            SetPersistent(true);
        if (texture != null)
            SetTextureSize(texture);
        tabSpaces = new string(' ', System.Math.Max(0, tabSize));
    }

    protected void CreateMesh()
    {
        if (meshFilter == null)
            return;
        mesh = new Mesh();
        meshFilter.sharedMesh = mesh;
        if (keepAcrossLevels)
            DontDestroyOnLoad(mesh);
    }

    protected void DestroyMesh()
    {
        if (Application.isPlaying && mesh != null)
            Destroy(mesh);
        mesh = null;
    }

    public virtual void Start()
    {
        if (started)
            return;
        started = true;
        // A copy still shares the source's mesh until its own replaces it on
        // its filter; the source keeps drawing it.
        if (!isCopy && Application.isPlaying && replacedMesh != null)
        {
            Destroy(replacedMesh);
            replacedMesh = null;
        }
        if (renderCamera == null)
        {
            if (UIManager.Exists() && UIManager.Instance.cameras.Length > 0)
                renderCamera = UIManager.Instance.cameras[0].camera;
            else
                renderCamera = Camera.main;
        }
        ScreenPositioner.StartBeforeMeasuring(screenPlacement);
        SetCamera(renderCamera);
        PrepareText(text);
        RebuildMesh();
    }

    // A disabled text stops its animations where they are. The manager is
    // not made for it: at a scene's tear-down it may already be gone.
    public virtual void OnDisable()
    {
        if (!Application.isPlaying || !LumoAnimationManager.Exists)
            return;
        LumoAnimationManager.Instance.Stop(gameObject);
        LumoAnimationManager.Instance.Stop(this);
    }

    public virtual void OnDestroy()
    {
        DestroyMesh();
    }

    public string Text
    {
        get { return text; }
        set
        {
            if (!awakeDone)
                Awake();
            if (font == null)
                return;
            if (!started)
                Start();
            displayChanged = true;
            if (dropMissingGlyphs)
                value = font.DropMissingGlyphs(value);
            PrepareText(value);
            RebuildMesh();
        }
    }

    public string PlainText { get { return plainText; } }
    public string DisplayText { get { return displayText; } }

    public void Refresh()
    {
        displayChanged = true;
        PrepareText(text);
        RebuildMesh();
    }

    // ---- edit time

    public void EditorRefreshRelay()
    {
        EditorRefresh();
    }

    public void EditorRefreshProxy()
    {
        EditorRefresh();
    }

    // Rebuilds after an edit of the settings; nothing while playing.
    public virtual void EditorRefresh()
    {
        if (Application.isPlaying)
            return;
        if (screenSize.x == 0f || screenSize.y == 0f)
            Start();
        if (settingsSnapshot == null)
        {
            settingsSnapshot = new SpriteTextSnapshot();
            settingsSnapshot.Capture(this);
        }
        settingsSnapshot.Validate(this);
        if (!settingsSnapshot.HasChanged(this))
            return;
        displayChanged = true;
        Init();
        builtText = "";
        PrepareText(text);
        CalcSize();
        settingsSnapshot.Capture(this);
    }

    // ---- camera and size

    public Camera RenderCamera
    {
        get { return renderCamera; }
        set
        {
            renderCamera = value;
            SetCamera(value);
        }
    }

    public void UpdateCamera()
    {
        SetCamera(renderCamera);
    }

    public void RefreshCamera()
    {
        SetCamera(renderCamera);
    }

    public virtual void SetCamera(Camera c)
    {
        if (c == null || !started)
            return;
        screenSize = new Vector2(c.pixelWidth, c.pixelHeight);
        if (!Application.isPlaying && screenSize.x == 0f)
            return;
        renderCamera = c;
        if (screenPlacement != null)
            screenPlacement.SetCamera(c);
        MeasurePixel(c);
        if (Application.isPlaying || !startHidden)
            CalcSize();
    }

    // The local length of one screen pixel at the text's distance.
    void MeasurePixel(Camera c)
    {
        screenSize = new Vector2(c.pixelWidth, c.pixelHeight);
        float d = new Plane(c.transform.forward, c.transform.position).GetDistanceToPoint(transform.position);
        worldUnitsPerPixel = Vector3.Distance(c.ScreenToWorldPoint(new Vector3(0f, 1f, d)),
                                              c.ScreenToWorldPoint(new Vector3(0f, 0f, d)));
    }

    public void CalcSize()
    {
        if (font == null)
            return;
        if (matchScreenPixels)
        {
            characterSize = font.Size * worldUnitsPerPixel;
            glyphScale = worldUnitsPerPixel;
            textureWorldSize = textureSize * glyphScale;
        }
        lineStep = lineSpacing * font.LineHeight * glyphScale;
        RebuildMesh();
    }

    public void SetTextureSize(int width, int height)
    {
        if (font == null)
            return;
        textureSize = new Vector2(width, height);
        glyphScale = characterSize / font.Size;
        textureWorldSize = textureSize * glyphScale;
    }

    public void SetTextureSize(Texture t)
    {
        if (t != null)
            SetTextureSize(t.width, t.height);
    }

    public void SetCharacterSize(float size)
    {
        if (font == null)
            return;
        matchScreenPixels = false;
        characterSize = size;
        // From the size last measured, so a text given its size without a
        // texture object scales too.
        SetTextureSize((int)textureSize.x, (int)textureSize.y);
        lineStep = lineSpacing * font.LineHeight * glyphScale;
        Refresh();
    }

    // Without a font only the value is kept; the font's arrival computes
    // the step.
    public void SetLineSpacing(float spacing)
    {
        lineSpacing = spacing;
        if (font == null)
            return;
        lineStep = spacing * font.LineHeight * glyphScale;
        Refresh();
    }

    public void SetColor(Color c)
    {
        color = c;
        Text = text;
    }

    public Color Color
    {
        get { return color; }
        set { SetColor(value); }
    }

    public void SetFont(TextAsset asset, Material material)
    {
        fontAsset = asset;
        SetFont(FontRegistry.GetFont(asset), material);
    }

    public void SetFont(BitmapFontDefinition definition, Material material)
    {
        if (definition == null)
        {
            Debug.LogWarning("Text \"" + name + "\" was given no usable font");
            return;
        }
        fontAsset = definition.textAsset;
        font = definition;
        if (meshRenderer != null)
            meshRenderer.sharedMaterial = material;
        texture = material != null ? material.GetTexture(MainTextureProperty) : null;
        SetTextureSize(texture);
        lineStep = lineSpacing * font.LineHeight * glyphScale;
        CalcSize();
        Refresh();
    }

    public SpriteTextAnchor Anchor
    {
        get { return anchor; }
        set
        {
            anchor = value;
            Refresh();
        }
    }

    public void SetAnchor(int value)
    {
        Anchor = (SpriteTextAnchor)value;
    }

    public SpriteTextAlignment Alignment
    {
        set
        {
            alignment = value;
            Refresh();
        }
    }

    public float CharacterSpacing
    {
        get { return characterSpacing; }
        set
        {
            characterSpacing = value;
            Refresh();
        }
    }

    // Settings only when the other text has no font: there is nothing to
    // measure them with yet.
    public virtual void Copy(SpriteText other)
    {
        offsetZ = other.offsetZ;
        characterSize = other.characterSize;
        lineSpacing = other.lineSpacing;
        lineStep = other.lineStep;
        anchor = other.anchor;
        alignment = other.alignment;
        tabSize = other.tabSize;
        multiline = other.multiline;
        maxWidth = other.maxWidth;
        dropMissingGlyphs = other.dropMissingGlyphs;
        colorTagsEnabled = other.colorTagsEnabled;
        password = other.password;
        maskCharacter = other.maskCharacter;
        ignoreClipping = other.ignoreClipping;
        texture = other.texture;
        SetTextureSize(texture);
        fontAsset = other.fontAsset;
        font = FontRegistry.GetFont(fontAsset);
        if (font != null)
        {
            SetTextureSize(texture);
            lineStep = lineSpacing * font.LineHeight * glyphScale;
        }
        color = other.color;
        text = other.text;
        matchScreenPixels = other.matchScreenPixels;
        SetCamera(other.renderCamera);
        Text = text;
        startHidden = other.startHidden;
        hidden = other.hidden;
        Hide(hidden);
    }

    // ---- visibility and lifetime

    public virtual void Hide(bool hide)
    {
        hidden = hide;
        if (meshRenderer == null)
            meshRenderer = (MeshRenderer)GetComponent(typeof(MeshRenderer));
        if (meshRenderer != null)
            meshRenderer.enabled = !hide;
    }

    public bool IsHidden()
    {
        return hidden;
    }

    public void MatchOwnerVisibility()
    {
        UISpriteControl control = ownerControl as UISpriteControl;
        if (control != null)
            Hide(control.IsHidden);
    }

    public void SetPersistent(bool persistent)
    {
        if (!persistent)
            return;
        DontDestroyOnLoad(gameObject);
        if (mesh != null)
            DontDestroyOnLoad(mesh);
        keepAcrossLevels = true;
    }

    public bool KeepAcrossLevels { get { return keepAcrossLevels; } }

    public object OwnerControl
    {
        get { return ownerControl; }
        set { ownerControl = value; }
    }

    // ---- clipping

    public Rect3D ClippingRect
    {
        get { return clippingRect; }
        set
        {
            if (ignoreClipping)
                return;
            clippingRect = value;
            clipped = true;
            clippingChanged = true;
            RebuildMesh();
        }
    }

    public bool Clipped
    {
        get { return clipped; }
        set
        {
            if (ignoreClipping)
                return;
            if (value && !clipped)
            {
                clipped = true;
                clippingChanged = true;
                RebuildMesh();
            }
            else if (!value && clipped)
                Unclip();
        }
    }

    public void Unclip()
    {
        if (ignoreClipping)
            return;
        clipped = false;
        clippingChanged = true;
        RebuildMesh();
    }

    // ---- measures

    public Vector3 TopLeft { get { return topLeft; } }
    public Vector3 BottomRight { get { return bottomRight; } }

    public Vector3 UnclippedTopLeft
    {
        get
        {
            if (!started)
                Start();
            return unclippedTopLeft;
        }
    }

    public Vector3 UnclippedBottomRight
    {
        get
        {
            if (!started)
                Start();
            return unclippedBottomRight;
        }
    }

    public Vector3 GetCenterPoint()
    {
        return new Vector3(topLeft.x + (bottomRight.x - topLeft.x) / 2f, topLeft.y - (topLeft.y - bottomRight.y) / 2f, offsetZ);
    }

    public float TotalWidth { get { return textWidth; } }

    public float TotalScreenWidth()
    {
        if (renderCamera == null)
            return 0f;
        MeasurePixel(renderCamera);
        return textWidth / worldUnitsPerPixel;
    }

    public float GetWidth(string s)
    {
        return font == null ? 0f : font.GetWidth(s) * glyphScale * characterSpacing;
    }

    public float GetScreenWidth(string s)
    {
        if (renderCamera == null || font == null)
            return 0f;
        MeasurePixel(renderCamera);
        return GetWidth(s) / worldUnitsPerPixel;
    }

    // The block's size in screen pixels.
    public Vector2 GetScreenSize()
    {
        if (renderCamera == null)
            return Vector2.zero;
        MeasurePixel(renderCamera);
        return new Vector2((bottomRight.x - topLeft.x) / worldUnitsPerPixel, (topLeft.y - bottomRight.y) / worldUnitsPerPixel);
    }

    public float BaseHeight()
    {
        return font == null ? 0f : font.Baseline * glyphScale;
    }

    public float LineStep { get { return lineStep; } }

    public Vector3[] GetVertices()
    {
        return mesh != null ? mesh.vertices : null;
    }

    public Vector2 PixelExtentToUV(float x, float y)
    {
        if (textureSize.x == 0f || textureSize.y == 0f)
            return Vector2.zero;
        return new Vector2(x / textureSize.x, y / textureSize.y);
    }

    public Vector2 PixelExtentToUV(int x, int y)
    {
        return PixelExtentToUV((float)x, (float)y);
    }

    public Vector2 PixelPointToUV(float x, float y)
    {
        if (textureSize.x == 0f || textureSize.y == 0f)
            return Vector2.zero;
        return new Vector2(x / (textureSize.x - 1f), 1f - y / (textureSize.y - 1f));
    }

    public Vector2 PixelPointToUV(int x, int y)
    {
        return PixelPointToUV((float)x, (float)y);
    }
}
