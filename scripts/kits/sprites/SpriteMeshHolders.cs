using System.Runtime.CompilerServices;
using OrvexEngine;

// The quad's arrays that a sprite writes, and their publication.
public interface ISpriteMeshHolder
{
    SpriteRoot Sprite { get; set; }
    Texture Texture { get; }
    Material Material { get; }
    Vector3[] Vertices { get; }
    Vector2[] UVs { get; }
    Vector2[] UVs2 { get; }
    bool UseUV2 { get; set; }
    void Init();
    void UpdateVerts();
    void UpdateUVs();
    void SetColor(Color color);
    void Hide(bool hide);
    bool IsHidden { get; }
}

static class SpriteTextures
{
    public const string kMainTexture = "_MainTex";
}

// A sprite's own mesh on its own game object.
public class StandaloneMeshHolder : ISpriteMeshHolder
{
    protected SpriteRoot sprite;
    protected MeshFilter meshFilter;
    protected MeshRenderer meshRenderer;
    public Mesh mesh;
    protected Texture texture;
    protected Vector3[] vertices = new Vector3[4];
    protected Color[] colors = new Color[4];
    protected Vector2[] uvs = new Vector2[4];
    protected Vector2[] uvs2 = new Vector2[4];
    protected int[] triangles = new int[6];
    protected bool useUV2;

    public virtual SpriteRoot Sprite
    {
        get { return sprite; }
        set
        {
            sprite = value;
            if (value == null)
                return;
            if (value.MeshHolder != this)
                value.MeshHolder = this;
            GameObject go = value.gameObject;
            meshFilter = (MeshFilter)go.GetComponent(typeof(MeshFilter));
            if (meshFilter == null)
                meshFilter = (MeshFilter)go.AddComponent(typeof(MeshFilter));
            meshRenderer = (MeshRenderer)go.GetComponent(typeof(MeshRenderer));
            if (meshRenderer == null)
                meshRenderer = (MeshRenderer)go.AddComponent(typeof(MeshRenderer));
            mesh = meshFilter.sharedMesh;
            if (meshRenderer.sharedMaterial != null)
                texture = meshRenderer.sharedMaterial.GetTexture(SpriteTextures.kMainTexture);
        }
    }

    public virtual Texture Texture { get { return texture; } }

    public virtual Material Material
    {
        get { return meshRenderer == null ? null : meshRenderer.sharedMaterial; }
        set
        {
            meshRenderer.sharedMaterial = value;
            texture = value == null ? null : value.mainTexture;
            if (sprite != null && texture != null)
                sprite.SetTextureSize(texture);
        }
    }

    public virtual Vector3[] Vertices { get { return vertices; } }
    public virtual Vector2[] UVs { get { return uvs; } }
    public virtual Vector2[] UVs2 { get { return uvs2; } }
    public virtual bool UseUV2 { get { return useUV2; } set { useUV2 = value; } }

    public virtual Mesh Mesh
    {
        get
        {
            if (mesh == null)
                CreateMesh();
            return mesh;
        }
        set { mesh = value; }
    }

    public void CreateMesh()
    {
        meshFilter.sharedMesh = new Mesh();
        mesh = meshFilter.sharedMesh;
        if (sprite != null && sprite.keepAcrossLevels)
            Object.DontDestroyOnLoad(mesh);
    }

    public void MakePersistent()
    {
        if (mesh != null)
            Object.DontDestroyOnLoad(mesh);
    }

    public virtual void Init()
    {
        if (mesh == null)
            CreateMesh();
        mesh.Clear();
        mesh.vertices = vertices;
        mesh.uv = uvs;
        mesh.colors = colors;
        mesh.triangles = triangles;
        SetWindingOrder(sprite.winding);
        if (!sprite.uvsInitialized)
        {
            sprite.InitUVs();
            sprite.uvsInitialized = true;
        }
        sprite.SetPixelInset(sprite.pixelInset);
        if (sprite.matchScreenPixels)
        {
            if (texture == null && meshRenderer.sharedMaterial != null)
                texture = meshRenderer.sharedMaterial.GetTexture(SpriteTextures.kMainTexture);
            if (texture != null)
                sprite.SetTextureSize(texture);
            sprite.SetCamera(sprite.renderCamera != null ? sprite.renderCamera : Camera.main);
        }
        else if (!sprite.startHidden)
        {
            sprite.SetSize(sprite.width, sprite.height);
        }
        mesh.RecalculateNormals();
        sprite.SetColor(sprite.color);
    }

