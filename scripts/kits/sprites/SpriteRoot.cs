using System;
using System.Runtime.CompilerServices;
using OrvexEngine;

// One textured quad: its geometry, texture coordinates, colour, crop and clip,
// drawn on an own mesh or as a slot of a SpriteManager. Vertex 0 is top-left,
// 1 bottom-left, 2 bottom-right, 3 top-right in every plane.
public abstract class SpriteRoot : MonoBehaviour, ILinkedListItem<object>, ICameraDependent, ISpriteEditorHooks, IClipTarget
{
    // Ends the name of a copied game object, whose found mesh belongs to the original.
    const string kCopyMarker = "(Clone)";

    public SpriteManager spriteManager;
    protected ISpriteMeshHolder meshHolder;
    // meshHolder when it is a plain manager slot, for the per-frame UV and
    // colour writes; checked against meshHolder before use.
    ManagedMeshHolder slotHolder;
    protected object prevItem;
    protected object nextItem;
    public Camera renderCamera;
    protected SizeChangedDelegate sizeChangedHandler;
    // The placement component on this object; found by name so that sprites
    // need nothing of the placement itself.
    protected ICameraDependent screenPlacement;
    protected SpriteSettingsSnapshot settingsSnapshot;
    protected Mesh replacedMesh;
    protected SpriteManager managerWhileDisabled;
    public bool managed;
    protected bool addedToManager;
    public int drawLayer;
    public bool keepAcrossLevels;
    public SpritePlane plane = SpritePlane.XY;
    public QuadWinding winding = QuadWinding.Clockwise;
    public float width;
    public float height;
    public Vector2 pixelInset;
    public SpriteAnchor anchor = SpriteAnchor.FrameOffset;
    public bool matchScreenPixels;
    public bool keepTexelDensity;
    protected Vector2 uvInsetOffset;
    protected Vector2 uvInsetSize;
    protected SPRITE_FRAME sourceFrame = new SPRITE_FRAME(0f);
    protected Rect uvRect;
    protected Vector2 frameScale = new Vector2(0.5f, 0.5f);
    protected Vector2 frameTopLeftOffset = new Vector2(-1f, 1f);
    protected Vector2 frameBottomRightOffset = new Vector2(1f, -1f);
    protected Vector3 topLeft;
    protected Vector3 bottomRight;
    protected Vector3 unclippedTopLeft;
    protected Vector3 unclippedBottomRight;
    protected Vector2 cropTopLeft = new Vector2(1f, 1f);
    protected Vector2 cropBottomRight = new Vector2(1f, 1f);
    protected bool cropped;
    protected Rect3D clippingRect;
    protected Rect localClipRect;
    protected float clipLeft = 1f;
    protected float clipRight = 1f;
    protected float clipTop = 1f;
    protected float clipBottom = 1f;
    protected bool clipped;
    protected bool isCopy;
    public bool uvsInitialized;
    protected bool started;
    protected bool destroyed;
    public Vector3 offset;
    public Color color = new Color(1f, 1f, 1f, 1f);
    protected Vector2 screenSize;
    protected Vector2 sizePerUV;
    protected Vector2 pixelsPerUV;
    protected float worldUnitsPerPixel;
    public bool startHidden;
    protected bool hidden;
    public bool ignoreClipping;
    protected Vector2 scratchUV;

    public object PrevItem { get { return prevItem; } set { prevItem = value; } }
    public object NextItem { get { return nextItem; } set { nextItem = value; } }

    // ---- life cycle ----

    public virtual void Awake()
    {
        screenSize = Vector2.zero;
        isCopy = gameObject.name.EndsWith(kCopyMarker, StringComparison.CurrentCulture);
        if (!managed)
        {
            MeshFilter filter = (MeshFilter)GetComponent(typeof(MeshFilter));
            if (filter != null)
            {
                replacedMesh = filter.sharedMesh;
                filter.sharedMesh = null;
            }
            CreateStandaloneHolder();
        }
        else if (spriteManager != null)
        {
            spriteManager.AddSprite(this);
        }
        else
        {
            Debug.LogError("managed sprite " + gameObject.name + " has no sprite manager");
        }
    }

