using System.Collections.Generic;
using OrvexEngine;

// Ascending draw layer: higher layers are drawn later.
public class SpriteLayerComparer : IComparer<ManagedMeshHolder>
{
    public int Compare(ManagedMeshHolder a, ManagedMeshHolder b)
    {
        if (a.drawLayer > b.drawLayer)
            return 1;
        if (a.drawLayer < b.drawLayer)
            return -1;
        return 0;
    }
}

// Draws many sprites as the quads of one skinned mesh, in one call. Each
// sprite's transform is its slot's bone, so a sprite that only moves costs
// nothing here; channels are uploaded once a frame when a holder changed
// them, and the whole mesh only when slots or their order change.
public class SpriteManager : MonoBehaviour
{
    const string kBoundsRefresh = "UpdateBounds";

    protected LumoLinkedList<ManagedMeshHolder> freeHolders = new LumoLinkedList<ManagedMeshHolder>();
    protected ManagedMeshHolder[] holders;
    protected LumoLinkedList<ManagedMeshHolder> activeHolders = new LumoLinkedList<ManagedMeshHolder>();
    protected List<ManagedMeshHolder> drawOrder = new List<ManagedMeshHolder>();
    protected SpriteLayerComparer layerComparer = new SpriteLayerComparer();
    protected List<SpriteRoot> pendingSprites;
    protected SkinnedMeshRenderer skinnedRenderer;
    protected Mesh mesh;
    protected Texture texture;
    protected Transform[] bones;
    protected BoneWeight[] boneWeights;
    protected Matrix4x4[] bindPoses;
    protected Vector3[] vertices;
    protected int[] triangles;
    protected Vector2[] uvs;
    protected Vector2[] uvs2;
    protected Color[] colors;
    public QuadWinding winding = QuadWinding.Clockwise;
    public int growthBlockSize = 10;
    public bool autoRefreshBounds = true;
    public bool showBoundsGizmo;
    public bool keepAcrossLevels;
    protected bool initialized;
    protected bool vertsChanged;
    protected bool uvsChanged;
    protected bool colorsChanged;
    protected bool rebuildMesh;
    protected bool boundsRequested;
    protected float boundsRefreshInterval;

    public SkinnedMeshRenderer SkinnedRenderer { get { return skinnedRenderer; } }
    public bool IsInitialized { get { return initialized; } }

    public virtual void Awake()
    {
        if (pendingSprites == null)
            pendingSprites = new List<SpriteRoot>();
        skinnedRenderer = (SkinnedMeshRenderer)GetComponent(typeof(SkinnedMeshRenderer));
        if (skinnedRenderer == null)
        {
            Debug.LogError("sprite manager " + name + " needs a SkinnedMeshRenderer on its game object");
            return;
        }
        if (skinnedRenderer.sharedMaterial != null)
            texture = skinnedRenderer.sharedMaterial.GetTexture(SpriteTextures.kMainTexture);
        if (skinnedRenderer.sharedMesh == null)
            skinnedRenderer.sharedMesh = new Mesh();
        mesh = skinnedRenderer.sharedMesh;
        if (keepAcrossLevels)
        {
            DontDestroyOnLoad(this);
            DontDestroyOnLoad(mesh);
        }
        // Scene data may carry any number; the pool must still grow.
        if (growthBlockSize < 1)
        {
            Debug.LogWarning("sprite manager " + name + " has growthBlockSize " + growthBlockSize + "; using 1");
            growthBlockSize = 1;
        }
        GrowSlotPool(growthBlockSize);
        transform.rotation = Quaternion.identity;
        initialized = true;
        for (int i = 0; i < pendingSprites.Count; ++i)
            AddSprite(pendingSprites[i]);
    }

    void InitArrays()
    {
        bones = new Transform[] { transform };
        bindPoses = new Matrix4x4[1];
        holders = new ManagedMeshHolder[] { new ManagedMeshHolder() };
        vertices = new Vector3[4];
        uvs = new Vector2[4];
        colors = new Color[4];
        triangles = new int[6];
        boneWeights = new BoneWeight[4];
        holders[0].index = 0;
        for (int c = 0; c < 4; ++c)
            holders[0].vertexSlots[c] = c;
        SetBoneWeights(holders[0]);
    }

    static T[] Grown<T>(T[] old, int extra)
    {
        T[] grown = new T[old.Length + extra];
        System.Array.Copy(old, grown, old.Length);
        return grown;
    }

