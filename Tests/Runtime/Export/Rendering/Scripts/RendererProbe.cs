using System;
using OrvexEngine;

namespace OrvexTests
{
    // The renderer and material tables of the rendering binding tests.
    public static partial class BindingProbe
    {
        private static bool SameList(Material[] actual, params Material[] expected)
        {
            if (actual == null || actual.Length != expected.Length)
                return false;
            for (int i = 0; i < actual.Length; ++i)
            {
                if (!object.ReferenceEquals(actual[i], expected[i]))
                    return false;
            }
            return true;
        }

        // The renderer starts without materials; a, b and c are three shared ones.
        public static string[] SharedMaterialLists(Renderer renderer, Material a, Material b, Material c)
        {
            Check check = new Check();
            check.That(renderer.sharedMaterial == null, "no material at first");
            check.That(SameList(renderer.sharedMaterials), "an empty list at first");
            renderer.sharedMaterial = a;
            check.That(SameList(renderer.sharedMaterials, a), "set_sharedMaterial gives a renderer without any one");

            renderer.sharedMaterials = new Material[] { a, b, c };
            renderer.sharedMaterial = c;
            check.That(SameList(renderer.sharedMaterials, c, b, c), "three materials keep three; only the first changes");
            renderer.material = b;
            check.That(SameList(renderer.sharedMaterials, b, b, c), "set_material is set_sharedMaterial");
            renderer.sharedMaterials = new Material[] { a, null };
            check.That(SameList(renderer.sharedMaterials, a, null), "a null element stays null");

            renderer.sharedMaterials = new Material[0];
            check.That(SameList(renderer.sharedMaterials), "an empty array leaves no materials");
            check.That(renderer.sharedMaterial == null, "and no first material");
            try
            {
                renderer.sharedMaterials = null;
                check.That(false, "a null array raises");
            }
            catch (NullReferenceException e)
            {
                check.That(e.Message == "material array is null", "null array message '" + e.Message + "'");
            }
            return check.Result();
        }

        public static string[] InstancedMaterials(Renderer renderer, Material a, Material b)
        {
            Check check = new Check();
            renderer.sharedMaterials = new Material[] { a, b };
            Material copy = renderer.material;
            check.That(copy != null && !object.ReferenceEquals(copy, a), "get_material hands out a copy");
            check.That(copy.name == a.name + " (Instance)", "named after the shared one: " + copy.name);
            check.That(object.ReferenceEquals(renderer.sharedMaterial, copy), "the copy takes the shared one's place");
            check.That(object.ReferenceEquals(renderer.material, copy), "asked again, the same copy");

            Material[] all = renderer.materials;
            check.That(all.Length == 2 && object.ReferenceEquals(all[0], copy), "materials keeps the first copy");
            check.That(!object.ReferenceEquals(all[1], b), "and copies the second");
            check.That(SameList(renderer.sharedMaterials, all), "the copies are the renderer's list now");
            check.That(a.color.Equals(copy.color), "the copy has the shared one's values");
            return check.Result();
        }

        public static string[] RendererOfAGameObject(Renderer renderer)
        {
            Check check = new Check();
            check.That(renderer is MeshRenderer, "a mesh renderer's wrapper is a MeshRenderer");
            check.That(object.ReferenceEquals(renderer.gameObject.renderer, renderer), "GameObject.renderer");
            check.That(object.ReferenceEquals(renderer.transform.renderer, renderer), "Component.renderer");
            check.That(renderer.enabled, "enabled at first");
            renderer.enabled = false;
            check.That(!renderer.enabled, "disabled");
            renderer.enabled = true;

            MeshFilter filter = renderer.gameObject.AddComponent<MeshFilter>();
            filter.sharedMesh = Triangle();
            renderer.transform.position = new Vector3(10, 0, 0);
            Bounds bounds = renderer.bounds;
            check.That(bounds.center == new Vector3(10.5f, 0.5f, 0) && bounds.extents == new Vector3(0.5f, 0.5f, 0),
                       "bounds in world space: " + bounds.center + " " + bounds.extents);

            GameObject bare = new GameObject("Bare");
            check.That(bare.renderer == null && bare.transform.renderer == null, "no renderer: null");
            return check.Result();
        }