    public virtual void Start()
    {
        started = true;
        if (!managed)
        {
            if (Application.isPlaying && !isCopy && replacedMesh != null)
                Destroy(replacedMesh);
            replacedMesh = null;
        }
        else if (meshHolder != null)
        {
            Init();
        }
        if (keepAcrossLevels)
        {
            DontDestroyOnLoad(this);
            StandaloneMeshHolder standalone = meshHolder as StandaloneMeshHolder;
            if (standalone != null)
                standalone.MakePersistent();
        }
        if (meshHolder == null && !managed)
            CreateStandaloneHolder();
        ComputeSizePerUV();
        if (meshHolder != null && meshHolder.Texture != null)
            SetTextureSize(meshHolder.Texture);
        if (renderCamera == null)
            renderCamera = Camera.main;
        ScreenPositioner.StartBeforeMeasuring(screenPlacement);
        SetCamera(renderCamera);
        if (clipped)
            UpdateUVs();
        if (startHidden)
            Hide(true);
    }

    public virtual void Init()
    {
        screenPlacement = GetComponent("ScreenPositioner") as ICameraDependent;
        if (screenPlacement != null)
            screenPlacement.SetCamera(renderCamera);
        if (meshHolder != null)
        {
            StandaloneMeshHolder standalone = meshHolder as StandaloneMeshHolder;
            if (keepAcrossLevels && standalone != null)
                standalone.MakePersistent();
            if (meshHolder.Texture != null)
                SetTextureSize(meshHolder.Texture);
            meshHolder.Init();
        }
        if (!Application.isPlaying)
            ComputeSizePerUV();
    }

    public bool Started { get { return started; } }

    public virtual void OnDisable()
    {
        if (managed && spriteManager != null)
        {
            managerWhileDisabled = spriteManager;
            spriteManager.RemoveSprite(this);
        }
    }

    public virtual void OnEnable()
    {
        if (managed && spriteManager != null && started)
        {
            SPRITE_FRAME saved = sourceFrame;
            spriteManager.AddSprite(this);
            sourceFrame = saved;
            uvRect = sourceFrame.uvs;
            ApplyPixelInset();
        }
        else if (managerWhileDisabled != null)
        {
            managerWhileDisabled.AddSprite(this);
        }
    }

    public virtual void OnDestroy()
    {
        destroyed = true;
        StandaloneMeshHolder standalone = meshHolder as StandaloneMeshHolder;
        if (!managed && standalone != null && Application.isPlaying && standalone.mesh != null)
        {
            Destroy(standalone.mesh);
            standalone.Mesh = null;
        }
    }

    public virtual void Delete()
    {
        OnDestroy();
    }

    // ---- edit time ----

    public void EditorRefreshRelay()
    {
        EditorRefresh();
    }

    public void EditorRefreshProxy()
    {
        EditorRefresh();
    }

    public virtual void EditorRefresh()
    {
        if (Application.isPlaying)
            return;
        if (screenSize.x == 0f || screenSize.y == 0f)
            StartAtEditTime();
        if (settingsSnapshot == null)
        {
            settingsSnapshot = NewSettingsSnapshot();
            settingsSnapshot.Capture(this);
        }
        settingsSnapshot.Validate(this);
        if (settingsSnapshot.HasChanged(this))
        {
            Init();
            settingsSnapshot.Capture(this);
        }
    }

    protected virtual void StartAtEditTime()
    {
        Start();
    }

    protected virtual SpriteSettingsSnapshot NewSettingsSnapshot()
    {
        return new SpriteSettingsSnapshot();
    }

    // A new game object at the position with a component of the sprite type.
    protected static Component AddToNewObject(Type type, string objectName, Vector3 position, Quaternion rotation)
    {
        GameObject go = new GameObject(objectName);
        go.transform.position = position;
        go.transform.rotation = rotation;
        return go.AddComponent(type);
    }

    public abstract void SetState(int index);
    public abstract int GetStateIndex(string name);
    public abstract Vector2 GetNativePixelSize(Func<string, string> pathFromId, Func<string, Texture2D> loadAsset);

    // ---- geometry ----

    public virtual void SetSize(float w, float h)
    {
        if (meshHolder == null)
            return;
        width = w;
        height = h;
        ComputeSizePerUV();
        if (plane < SpritePlane.XY || plane > SpritePlane.YZ)
            return;
        CalcEdges();
        // The offset's x and y lie in the quad's own frame (as crop and clip
        // take them), its z along the plane's normal.
        float l = offset.x + topLeft.x, t = offset.y + topLeft.y;
        float r = offset.x + bottomRight.x, b = offset.y + bottomRight.y;
        Vector3[] v = meshHolder.Vertices;
        v[0] = InPlane(l, t);
        v[1] = InPlane(l, b);
        v[2] = InPlane(r, b);
        v[3] = InPlane(r, t);
        meshHolder.UpdateVerts();
        if (sizeChangedHandler != null)
            sizeChangedHandler(width, height, this);
    }

