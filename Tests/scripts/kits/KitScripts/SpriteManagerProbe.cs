using System.Reflection;
using OrvexEngine;

namespace BehaviourTests
{
    public static class SpriteManagerProbe
    {
        static string F(float v) { return v.ToString("0.####"); }
        static string V(Vector2 v) { return "(" + F(v.x) + "," + F(v.y) + ")"; }

        static T Field<T>(object owner, string name)
        {
            System.Type type = owner.GetType();
            FieldInfo field = null;
            for (; field == null && type != null; type = type.BaseType)
                field = type.GetField(name, BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public);
            return (T)field.GetValue(owner);
        }

        // A manager drawing with the material, whose main texture is made here.
        public static SpriteManager NewManager(string name, Material material, int textureWidth, int textureHeight)
        {
            GameObject go = new GameObject(name);
            SkinnedMeshRenderer drawer = (SkinnedMeshRenderer)go.AddComponent(typeof(SkinnedMeshRenderer));
            if (material != null)
            {
                material.mainTexture = new Texture2D(textureWidth, textureHeight);
                drawer.sharedMaterial = material;
            }
            return (SpriteManager)go.AddComponent(typeof(SpriteManager));
        }

        static ProbeSprite Add(SpriteManager manager, string name, int layer)
        {
            ProbeSprite s = (ProbeSprite)new GameObject(name).AddComponent(typeof(ProbeSprite));
            s.Managed = true;
            s.drawLayer = layer;
            s.width = 2f;
            s.height = 2f;
            manager.AddSprite(s);
            return s;
        }

        static int Slot(SpriteRoot sprite)
        {
            ManagedMeshHolder h = sprite.MeshHolder as ManagedMeshHolder;
            return h == null ? -1 : h.index;
        }

        static string Block(SpriteManager manager, int k)
        {
            int[] triangles = Field<int[]>(manager, "triangles");
            string text = "";
            for (int j = 0; j < 6; ++j)
                text += (j > 0 ? "," : "") + triangles[6 * k + j];
            return text;
        }

        public static string Slots(Material material)
        {
            SpriteManager m = NewManager("Slots", material, 256, 256);
            string text = "slots";
            ProbeSprite first = null;
            for (int i = 0; i < 11; ++i)
            {
                ProbeSprite s = Add(m, "S" + i, 0);
                if (first == null)
                    first = s;
                if (i < 2 || i == 10)
                    text += " " + Slot(s);
            }
            text += " of " + Field<ManagedMeshHolder[]>(m, "holders").Length + " " + (m.GetHolder(20) == null);
            // Adding again changes nothing; the slot freed last is reused first.
            text += "\nagain " + (m.AddSprite(first) == first.MeshHolder);
            ProbeSprite second = (ProbeSprite)GameObject.Find("S1").GetComponent(typeof(ProbeSprite));
            m.RemoveSprite(second);
            m.RemoveSprite(first);
            text += " reuse " + Slot(Add(m, "T", 0)) + " " + (second.MeshHolder == null) + m.AlreadyAdded(second);
            // Freeing a free slot again does nothing.
            LumoLinkedList<ManagedMeshHolder> free = Field<LumoLinkedList<ManagedMeshHolder>>(m, "freeHolders");
            int freeCount = free.Count;
            m.RemoveSprite(m.GetHolder(9));
            m.RemoveSprite(m.GetHolder(9));
            text += "\nfree twice " + freeCount + " " + free.Count;
            return text;
        }

        public static string Order(Material material)
        {
            SpriteManager m = NewManager("Order", material, 256, 256);
            ProbeSprite five = Add(m, "Five", 5);
            Add(m, "Three", 3);
            string text = "layers " + Block(m, 8) + " " + Block(m, 9) + " free first " + (Field<int[]>(m, "triangles")[47] < 32);
            ManagedMeshHolder last = (ManagedMeshHolder)five.MeshHolder;
            m.MoveToFront(last);
            text += "\nfront " + last.drawLayer + " " + Block(m, 9);
            m.MoveToBack(last);
            text += "\nback " + last.drawLayer + " " + Block(m, 0);
            m.winding = QuadWinding.CounterClockwise;
            m.SortDrawOrder();
            text += "\nccw " + Block(m, 0);
            return text;
        }
    