    protected int GrowSlotPool(int count)
    {
        int first;
        if (holders == null)
        {
            InitArrays();
            first = 0;
            --count;
        }
        else
        {
            first = holders.Length;
        }
        holders = Grown(holders, count);
        bones = Grown(bones, count);
        bindPoses = Grown(bindPoses, count);
        vertices = Grown(vertices, 4 * count);
        boneWeights = Grown(boneWeights, 4 * count);
        uvs = Grown(uvs, 4 * count);
        colors = Grown(colors, 4 * count);
        triangles = Grown(triangles, 6 * count);
        for (int i = 0; i < first; ++i)
            holders[i].SetBuffers(vertices, uvs, uvs2, colors);
        for (int i = first; i < holders.Length; ++i)
        {
            ManagedMeshHolder h = new ManagedMeshHolder();
            holders[i] = h;
            h.index = i;
            h.SetManager(this);
            h.SetBuffers(vertices, uvs, uvs2, colors);
            for (int c = 0; c < 4; ++c)
                h.vertexSlots[c] = h.uvSlots[c] = h.colorSlots[c] = 4 * i + c;
            freeHolders.Add(h);
            WriteBlock(6 * i, h, QuadWinding.Clockwise);
            drawOrder.Add(h);
            bones[i] = transform;
            bindPoses[i] = bones[i].worldToLocalMatrix * transform.localToWorldMatrix;
            SetBoneWeights(h);
        }
        vertsChanged = uvsChanged = colorsChanged = rebuildMesh = true;
        return first;
    }

    void SetBoneWeights(ManagedMeshHolder h)
    {
        for (int c = 0; c < 4; ++c)
        {
            BoneWeight weight = boneWeights[h.vertexSlots[c]];
            weight.boneIndex0 = h.index;
            weight.weight0 = 1f;
            boneWeights[h.vertexSlots[c]] = weight;
        }
    }

    void WriteBlock(int at, ManagedMeshHolder h, QuadWinding order)
    {
        int[] c = h.vertexSlots;
        triangles[at] = c[0];
        if (order == QuadWinding.CounterClockwise)
        {
            triangles[at + 1] = c[1];
            triangles[at + 2] = c[3];
            triangles[at + 3] = c[3];
            triangles[at + 4] = c[1];
            triangles[at + 5] = c[2];
        }
        else
        {
            triangles[at + 1] = c[3];
            triangles[at + 2] = c[1];
            triangles[at + 3] = c[3];
            triangles[at + 4] = c[2];
            triangles[at + 5] = c[1];
        }
    }

    // ---- slots ----

    public ManagedMeshHolder AddSprite(SpriteRoot sprite)
    {
        if (sprite.spriteManager == this && sprite.AddedToManager)
            return sprite.MeshHolder as ManagedMeshHolder;
        // A sprite holds one slot at a time: a slot kept in another manager
        // would go on drawing it there too.
        ManagedMeshHolder previous = sprite.MeshHolder as ManagedMeshHolder;
        if (previous != null && previous.Manager != this && previous.Manager != null)
            previous.Manager.RemoveSprite(sprite);
        if (!initialized)
        {
            if (pendingSprites == null)
                pendingSprites = new List<SpriteRoot>();
            pendingSprites.Add(sprite);
            return null;
        }
        if (freeHolders.Empty)
            GrowSlotPool(growthBlockSize);
        ManagedMeshHolder free = freeHolders.Head;
        int i = free.index;
        freeHolders.Remove(free);
        ManagedMeshHolder h = holders[i];
        sprite.MeshHolder = h;
        sprite.spriteManager = this;
        sprite.AddedToManager = true;
        h.drawLayer = sprite.drawLayer;
        bones[i] = sprite.transform;
        bindPoses[i] = bones[i].worldToLocalMatrix * sprite.transform.localToWorldMatrix;
        activeHolders.Add(h);
        h.Init();
        SortDrawOrder();
        rebuildMesh = vertsChanged = uvsChanged = true;
        return h;
    }

    public ManagedMeshHolder AddSprite(GameObject go)
    {
        SpriteRoot sprite = (SpriteRoot)go.GetComponent(typeof(SpriteRoot));
        return sprite == null ? null : AddSprite(sprite);
    }

    public SpriteRoot CreateSprite(Object prefab, Vector3 position, Quaternion rotation)
    {
        GameObject go = (GameObject)Instantiate(prefab, position, rotation);
        SpriteRoot sprite = (SpriteRoot)go.GetComponent(typeof(SpriteRoot));
        if (sprite == null)
            return null;
        AddSprite(go);
        return sprite;
    }