    Vector3 InPlane(float x, float y)
    {
        switch (plane)
        {
        case SpritePlane.XZ:
            return new Vector3(x, offset.z, y);
        case SpritePlane.YZ:
            return new Vector3(offset.z, y, x);
        default:
            return new Vector3(x, y, offset.z);
        }
    }

    // Corners from anchor, crop, clip and winding, in the quad's own 2D frame.
    protected void CalcEdges()
    {
        float w = width, h = height;
        float l = topLeft.x, t = topLeft.y, r = bottomRight.x, b = bottomRight.y;
        switch (anchor)
        {
        case SpriteAnchor.UpperLeft: l = 0f; t = 0f; r = w; b = -h; break;
        case SpriteAnchor.UpperCenter: l = -w / 2f; t = 0f; r = w / 2f; b = -h; break;
        case SpriteAnchor.UpperRight: l = -w; t = 0f; r = 0f; b = -h; break;
        case SpriteAnchor.MiddleLeft: l = 0f; t = h / 2f; r = w; b = -h / 2f; break;
        case SpriteAnchor.MiddleCenter: l = -w / 2f; t = h / 2f; r = w / 2f; b = -h / 2f; break;
        case SpriteAnchor.MiddleRight: l = -w; t = h / 2f; r = 0f; b = -h / 2f; break;
        case SpriteAnchor.LowerLeft: l = 0f; t = h; r = w; b = 0f; break;
        case SpriteAnchor.LowerCenter: l = -w / 2f; t = h; r = w / 2f; b = 0f; break;
        case SpriteAnchor.LowerRight: l = -w; t = h; r = 0f; b = 0f; break;
        case SpriteAnchor.FrameOffset:
            float sx = w * frameScale.x, sy = h * frameScale.y;
            l = sx * frameTopLeftOffset.x;
            t = sy * frameTopLeftOffset.y;
            r = sx * frameBottomRightOffset.x;
            b = sy * frameBottomRightOffset.y;
            break;
        }
        unclippedTopLeft = new Vector3(l, t, 0f) + offset;
        unclippedBottomRight = new Vector3(r, b, 0f) + offset;
        if (cropped)
        {
            l = r - (r - l) * cropTopLeft.x;
            t = b - (b - t) * cropTopLeft.y;
            r = l - (l - r) * cropBottomRight.x;
            b = t - (t - b) * cropBottomRight.y;
        }
        if (clipped && r - l != 0f && t - b != 0f && HasClipRect())
            ClipEdges(ref l, ref t, ref r, ref b);
        if (winding == QuadWinding.CounterClockwise)
        {
            l = -l;
            r = -r;
        }
        topLeft = new Vector3(l, t, 0f);
        bottomRight = new Vector3(r, b, 0f);
    }

    // Clipping on with no rectangle ever given keeps the quad whole rather
    // than collapsing it onto the empty rectangle at the origin.
    bool HasClipRect()
    {
        return localClipRect.width != 0f || localClipRect.height != 0f;
    }

    void ClipEdges(ref float l, ref float t, ref float r, ref float b)
    {
        float L0 = l, T0 = t, R0 = r, B0 = b;
        float xMin = localClipRect.x - offset.x, xMax = xMin + localClipRect.width;
        float yMin = localClipRect.y - offset.y, yMax = yMin + localClipRect.height;
        if (l < xMin)
        {
            clipLeft = 1f - (xMin - L0) / (R0 - L0);
            l = Mathf.Clamp(xMin, L0, R0);
            if (clipLeft <= 0f)
                l = r = xMin;
        }
        else
        {
            clipLeft = 1f;
        }
        if (xMax < r)
        {
            clipRight = (xMax - L0) / (R0 - L0);
            r = Mathf.Clamp(xMax, L0, R0);
            if (clipRight <= 0f)
                l = r = xMax;
        }
        else
        {
            clipRight = 1f;
        }
        if (yMax < t)
        {
            clipTop = (yMax - B0) / (T0 - B0);
            t = Mathf.Clamp(yMax, B0, T0);
            if (clipTop <= 0f)
                t = b = yMax;
        }
        else
        {
            clipTop = 1f;
        }
        if (yMin > b)
        {
            clipBottom = 1f - (yMin - B0) / (T0 - B0);
            b = Mathf.Clamp(yMin, B0, T0);
            if (clipBottom <= 0f)
                t = b = yMin;
        }
        else
        {
            clipBottom = 1f;
        }
    }

    public void SetAnchor(SpriteAnchor a)
    {
        anchor = a;
        SetSize(width, height);
    }