        static string Corners(SpriteManager m, int slot)
        {
            Vector3[] v = Field<Vector3[]>(m, "vertices");
            string text = "";
            for (int c = 0; c < 4; ++c)
                text += v[4 * slot + c] == Vector3.zero ? "0" : "v";
            return text;
        }

        public static string Mends(Material a, Material b)
        {
            SpriteManager first = NewManager("First", a, 256, 256);
            SpriteManager second = NewManager("Second", b, 256, 256);
            ProbeSprite s = Add(first, "Moved", 0);
            string text = "first " + Corners(first, 9);
            second.AddSprite(s);
            text += " moved " + first.AlreadyAdded(s) + second.AlreadyAdded(s) + " " + Corners(first, 9) + " " +
                    Corners(second, 9) + " " + (s.spriteManager == second);
            s.Hide(true);
            text += "\nhidden " + Corners(second, 9);
            s.Hide(false);
            text += " shown " + Corners(second, 9);
            return text;
        }

        // Moving sprites asks for no upload: their bones place them.
        public static string Moves(Material material, int count)
        {
            SpriteManager m = NewManager("Moves", material, 256, 256);
            ProbeSprite[] sprites = new ProbeSprite[count];
            for (int i = 0; i < count; ++i)
                sprites[i] = Add(m, "M" + i, 0);
            m.LateUpdate();
            for (int i = 0; i < count; ++i)
                sprites[i].transform.position = new Vector3(i, 1f, 2f);
            string text = Field<bool>(m, "vertsChanged") + " " + Field<bool>(m, "rebuildMesh");
            sprites[0].SetColor(Color.red);
            return text + " " + Field<bool>(m, "colorsChanged") + Field<bool>(m, "vertsChanged");
        }

        public static string PixelConversions(Material material)
        {
            SpriteManager m = NewManager("Pixels", material, 256, 128);
            string text = V(m.PixelPointToUV(0, 0)) + V(m.PixelPointToUV(255, 127)) + V(m.PixelExtentToUV(64, 32));
            SpriteManager thin = NewManager("Thin", material, 1, 256);
            text += " thin " + V(thin.PixelPointToUV(0, 0)) + V(thin.PixelPointToUV(0, 255));
            SpriteManager none = NewManager("None", null, 0, 0);
            return text + " none " + V(none.PixelPointToUV(3, 3));
        }

        // Scene data that a manager cannot use: a logged line, not a fault.
        public static string BadSetUp(Material material)
        {
            GameObject go = new GameObject("NoRenderer");
            SpriteManager bare = (SpriteManager)go.AddComponent(typeof(SpriteManager));
            string text = "bare " + bare.IsInitialized;
            GameObject late = new GameObject("Late");
            late.active = false;
            SkinnedMeshRenderer drawer = (SkinnedMeshRenderer)late.AddComponent(typeof(SkinnedMeshRenderer));
            drawer.sharedMaterial = material;
            SpriteManager zero = (SpriteManager)late.AddComponent(typeof(SpriteManager));
            zero.growthBlockSize = 0;
            late.active = true;
            Add(zero, "Z1", 0);
            Add(zero, "Z2", 0);
            text += " zero " + zero.growthBlockSize + " " + Field<ManagedMeshHolder[]>(zero, "holders").Length;
            ProbeSprite two = Add(zero, "UV2", 0);
            two.MeshHolder.UseUV2 = true;
            two.SetUVs(new Rect(0f, 0f, 0.5f, 0.5f));
            two.SetUVs(new Rect(0f, 0f, 0.25f, 0.5f));
            return text + " uv " + (two.MeshHolder.UVs[2].x);
        }
    }
}