    public virtual void UpdateVerts()
    {
        mesh.vertices = vertices;
        mesh.RecalculateBounds();
    }

    public virtual void UpdateUVs()
    {
        if (mesh == null)
            return;
        mesh.uv = uvs;
        if (useUV2)
            mesh.uv2 = uvs2;
    }

    public virtual void SetColor(Color c)
    {
        for (int i = 0; i < 4; ++i)
            colors[i] = c;
        if (mesh != null)
            mesh.colors = colors;
    }

    public virtual void Hide(bool hide)
    {
        if (meshRenderer != null)
            meshRenderer.enabled = !hide;
    }

    public virtual bool IsHidden { get { return meshRenderer == null || !meshRenderer.enabled; } }

    // One triangle list for both windings: the sprite mirrors its corners instead.
    public virtual void SetWindingOrder(QuadWinding w)
    {
        triangles[0] = 0;
        triangles[1] = 3;
        triangles[2] = 1;
        triangles[3] = 3;
        triangles[4] = 2;
        triangles[5] = 1;
        if (mesh != null)
            mesh.triangles = triangles;
    }
}

// One slot of a SpriteManager's shared mesh.
public class ManagedMeshHolder : ILinkedListItem<ManagedMeshHolder>, ISpriteMeshHolder
{
    protected SpriteRoot sprite;
    protected SpriteManager manager;
    protected ManagedMeshHolder nextItem;
    protected ManagedMeshHolder prevItem;
    protected Vector3[] vertices = new Vector3[4];
    protected Vector2[] uvs = new Vector2[4];
    protected Vector2[] uvs2 = new Vector2[4];
    protected Material material;
    protected Texture texture;
    protected Vector3[] sharedVertices;
    protected Vector2[] sharedUVs;
    protected Vector2[] sharedUVs2;
    protected Color[] sharedColors;
    protected bool hidden;
    public int index;
    public int drawLayer;
    protected bool useUV2;
    public int[] vertexSlots = new int[4];
    public int[] uvSlots = new int[4];
    public int[] colorSlots = new int[4];
    // The manager keeps no second UV set: a holder asked for one says so once.
    bool warnedNoUV2;

    public ManagedMeshHolder PrevItem { get { return prevItem; } set { prevItem = value; } }
    public ManagedMeshHolder NextItem { get { return nextItem; } set { nextItem = value; } }

    public void SetBuffers(Vector3[] vertices, Vector2[] uvs, Vector2[] uvs2, Color[] colors)
    {
        sharedVertices = vertices;
        sharedUVs = uvs;
        sharedUVs2 = uvs2;
        sharedColors = colors;
    }

    public SpriteManager Manager { get { return manager; } }

    public void SetManager(SpriteManager m)
    {
        manager = m;
        SkinnedMeshRenderer drawer = m.SkinnedRenderer;
        material = drawer == null ? null : drawer.sharedMaterial;
        if (material != null)
            texture = material.GetTexture(SpriteTextures.kMainTexture);
    }

    public void ResetHidden()
    {
        hidden = false;
    }

    public virtual SpriteRoot Sprite
    {
        get { return sprite; }
        set
        {
            sprite = value;
            if (value != null)
                SetColor(value.color);
        }
    }

    public virtual Texture Texture { get { return texture; } }
    public virtual Material Material { get { return material; } }
    public virtual Vector3[] Vertices { get { return vertices; } }
    public virtual Vector2[] UVs { get { return uvs; } }
    public virtual Vector2[] UVs2 { get { return uvs2; } }
    public virtual bool UseUV2 { get { return useUV2; } set { useUV2 = value; } }