    public SpriteAnchor Anchor { get { return anchor; } set { SetAnchor(value); } }

    public void SetPlane(SpritePlane p)
    {
        plane = p;
        SetSize(width, height);
    }

    public void SetOffset(Vector3 o)
    {
        offset = o;
        SetSize(width, height);
    }

    public void SetWindingOrder(QuadWinding w)
    {
        winding = w;
        StandaloneMeshHolder standalone = meshHolder as StandaloneMeshHolder;
        if (!managed && standalone != null)
            standalone.SetWindingOrder(w);
    }

    public void SetPixelSize(float pixelWidth, float pixelHeight)
    {
        SetSize(pixelWidth * worldUnitsPerPixel, pixelHeight * worldUnitsPerPixel);
    }

    public Vector2 ScreenPixelSize
    {
        get { return new Vector2(width / worldUnitsPerPixel, height / worldUnitsPerPixel); }
    }

    public Vector3 GetCenterPoint()
    {
        if (meshHolder == null)
            return Vector3.zero;
        Vector3 p = meshHolder.Vertices[0], q = meshHolder.Vertices[2];
        switch (plane)
        {
        case SpritePlane.XZ:
            return new Vector3(p.x + 0.5f * (q.x - p.x), offset.z, p.z - 0.5f * (p.z - q.z));
        case SpritePlane.YZ:
            return new Vector3(offset.z, p.y - 0.5f * (p.y - q.y), p.z - 0.5f * (p.z - q.z));
        default:
            return new Vector3(p.x + 0.5f * (q.x - p.x), p.y - 0.5f * (p.y - q.y), offset.z);
        }
    }

    public Vector3[] GetVertices()
    {
        if (managed)
            return meshHolder == null ? null : meshHolder.Vertices;
        StandaloneMeshHolder standalone = meshHolder as StandaloneMeshHolder;
        return standalone == null ? null : standalone.Mesh.vertices;
    }

    public Vector3 TopLeftVertex { get { return meshHolder == null ? Vector3.zero : meshHolder.Vertices[0]; } }
    public Vector3 BottomRightVertex { get { return meshHolder == null ? Vector3.zero : meshHolder.Vertices[2]; } }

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

    protected void ComputeSizePerUV()
    {
        Rect u = sourceFrame.uvs;
        if (u.width != 0f && u.height != 0f && !(u.x == 1f && u.y == 1f))
            sizePerUV = new Vector2(width / u.width, height / u.height);
        else
            sizePerUV = Vector2.zero;
    }

    public void CalcSize()
    {
        if (uvRect.width == 0f)
            uvRect.width = 1e-7f;
        if (uvRect.height == 0f)
            uvRect.height = 1e-7f;
        Rect u = sourceFrame.uvs;
        if (matchScreenPixels)
        {
            width = worldUnitsPerPixel * u.width * pixelsPerUV.x;
            height = worldUnitsPerPixel * u.height * pixelsPerUV.y;
        }
        else if (keepTexelDensity && sizePerUV.x != 0f && sizePerUV.y != 0f)
        {
            width = u.width * sizePerUV.x;
            height = u.height * sizePerUV.y;
        }
        SetSize(width, height);
    }

    // ---- texture coordinates ----

    public virtual void InitUVs()
    {
        uvRect = sourceFrame.uvs;
    }

    public void SetFrame(SPRITE_FRAME frame)
    {
        sourceFrame = frame;
        uvRect = frame.uvs;
        InsetAndResize();
    }

    public void SetUVs(Rect uv)
    {
        sourceFrame.uvs = uv;
        uvRect = uv;
        // The world size per UV unit reads the frame and the size, which the inset leaves alone.
        if (!Application.isPlaying)
            ComputeSizePerUV();
        InsetAndResize();
    }

    public void SetUVsFromPixelRect(Rect p)
    {
        scratchUV = PixelPointToUV((int)p.x, (int)(p.y + p.height));
        uvRect.x = scratchUV.x;
        uvRect.y = scratchUV.y;
        scratchUV = PixelPointToUV((int)(p.x + p.width), (int)p.y);
        uvRect.width = scratchUV.x - uvRect.x;
        uvRect.height = scratchUV.y - uvRect.y;
        sourceFrame.uvs = uvRect;
        InsetAndResize();
    }

    // The closing step of every new frame or rectangle: the inset applied
    // (which publishes the UVs), then the size, where it follows the texture.
    // Inlined, as is the inset, into the per-frame callers (SetUVs and the
    // frame stepping): the script runtime inlines only tiny methods unasked,
    // and each call level costs as much as the work.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    protected void InsetAndResize()
    {
        ApplyStoredInset();
        if (keepTexelDensity || matchScreenPixels)
            CalcSize();
    }