        // Sets colours by name and through the main-colour shortcut, and a
        // texture through the main-texture shortcut; C++ reads them back.
        public static string[] MaterialProperties(Material material, Texture texture)
        {
            Check check = new Check();
            material.color = new Color(0.25f, 0.5f, 0.75f, 1);
            check.That(material.GetColor("_Color").Equals(new Color(0.25f, 0.5f, 0.75f, 1)), "color is _Color");
            material.SetColor("_Tint", new Color(1, 0, 0, 0.5f));
            check.That(material.GetColor("_Tint").Equals(new Color(1, 0, 0, 0.5f)), "any colour by name");
            check.That(material.GetColor(null).Equals(new Color(0, 0, 0, 0)), "a null name names nothing");

            check.That(material.mainTexture == null, "no main texture at first");
            material.mainTexture = texture;
            check.That(object.ReferenceEquals(material.GetTexture("_MainTex"), texture), "mainTexture is _MainTex");
            material.SetTexture("_MainTex", null);
            check.That(material.mainTexture == null, "cleared");
            material.SetTexture("_MainTex", texture);
            material.renderQueue = 3000;
            return check.Result();
        }

        public static string[] DestroyedRenderersAndMaterialsRaise(Renderer renderer, Material material)
        {
            Check check = new Check();
            check.That(renderer == null && material == null, "destroyed objects equal null");
            check.Throws<NullReferenceException>("enabled", () => renderer.enabled = true);
            check.Throws<NullReferenceException>("material", () => { Material m = renderer.material; });
            check.Throws<NullReferenceException>("sharedMaterials", () => renderer.sharedMaterials = null);
            check.Throws<NullReferenceException>("bounds", () => { Bounds b = renderer.bounds; });
            check.Throws<NullReferenceException>("color", () => material.color = Color.red);
            check.Throws<NullReferenceException>("GetTexture", () => material.GetTexture("_MainTex"));
            check.Throws<NullReferenceException>("renderQueue", () => material.renderQueue = 1);
            return check.Result();
        }

        // A destroyed material in a list is no material.
        public static string[] DestroyedMaterialInAList(Renderer renderer, Material alive, Material destroyed)
        {
            Check check = new Check();
            renderer.sharedMaterials = new Material[] { destroyed, alive };
            check.That(SameList(renderer.sharedMaterials, null, alive), "the destroyed one is stored as none");
            return check.Result();
        }

        // Two 4 x 4 quads side by side, each in one colour, on the game
        // object's filter and renderer.
        public static string[] BuildTwoColouredQuads(GameObject drawn, Material material)
        {
            Check check = new Check();
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] {
                new Vector3(-4, -2, 0), new Vector3(0, -2, 0), new Vector3(-4, 2, 0), new Vector3(0, 2, 0),
                new Vector3(0, -2, 0), new Vector3(4, -2, 0), new Vector3(0, 2, 0), new Vector3(4, 2, 0) };
            mesh.uv = new Vector2[] {
                new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1),
                new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };
            Color reddish = new Color(0.8f, 0.2f, 0, 1);
            Color blue = new Color(0, 0.4f, 1, 1);
            mesh.colors = new Color[] { reddish, reddish, reddish, reddish, blue, blue, blue, blue };
            mesh.triangles = new int[] { 0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7 };
            mesh.RecalculateBounds();
            drawn.GetComponent<MeshFilter>().sharedMesh = mesh;
            drawn.renderer.sharedMaterial = material;
            check.That(drawn.renderer.bounds.extents == new Vector3(4, 2, 0), "bounds " + drawn.renderer.bounds.extents);
            return check.Result();
        }
    }
}