    public SpriteRoot CreateSprite(Object prefab)
    {
        return CreateSprite(prefab, Vector3.zero, Quaternion.identity);
    }

    public void RemoveSprite(SpriteRoot sprite)
    {
        ManagedMeshHolder h = sprite.MeshHolder as ManagedMeshHolder;
        if (h == null)
            return;
        if (sprite.spriteManager == this)
        {
            sprite.spriteManager = null;
            sprite.AddedToManager = false;
        }
        RemoveSprite(h);
    }

    // A free slot is left alone: freeing it again would link it twice.
    public void RemoveSprite(ManagedMeshHolder h)
    {
        if (h == null || h.Sprite == null)
            return;
        if (h.Manager != this)
        {
            if (h.Manager != null)
                h.Manager.RemoveSprite(h);
            return;
        }
        for (int c = 0; c < 4; ++c)
            vertices[h.vertexSlots[c]] = Vector3.zero;
        activeHolders.Remove(h);
        if (this != null && gameObject != null)
            bones[h.index] = transform;
        h.ResetHidden();
        SpriteRoot sprite = h.Sprite;
        sprite.MeshHolder = null;
        h.Sprite = null;
        freeHolders.Add(h);
        vertsChanged = true;
    }

    public bool AlreadyAdded(SpriteRoot sprite)
    {
        for (bool more = activeHolders.Rewind(); more; more = activeHolders.MoveNext())
            if (activeHolders.Current.Sprite == sprite)
                return true;
        return false;
    }

    public ManagedMeshHolder GetHolder(int index)
    {
        return holders == null || index >= holders.Length ? null : holders[index];
    }

    // ---- draw order ----

    public void SortDrawOrder()
    {
        drawOrder.Sort(layerComparer);
        for (int k = 0; k < drawOrder.Count; ++k)
            WriteBlock(6 * k, drawOrder[k], winding);
        rebuildMesh = true;
    }

    void CopyBlock(int from, int to)
    {
        for (int j = 0; j < 6; ++j)
            triangles[to + j] = triangles[from + j];
    }

    public void MoveToFront(ManagedMeshHolder h)
    {
        int position = drawOrder.IndexOf(h);
        if (position < 0)
            return;
        int p = position * 6;
        h.drawLayer = drawOrder[drawOrder.Count - 1].drawLayer + 1;
        int[] saved = new int[6];
        System.Array.Copy(triangles, p, saved, 0, 6);
        for (int q = p; q < triangles.Length - 6; q += 6)
        {
            CopyBlock(q + 6, q);
            drawOrder[q / 6] = drawOrder[q / 6 + 1];
        }
        System.Array.Copy(saved, 0, triangles, triangles.Length - 6, 6);
        drawOrder[drawOrder.Count - 1] = h;
        rebuildMesh = true;
    }

    public void MoveToBack(ManagedMeshHolder h)
    {
        int position = drawOrder.IndexOf(h);
        if (position < 0)
            return;
        int p = position * 6;
        h.drawLayer = drawOrder[0].drawLayer - 1;
        int[] saved = new int[6];
        System.Array.Copy(triangles, p, saved, 0, 6);
        for (int q = p; q > 5; q -= 6)
        {
            CopyBlock(q - 6, q);
            drawOrder[q / 6] = drawOrder[q / 6 - 1];
        }
        System.Array.Copy(saved, 0, triangles, 0, 6);
        drawOrder[0] = h;
        rebuildMesh = true;
    }

    public void MoveInFrontOf(ManagedMeshHolder h, ManagedMeshHolder reference)
    {
        int position = drawOrder.IndexOf(h), referencePosition = drawOrder.IndexOf(reference);
        if (position < 0 || referencePosition < 0)
            return;
        int p = position * 6, r = referencePosition * 6;
        if (p > r)
            return;
        h.drawLayer = reference.drawLayer + 1;
        int[] saved = new int[6];
        System.Array.Copy(triangles, p, saved, 0, 6);
        for (int q = p; q < r; q += 6)
        {
            CopyBlock(q + 6, q);
            drawOrder[q / 6] = drawOrder[q / 6 + 1];
        }
        System.Array.Copy(saved, 0, triangles, r, 6);
        drawOrder[r / 6] = h;
        rebuildMesh = true;
    }