    // The closing step of a copy: the source's size, unless the size follows the texture.
    protected void ResizeLike(SpriteRoot source)
    {
        if (keepTexelDensity || matchScreenPixels)
            CalcSize();
        else
            SetSize(source.width, source.height);
    }

    // ---- a static rectangle given in pixels (rows counted from the top) ----

    protected void PixelRectToUVs(Vector2 cornerPixel, Vector2 pixelSize, bool withCorner)
    {
        if (withCorner)
        {
            scratchUV = PixelPointToUV(cornerPixel.x, cornerPixel.y);
            uvRect.x = scratchUV.x;
            uvRect.y = scratchUV.y;
        }
        scratchUV = PixelExtentToUV(pixelSize.x, pixelSize.y);
        uvRect.width = scratchUV.x;
        uvRect.height = scratchUV.y;
    }

    protected void InitPixelRectUVs(Vector2 cornerPixel, Vector2 pixelSize)
    {
        PixelRectToUVs(cornerPixel, pixelSize, true);
        sourceFrame.uvs = uvRect;
    }

    // The set-up of a sprite that shows a pixel rectangle, once its corner
    // and size are stored: the quad's size, a first frame taken afresh and,
    // on a sprite of its own mesh, the material; then the set-up again.
    protected void SetupPixelRect(float w, float h, Material material)
    {
        width = w;
        height = h;
        uvsInitialized = false;
        if (!managed && !SetOwnMeshMaterial(material))
            return;
        Init();
    }

    // The material goes to the sprite's own mesh; false, with the error
    // logged, when its holder is not of a mesh of its own.
    protected bool SetOwnMeshMaterial(Material material)
    {
        StandaloneMeshHolder standalone = meshHolder as StandaloneMeshHolder;
        if (standalone == null)
        {
            Debug.LogError("sprite " + name + " has no mesh of its own to take the material");
            return false;
        }
        standalone.Material = material;
        return true;
    }

    protected Material HolderMaterial
    {
        get { return meshHolder == null ? null : meshHolder.Material; }
    }

    // A moved corner re-applies the pixel inset; a new size does not.
    protected void ShowPixelRect(Vector2 cornerPixel, Vector2 pixelSize, bool cornerMoved)
    {
        PixelRectToUVs(cornerPixel, pixelSize, cornerMoved);
        sourceFrame.uvs = uvRect;
        if (cornerMoved)
            SetPixelInset(pixelInset);
        if (keepTexelDensity || matchScreenPixels)
            CalcSize();
    }

    public Rect UVRect { get { return uvRect; } }

    public Vector2 UVRectPixelSize
    {
        get { return new Vector2(uvRect.width * pixelsPerUV.x, uvRect.height * pixelsPerUV.y); }
    }

    public void SetPixelInset(Vector2 inset)
    {
        pixelInset = inset;
        ApplyInset(inset.x, inset.y);
    }

    // The inset in UV units moves every edge of uvRect in; then the UVs are
    // published. Every SetUVs and every animation frame passes through here,
    // so it is written for the script JIT, which keeps no float local in a
    // register, zeroes the locals of every inlined call and copies a whole
    // struct field more cheaply than its components one by one: no inset
    // (nearly every sprite) is a test and two stores inlined into the
    // caller, an inset a call.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    void ApplyInset(float insetX, float insetY)
    {
        if (insetX == 0f && insetY == 0f)
        {
            ClearInset();
            UpdateUVs();
            return;
        }
        ApplyNonZeroInset(insetX, insetY);
    }

