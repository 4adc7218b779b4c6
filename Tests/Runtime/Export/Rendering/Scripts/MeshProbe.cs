using System;
using OrvexEngine;

namespace OrvexTests
{
    // The mesh tables of the rendering binding tests. Each returns its
    // failures; the C# side of a case never sees the log, the C++ side checks it.
    public static partial class BindingProbe
    {
        private static readonly Vector3 Back = new Vector3(0, 0, -1);

        private static Mesh Triangle()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0) };
            mesh.triangles = new int[] { 0, 1, 2 };
            return mesh;
        }

        private static Vector3[] Positions(int count)
        {
            Vector3[] positions = new Vector3[count];
            for (int i = 0; i < count; ++i)
                positions[i] = new Vector3(i, i * 0.5f, -i);
            return positions;
        }

        public static string[] ChannelsRoundTrip()
        {
            Check c = new Check();
            Mesh mesh = new Mesh();
            Vector3[] vertices = { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0), new Vector3(1, 1, 0) };
            Vector3[] normals = { Back, Back, Vector3.up, Vector3.right };
            Vector4[] tangents = { new Vector4(1, 0, 0, 1), new Vector4(0, 1, 0, -1), new Vector4(0, 0, 1, 1), new Vector4(1, 1, 0, 1) };
            Vector2[] uv = { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };
            Vector2[] uv2 = { new Vector2(0.5f, 0), new Vector2(0.25f, 1), new Vector2(0, 0.75f), new Vector2(1, 0.125f) };
            Color32[] colors32 = { new Color32(255, 0, 0, 255), new Color32(0, 255, 0, 128), new Color32(0, 0, 255, 0), new Color32(1, 2, 3, 4) };
            mesh.vertices = vertices;
            mesh.normals = normals;
            mesh.tangents = tangents;
            mesh.uv = uv;
            mesh.uv2Alias = uv2;
            mesh.colors32 = colors32;
            mesh.triangles = new int[] { 0, 2, 1, 1, 2, 3 };
            c.That(mesh.vertexCount == 4, "vertexCount");
            c.Same(mesh.vertices, vertices, "vertices");
            c.Same(mesh.normals, normals, "normals");
            c.Same(mesh.tangents, tangents, "tangents");
            c.Same(mesh.uv, uv, "uv");
            c.Same(mesh.uv2, uv2, "uv2");
            c.Same(mesh.colors32, colors32, "colors32");
            c.Same(mesh.triangles, new int[] { 0, 2, 1, 1, 2, 3 }, "triangles");

            // Float colours are stored as bytes: exact for multiples of 1/255.
            Color[] colors = { new Color(1, 0, 0, 1), new Color(0, 51 / 255f, 1, 0), new Color(0, 0, 0, 1), new Color(1, 1, 1, 1) };
            mesh.colors = colors;
            c.Same(mesh.colors, colors, "colors");

            Bounds bounds = new Bounds(new Vector3(1, 2, 3), new Vector3(4, 6, 8));
            mesh.bounds = bounds;
            c.That(mesh.bounds.center == bounds.center && mesh.bounds.extents == bounds.extents, "bounds");
            mesh.RecalculateBounds();
            c.That(mesh.bounds.center == new Vector3(0.5f, 0.5f, 0) && mesh.bounds.extents == new Vector3(0.5f, 0.5f, 0),
                   "recalculated bounds " + mesh.bounds.center + " " + mesh.bounds.extents);

            mesh.normals = null;
            mesh.RecalculateNormals();
            Vector3[] recalculated = mesh.normals;
            c.That(recalculated.Length == 4 && recalculated[3] == Back, "recalculated normals face -z");

            BoneWeight weight = new BoneWeight();
            weight.weight0 = 1;
            BoneWeight[] weights = { weight, weight, weight, weight };
            mesh.bindposes = new Matrix4x4[] { Matrix4x4.identity };
            mesh.boneWeights = weights;
            c.Same(mesh.boneWeights, weights, "boneWeights");
            c.Same(mesh.bindposes, new Matrix4x4[] { Matrix4x4.identity }, "bindposes");

            mesh.Clear();
            c.That(mesh.vertexCount == 0 && mesh.triangles.Length == 0, "Clear empties the mesh");
            return c.Result();
        }

        // A new mesh lacks every channel; each reads as an empty array.
        public static string[] AbsentChannelsReadEmpty()
        {
            Check c = new Check();
            Mesh mesh = new Mesh();
            c.Empty(mesh.vertices, "vertices of a new mesh");
            mesh.vertices = Positions(3);
            c.Empty(mesh.normals, "normals");
            c.Empty(mesh.tangents, "tangents");
            c.Empty(mesh.uv, "uv");
            c.Empty(mesh.uv2, "uv2");
            c.Empty(mesh.colors, "colors");
            c.Empty(mesh.colors32, "colors32");
            c.Empty(mesh.triangles, "triangles");
            c.Empty(mesh.boneWeights, "boneWeights");
            c.Empty(mesh.bindposes, "bindposes");
            return c.Result();
        }

        // The vertex count the mesh holds after setting `count` vertices.
        public static int VertexCountAfterSetting(int count)
        {
            Mesh mesh = Triangle();
            mesh.vertices = Positions(count);
            return mesh.vertexCount;
        }

        public static string[] SubMeshes()
        {
            Check c = new Check();
            Mesh mesh = new Mesh();
            mesh.vertices = Positions(6);
            mesh.subMeshCount = 3;
            mesh.SetTriangles(new int[] { 0, 1, 2 }, 0);
            mesh.SetTriangles(new int[] { 3, 4, 5 }, 1);
            mesh.SetTriangleStrip(new int[] { 0, 1, 2, 3 }, 2);
            c.That(mesh.subMeshCount == 3, "three sub-meshes");
            c.Same(mesh.GetTriangles(1), new int[] { 3, 4, 5 }, "sub-mesh 1");
            c.Same(mesh.GetTriangleStrip(2), new int[] { 0, 1, 2, 3 }, "strip of sub-mesh 2");
            c.Empty(mesh.GetTriangleStrip(0), "strip of a list sub-mesh");
            c.That(mesh.GetTriangles(2).Length == 6, "a strip of four reads as two triangles");
            c.That(mesh.triangles.Length == 12, "all sub-meshes in order");

            mesh.SetTrianglesDontRebuildCollisionTriangles(new int[] { 5, 4, 3 }, false, 0);
            c.Same(mesh.GetTriangles(0), new int[] { 5, 4, 3 }, "set without the collision rebuild");

            mesh.triangles = new int[] { 2, 1, 0 };
            c.That(mesh.subMeshCount == 1, "set_triangles leaves one sub-mesh");
            c.Same(mesh.GetTriangles(0), new int[] { 2, 1, 0 }, "and it holds the new indices");
            return c.Result();
        }

        // Each bad call is refused with a log line and leaves the mesh as it was.
        public static string[] BadMeshDataIsRefused()
        {
            Check c = new Check();
            Mesh mesh = Triangle();
            Vector3[] before = mesh.vertices;
            mesh.normals = new Vector3[2];
            mesh.uv = new Vector2[4];
            mesh.colors = new Color[1];
            mesh.boneWeights = new BoneWeight[5];
            mesh.triangles = new int[] { 0, 1, 3 };
            mesh.SetTriangles(new int[] { 0, 1 }, 0);
            mesh.SetTriangles(new int[] { 0, 1, -1 }, 0);
            mesh.SetTriangles(new int[] { 0, 1, 2 }, 1);
            mesh.SetTriangles(new int[] { 0, 1, 2 }, -1);
            mesh.SetTriangles(null, 0);
            mesh.vertices = Positions(2);
            mesh.subMeshCount = -1;
            c.Empty(mesh.GetTriangles(5), "triangles of a sub-mesh past the end");
            c.Empty(mesh.GetTriangleStrip(-2), "strip of a negative sub-mesh");
            c.Empty(mesh.normals, "no normals");
            c.Empty(mesh.uv, "no uv");
            c.Empty(mesh.colors, "no colors");
            c.Empty(mesh.boneWeights, "no bone weights");
            c.Same(mesh.vertices, before, "vertices");
            c.Same(mesh.triangles, new int[] { 0, 1, 2 }, "triangles");
            c.That(mesh.subMeshCount == 1, "sub-mesh count");
            return c.Result();
        }

        public static string[] DestroyedMeshRaises()
        {
            Check c = new Check();
            Mesh mesh = Triangle();
            OrvexEngine.Object.DestroyImmediate(mesh);
            c.That(mesh == null, "a destroyed mesh equals null");
            c.Throws<NullReferenceException>("vertices", () => { Vector3[] v = mesh.vertices; });
            c.Throws<NullReferenceException>("set_vertices", () => mesh.vertices = Positions(3));
            c.Throws<NullReferenceException>("triangles", () => mesh.SetTriangles(new int[] { 0, 1, 2 }, 0));
            c.Throws<NullReferenceException>("bounds", () => { Bounds b = mesh.bounds; });
            c.Throws<NullReferenceException>("RecalculateNormals", () => mesh.RecalculateNormals());
            c.Throws<NullReferenceException>("subMeshCount", () => mesh.subMeshCount = 2);
            Mesh none = null;
            // The runtime's own check, before any binding runs.
            c.Throws<NullReferenceException>("a null mesh", () => none.Clear(), false);
            return c.Result();
        }

        // Two triangles combined, the second moved by (5, 0, 0); a destroyed
        // input is skipped; a destroyed output raises.
        public static string[] CombinedFromScripts()
        {
            Check c = new Check();
            Mesh gone = Triangle();
            OrvexEngine.Object.DestroyImmediate(gone);
            MeshCombineEntry first = new MeshCombineEntry();
            first.mesh = Triangle();
            first.transform = Matrix4x4.identity;
            MeshCombineEntry second = first;
            second.mesh = Triangle();
            second.transform = Matrix4x4.TRS(new Vector3(5, 0, 0), Quaternion.identity, new Vector3(1, 1, 1));
            MeshCombineEntry skipped = first;
            skipped.mesh = gone;
            Mesh combined = new Mesh();
            combined.CombineMeshes(new MeshCombineEntry[] { first, skipped, second });
            c.That(combined.vertexCount == 6, "six vertices");
            c.Same(combined.triangles, new int[] { 0, 1, 2, 3, 4, 5 }, "triangles renumbered");
            c.That(combined.vertices[4] == new Vector3(6, 0, 0), "the second moved by its matrix");
            combined.CombineMeshes(new MeshCombineEntry[] { first, second }, false);
            c.That(combined.subMeshCount == 2, "one sub-mesh per entry");
            c.Same(combined.GetTriangles(1), new int[] { 3, 4, 5 }, "the second sub-mesh");
            OrvexEngine.Object.DestroyImmediate(combined);
            c.Throws<NullReferenceException>("CombineMeshes", () => combined.CombineMeshes(new MeshCombineEntry[] { first }));
            return c.Result();
        }

        // The filter's mesh: returns the mesh `sharedMesh` reads back.
        public static string[] FilterHoldsItsMesh(MeshFilter filter)
        {
            Check c = new Check();
            Mesh mesh = Triangle();
            filter.sharedMesh = mesh;
            c.That(object.ReferenceEquals(filter.sharedMesh, mesh), "sharedMesh reads back the same wrapper");
            filter.mesh = null;
            c.That(filter.sharedMesh == null, "mesh = null clears it");
            filter.mesh = mesh;
            c.That(object.ReferenceEquals(filter.sharedMesh, mesh), "mesh sets it too");
            return c.Result();
        }

        public static Mesh NewDestroyedMesh()
        {
            Mesh mesh = Triangle();
            OrvexEngine.Object.DestroyImmediate(mesh);
            return mesh;
        }

        public static void SetSharedMesh(MeshFilter filter, Mesh mesh)
        {
            filter.sharedMesh = mesh;
        }

        public static void SetMesh(MeshFilter filter, Mesh mesh)
        {
            filter.mesh = mesh;
        }
    }
}