    public void MoveBehind(ManagedMeshHolder h, ManagedMeshHolder reference)
    {
        int position = drawOrder.IndexOf(h), referencePosition = drawOrder.IndexOf(reference);
        if (position < 0 || referencePosition < 0)
            return;
        int p = position * 6, r = referencePosition * 6;
        if (p < r)
            return;
        h.drawLayer = reference.drawLayer - 1;
        int[] saved = new int[6];
        System.Array.Copy(triangles, p, saved, 0, 6);
        for (int q = p; q > r; q -= 6)
        {
            CopyBlock(q - 6, q);
            drawOrder[q / 6] = drawOrder[q / 6 - 1];
        }
        System.Array.Copy(saved, 0, triangles, r, 6);
        drawOrder[r / 6] = h;
        rebuildMesh = true;
    }

    // ---- change flags ----

    public void UpdatePositions() { vertsChanged = true; }
    public void UpdateUVs() { uvsChanged = true; }
    public void UpdateColors() { colorsChanged = true; }
    public void UpdateBounds() { boundsRequested = true; }

    public void ScheduleBoundsRefresh(float seconds)
    {
        boundsRefreshInterval = seconds;
        InvokeRepeating(kBoundsRefresh, seconds, seconds);
    }

    public void CancelBoundsRefresh()
    {
        CancelInvoke(kBoundsRefresh);
    }

    // ---- pixel conversions ----

    public Vector2 PixelExtentToUV(float x, float y)
    {
        if (texture == null)
            return Vector2.zero;
        return new Vector2(x / texture.width, y / texture.height);
    }

    public Vector2 PixelExtentToUV(int x, int y)
    {
        return PixelExtentToUV((float)x, (float)y);
    }

    // An axis one pixel long has a single position: 0.
    public Vector2 PixelPointToUV(float x, float y)
    {
        if (texture == null)
            return Vector2.zero;
        int w = texture.width - 1, h = texture.height - 1;
        return new Vector2(w > 0 ? x / w : 0f, h > 0 ? 1f - y / h : 0f);
    }

    public Vector2 PixelPointToUV(int x, int y)
    {
        return PixelPointToUV((float)x, (float)y);
    }

    // ---- uploads ----

    void Upload(bool playing)
    {
        if (mesh == null)
            return;
        if (rebuildMesh)
        {
            rebuildMesh = colorsChanged = vertsChanged = uvsChanged = boundsRequested = false;
            skinnedRenderer.bones = bones;
            mesh.Clear();
            mesh.vertices = vertices;
            mesh.bindposes = bindPoses;
            mesh.boneWeights = boneWeights;
            mesh.uv = uvs;
            mesh.colors = colors;
            mesh.triangles = triangles;
            if (playing)
            {
                mesh.RecalculateNormals();
                if (autoRefreshBounds)
                    mesh.RecalculateBounds();
            }
            return;
        }
        if (vertsChanged)
        {
            vertsChanged = false;
            if (autoRefreshBounds || !playing)
                boundsRequested = true;
            mesh.vertices = vertices;
        }
        if (boundsRequested)
        {
            mesh.RecalculateBounds();
            boundsRequested = false;
        }
        if (colorsChanged)
        {
            colorsChanged = false;
            mesh.colors = colors;
        }
        if (uvsChanged)
        {
            uvsChanged = false;
            mesh.uv = uvs;
        }
    }

    public virtual void Update()
    {
        if (!Application.isPlaying)
            Upload(false);
    }

    public virtual void LateUpdate()
    {
        Upload(true);
    }

    // ---- editor gizmos ----

    public virtual void OnDrawGizmos()
    {
        if (showBoundsGizmo)
            DrawBoundsGizmo();
    }

    public virtual void OnDrawGizmosSelected()
    {
        DrawBoundsGizmo();
    }

    void DrawBoundsGizmo()
    {
        if (skinnedRenderer == null)
            return;
        Gizmos.color = Color.yellow;
        Bounds bounds = skinnedRenderer.bounds;
        DrawCenterLines(bounds);
        Gizmos.DrawWireCube(bounds.center, bounds.size);
    }

    void DrawCenterLines(Bounds bounds)
    {
        Vector3 size = bounds.size;
        float length = Mathf.Max(size.x, Mathf.Max(size.y, size.z)) * 0.015f;
        Vector3 center = bounds.center;
        Gizmos.DrawLine(center - Vector3.up * length, center + Vector3.up * length);
        Gizmos.DrawLine(center - Vector3.right * length, center + Vector3.right * length);
        Gizmos.DrawLine(center - Vector3.forward * length, center + Vector3.forward * length);
    }
}