    // ApplyInset of the stored pixel inset, read in place; inlined into the
    // per-frame callers.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    protected void ApplyStoredInset()
    {
        ref Vector2 inset = ref pixelInset;
        if (inset.x == 0f && inset.y == 0f)
        {
            ClearInset();
            UpdateUVs();
            return;
        }
        ApplyNonZeroInset(inset.x, inset.y);
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    void ClearInset()
    {
        ref Vector2 offsetUV = ref uvInsetOffset;
        offsetUV.x = 0f;
        offsetUV.y = 0f;
        ref Vector2 sizeUV = ref uvInsetSize;
        sizeUV.x = 0f;
        sizeUV.y = 0f;
    }

    void ApplyNonZeroInset(float insetX, float insetY)
    {
        float px = pixelsPerUV.x, py = pixelsPerUV.y;
        if (px == 0f || py == 0f)
        {
            ClearInset();
            UpdateUVs();
            return;
        }
        float ox = insetX / px, oy = insetY / py;
        float sx = ox * -2f, sy = oy * -2f;
        uvInsetOffset.x = ox;
        uvInsetOffset.y = oy;
        uvInsetSize.x = sx;
        uvInsetSize.y = sy;
        uvRect.x += ox;
        uvRect.y += oy;
        uvRect.width += sx;
        uvRect.height += sy;
        UpdateUVs();
    }

    public void SetPixelInset(float x, float y)
    {
        SetPixelInset(new Vector2(x, y));
    }

    public void ApplyPixelInset()
    {
        SetPixelInset(pixelInset);
    }

    // The crop and clip forms move every edge in by one inset, as the plain form does.
    public virtual void UpdateUVs()
    {
        // Whole vectors: a field-to-field copy is the JIT's shortest form.
        ref SPRITE_FRAME frame = ref sourceFrame;
        frameScale = frame.scaleFactor;
        frameTopLeftOffset = frame.topLeftOffset;
        frameBottomRightOffset = frame.bottomRightOffset;
        if (cropped)
            CropUVRect();
        else if (clipped)
            ClipUVRect();
        ISpriteMeshHolder holder = meshHolder;
        if (holder == null)
            return;
        ManagedMeshHolder slot = slotHolder;
        if ((object)slot == (object)holder)
        {
            ref Rect r = ref uvRect;
            float x = r.x, y = r.y;
            slot.WriteUVs(x, y, x + r.width, y + r.height);
            return;
        }
        Vector2[] uvs = holder.UVs;
        uvs[0] = new Vector2(uvRect.x, uvRect.y + uvRect.height);
        uvs[1] = new Vector2(uvRect.x, uvRect.y);
        uvs[2] = new Vector2(uvRect.x + uvRect.width, uvRect.y);
        uvs[3] = new Vector2(uvRect.x + uvRect.width, uvRect.y + uvRect.height);
        holder.UpdateUVs();
    }

    void CropUVRect()
    {
        float ix = uvInsetOffset.x, iy = uvInsetOffset.y;
        Rect u = sourceFrame.uvs;
        uvRect.x = (u.x + u.width) + ix - u.width * cropTopLeft.x * clipLeft;
        uvRect.y = (u.y + u.height) + iy - u.height * cropBottomRight.y * clipBottom;
        float right = u.x - ix + u.width * cropBottomRight.x * clipRight;
        float top = u.y - iy + u.height * cropTopLeft.y * clipTop;
        uvRect.width = right - uvRect.x;
        uvRect.height = top - uvRect.y;
    }

    void ClipUVRect()
    {
        float ix = uvInsetOffset.x, iy = uvInsetOffset.y;
        Rect u = sourceFrame.uvs;
        Rect R = Rect.MinMaxRect(u.x + ix, u.y + iy, u.x + u.width - ix, u.y + u.height - iy);
        uvRect.x = Mathf.Lerp(R.xMax, R.xMin, clipLeft);
        uvRect.y = Mathf.Lerp(R.yMax, R.yMin, clipBottom);
        uvRect.width = Mathf.Lerp(R.xMin, R.xMax, clipRight) - uvRect.x;
        uvRect.height = Mathf.Lerp(R.yMin, R.yMax, clipTop) - uvRect.y;
    }

    public Vector2 PixelExtentToUV(float x, float y)
    {
        if (pixelsPerUV.x == 0f || pixelsPerUV.y == 0f)
            return Vector2.zero;
        return new Vector2(x / pixelsPerUV.x, y / pixelsPerUV.y);
    }

    public Vector2 PixelExtentToUV(int x, int y)
    {
        return PixelExtentToUV((float)x, (float)y);
    }

    public Vector2 PixelPointToUV(float x, float y)
    {
        if (pixelsPerUV.x == 0f || pixelsPerUV.y == 0f)
            return Vector2.zero;
        return new Vector2(x / pixelsPerUV.x, (pixelsPerUV.y - y - 1f) / pixelsPerUV.y);
    }

    public Vector2 PixelPointToUV(int x, int y)
    {
        return PixelPointToUV((float)x, (float)y);
    }

    public void SetTextureSize(int textureWidth, int textureHeight)
    {
        float ow = pixelsPerUV.x, oh = pixelsPerUV.y;
        pixelsPerUV = new Vector2(textureWidth, textureHeight);
        Rect u = sourceFrame.uvs;
        if (u.width != 0f && u.height != 0f && ow != 0f && oh != 0f)
            sizePerUV = new Vector2(width / (u.width * ow) * textureWidth, height / (u.height * oh) * textureHeight);
    }

    public void SetTextureSize(Texture texture)
    {
        if (texture == null)
            return;
        SetTextureSize(texture.width, texture.height);
    }

    public void SetTextureSizeFromMaterial()
    {
        Material material = null;
        if (managed)
        {
            if (meshHolder != null)
                material = meshHolder.Material;
        }
        else if (renderer != null)
        {
            material = renderer.sharedMaterial;
        }
        if (material != null && material.mainTexture != null)
            SetTextureSize(material.mainTexture);
    }

    public void SetTexture(Texture texture)
    {
        if (managed || renderer == null)
            return;
        renderer.material.mainTexture = texture;
        SetTextureSize(texture);
        UpdateCamera();
    }

    public void SetMaterial(Material material)
    {
        if (managed || renderer == null)
            return;
        renderer.sharedMaterial = material;
        SetTextureSize(material == null ? null : material.mainTexture);
        UpdateCamera();
    }

    // ---- cropping and clipping ----

    public virtual void CropLeft(float keep)
    {
        cropTopLeft.x = Mathf.Clamp01(keep);
        cropBottomRight.x = 1f;
        ApplyCrop();
    }

    public virtual void CropRight(float keep)
    {
        cropTopLeft.x = 1f;
        cropBottomRight.x = Mathf.Clamp01(keep);
        ApplyCrop();
    }

    public virtual void CropTop(float keep)
    {
        cropTopLeft.y = Mathf.Clamp01(keep);
        cropBottomRight.y = 1f;
        ApplyCrop();
    }

    public virtual void CropBottom(float keep)
    {
        cropTopLeft.y = 1f;
        cropBottomRight.y = Mathf.Clamp01(keep);
        ApplyCrop();
    }

    void ApplyCrop()
    {
        if (cropTopLeft.x >= 1f && cropTopLeft.y >= 1f && cropBottomRight.x >= 1f && cropBottomRight.y >= 1f)
        {
            Uncrop();
            return;
        }
        cropped = true;
        UpdateUVs();
        CalcSize();
    }

    public virtual void Uncrop()
    {
        cropTopLeft = new Vector2(1f, 1f);
        cropBottomRight = new Vector2(1f, 1f);
        cropped = false;
        uvRect = sourceFrame.uvs;
        ApplyPixelInset();
        CalcSize();
    }

    // Virtual, so that a control's text and layers follow its clipping.
    public virtual Rect3D ClippingRect
    {
        get { return clippingRect; }
        set
        {
            if (ignoreClipping)
                return;
            clippingRect = value;
            localClipRect = Rect3D.Multiply(value, transform.worldToLocalMatrix).GetRect();
            clipped = true;
            CalcSize();
            UpdateUVs();
        }
    }

    public virtual bool Clipped
    {
        get { return clipped; }
        set
        {
            if (ignoreClipping)
                return;
            if (value && !clipped)
            {
                clipped = true;
                CalcSize();
            }
            else if (!value && clipped)
            {
                Unclip();
            }
        }
    }

    public virtual void Unclip()
    {
        if (ignoreClipping)
            return;
        clipLeft = clipRight = clipTop = clipBottom = 1f;
        clipped = false;
        uvRect = sourceFrame.uvs;
        ApplyPixelInset();
        CalcSize();
    }

    // ---- colour and visibility ----

    public virtual void SetColor(Color c)
    {
        color = c;
        ISpriteMeshHolder holder = meshHolder;
        if (holder == null)
            return;
        ManagedMeshHolder slot = slotHolder;
        if ((object)slot == (object)holder)
            slot.WriteColor(c);
        else
            holder.SetColor(c);
    }

    public Color Color { get { return color; } set { SetColor(value); } }

    public virtual void Hide(bool hide)
    {
        if (meshHolder != null)
            meshHolder.Hide(hide);
        hidden = hide;
    }

    public bool IsHidden { get { return hidden; } }

    // ---- camera ----

    public virtual void SetCamera(Camera camera)
    {
        if (camera == null || !started)
            return;
        Plane plane = new Plane(camera.transform.forward, camera.transform.position);
        if (!Application.isPlaying)
        {
            screenSize = new Vector2(camera.pixelWidth, camera.pixelHeight);
            if (screenSize.x == 0f)
                return;
        }
        renderCamera = camera;
        screenSize = new Vector2(camera.pixelWidth, camera.pixelHeight);
        if (screenPlacement != null)
            screenPlacement.SetCamera(camera);
        float d = plane.GetDistanceToPoint(transform.position);
        worldUnitsPerPixel = Vector3.Distance(camera.ScreenToWorldPoint(new Vector3(0f, 1f, d)),
                                              camera.ScreenToWorldPoint(new Vector3(0f, 0f, d)));
        if (Application.isPlaying || !startHidden)
            CalcSize();
    }

    public void UpdateCamera()
    {
        SetCamera(renderCamera);
    }

    public void UpdateCameraNow()
    {
        SetCamera(renderCamera);
    }

    public virtual Camera RenderCamera
    {
        get { return renderCamera; }
        set
        {
            renderCamera = value;
            SetCamera(value);
        }
    }

    // ---- managed mode ----

    public bool Managed
    {
        get { return managed; }
        set
        {
            if (value)
            {
                if (!managed)
                    DestroyStandaloneMesh();
                managed = true;
                return;
            }
            if (managed)
            {
                if (spriteManager != null)
                    spriteManager.RemoveSprite(this);
                spriteManager = null;
            }
            managed = false;
            if (!(meshHolder is StandaloneMeshHolder))
                CreateStandaloneHolder();
        }
    }

    public void SetDrawLayer(int layer)
    {
        if (!managed)
            return;
        drawLayer = layer;
        ManagedMeshHolder holder = meshHolder as ManagedMeshHolder;
        if (holder != null)
            holder.drawLayer = layer;
        if (spriteManager != null)
            spriteManager.SortDrawOrder();
    }

    public ISpriteMeshHolder MeshHolder
    {
        get { return meshHolder; }
        set
        {
            meshHolder = value;
            slotHolder = value != null && value.GetType() == typeof(ManagedMeshHolder) ? (ManagedMeshHolder)value : null;
            if (value == null)
                return;
            if (value.Sprite != this)
                value.Sprite = this;
            ManagedMeshHolder holder = value as ManagedMeshHolder;
            if (managed && holder != null)
                spriteManager = holder.Manager;
        }
    }

    public bool AddedToManager { get { return addedToManager; } set { addedToManager = value; } }

    public SizeChangedDelegate SizeChangedHandler
    {
        get { return sizeChangedHandler; }
        set { sizeChangedHandler = value; }
    }

    public void CreateStandaloneHolder()
    {
        StandaloneMeshHolder holder = new StandaloneMeshHolder();
        meshHolder = holder;
        holder.Sprite = this;
    }

    public void DestroyStandaloneMesh()
    {
        if (meshHolder != null)
            meshHolder.Sprite = null;
        meshHolder = null;
        Component drawer = renderer;
        Component filter = GetComponent(typeof(MeshFilter));
        if (Application.isPlaying)
        {
            if (drawer != null)
                Destroy(drawer);
            if (filter != null)
                Destroy(filter);
        }
        else
        {
            if (drawer != null)
                DestroyImmediate(drawer);
            if (filter != null)
                DestroyImmediate(filter);
        }
    }

    // ---- copying ----

    public virtual void Copy(SpriteRoot source)
    {
        if (!managed)
        {
            StandaloneMeshHolder mine = meshHolder as StandaloneMeshHolder;
            if (mine != null && source.meshHolder != null)
                mine.Material = source.meshHolder.Material;
            else if (!source.managed && renderer != null && source.renderer != null)
                renderer.sharedMaterial = source.renderer.sharedMaterial;
        }
        drawLayer = source.drawLayer;
        if (source.renderCamera != null)
            SetCamera(source.renderCamera);
        if (renderCamera == null)
            renderCamera = Camera.main;
        if (meshHolder != null)
        {
            if (meshHolder.Texture != null)
            {
                SetTextureSize(meshHolder.Texture);
            }
            else if (!managed && renderer != null)
            {
                StandaloneMeshHolder mine = meshHolder as StandaloneMeshHolder;
                if (mine != null)
                {
                    mine.Material = renderer.sharedMaterial;
                    SetTextureSize(mine.Texture);
                }
            }
        }
        plane = source.plane;
        winding = source.winding;
        offset = source.offset;
        anchor = source.anchor;
        pixelInset = source.pixelInset;
        keepTexelDensity = source.keepTexelDensity;
        matchScreenPixels = source.matchScreenPixels;
        ignoreClipping = source.ignoreClipping;
        uvRect = source.uvRect;
        frameScale = source.frameScale;
        frameTopLeftOffset = source.frameTopLeftOffset;
        frameBottomRightOffset = source.frameBottomRightOffset;
        width = source.width;
        height = source.height;
        SetColor(source.color);
    }

    public virtual void Clear()
    {
        SetColor(new Color(1f, 1f, 1f, 1f));
        offset = Vector3.zero;
    }
}