    public virtual void Init()
    {
        if (!sprite.Started)
            sprite.Start();
        if (!sprite.uvsInitialized)
        {
            sprite.InitUVs();
            sprite.uvsInitialized = true;
        }
        sprite.SetPixelInset(sprite.pixelInset);
        if (sprite.matchScreenPixels)
        {
            if (texture != null)
                sprite.SetTextureSize(texture);
            sprite.SetCamera(sprite.renderCamera != null ? sprite.renderCamera : Camera.main);
        }
        else if (!sprite.startHidden)
        {
            sprite.SetSize(sprite.width, sprite.height);
        }
        sprite.SetColor(sprite.color);
    }

    public virtual void UpdateVerts()
    {
        if (hidden)
            return;
        for (int i = 0; i < 4; ++i)
            sharedVertices[vertexSlots[i]] = vertices[i];
        manager.UpdatePositions();
    }

    public virtual void UpdateUVs()
    {
        PublishUVs();
    }

    public virtual void SetColor(Color c)
    {
        WriteColor(c);
    }

    // A sprite's own way into its slot, taken every frame by animated and
    // recoloured sprites: what UpdateUVs and SetColor do, without the
    // interface's dispatch. Sprites take it only for holders of exactly this
    // class, so an override is never passed by. Inlined into the sprite's
    // own publication, each component stored by itself: a vector made first
    // would be copied through the stack twice for every corner.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    internal void WriteUVs(float xMin, float yMin, float xMax, float yMax)
    {
        Vector2[] own = uvs, shared = sharedUVs;
        int[] slots = uvSlots;
        ref Vector2 o0 = ref own[0];
        o0.x = xMin;
        o0.y = yMax;
        ref Vector2 o1 = ref own[1];
        o1.x = xMin;
        o1.y = yMin;
        ref Vector2 o2 = ref own[2];
        o2.x = xMax;
        o2.y = yMin;
        ref Vector2 o3 = ref own[3];
        o3.x = xMax;
        o3.y = yMax;
        ref Vector2 s0 = ref shared[slots[0]];
        s0.x = xMin;
        s0.y = yMax;
        ref Vector2 s1 = ref shared[slots[1]];
        s1.x = xMin;
        s1.y = yMin;
        ref Vector2 s2 = ref shared[slots[2]];
        s2.x = xMax;
        s2.y = yMin;
        ref Vector2 s3 = ref shared[slots[3]];
        s3.x = xMax;
        s3.y = yMax;
        if (useUV2)
            PublishUVs2();
        manager.UpdateUVs();
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    internal void WriteColor(Color c)
    {
        int[] slots = colorSlots;
        Color[] shared = sharedColors;
        shared[slots[0]] = c;
        shared[slots[1]] = c;
        shared[slots[2]] = c;
        shared[slots[3]] = c;
        manager.UpdateColors();
    }

    void PublishUVs()
    {
        int[] slots = uvSlots;
        Vector2[] own = uvs, shared = sharedUVs;
        shared[slots[0]] = own[0];
        shared[slots[1]] = own[1];
        shared[slots[2]] = own[2];
        shared[slots[3]] = own[3];
        if (useUV2)
            PublishUVs2();
        manager.UpdateUVs();
    }

    void PublishUVs2()
    {
        if (sharedUVs2 != null)
        {
            for (int i = 0; i < 4; ++i)
                sharedUVs2[uvSlots[i]] = uvs2[i];
        }
        else if (!warnedNoUV2)
        {
            warnedNoUV2 = true;
            Debug.LogWarning("sprite manager " + manager.name + " keeps no second UV set; slot " + index +
                             " draws its first UVs only");
        }
    }

    public virtual void Hide(bool hide)
    {
        if (hide)
        {
            for (int i = 0; i < 4; ++i)
                vertices[i] = Vector3.zero;
            UpdateVerts();
            hidden = true;
            return;
        }
        hidden = false;
        if (sprite == null)
            return;
        if (sprite.matchScreenPixels)
            sprite.CalcSize();
        else
            sprite.SetSize(sprite.width, sprite.height);
    }

    public virtual bool IsHidden { get { return hidden; } }
}
