using System.Runtime.CompilerServices;
using OrvexEngine;

namespace BenchmarkScripts
{
    // Loops that run inside the runtime, so each measured item is the
    // script-side operation and nothing else.
    public static class RenderingProbe
    {
        private static Vector3[] s_Vertices;

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void EmptyCall(Renderer renderer);

        public static Mesh NewMesh(int vertexCount)
        {
            s_Vertices = new Vector3[vertexCount];
            for (int i = 0; i < vertexCount; ++i)
                s_Vertices[i] = new Vector3(i, i * 0.5f, -i);
            Mesh mesh = new Mesh();
            mesh.vertices = s_Vertices;
            return mesh;
        }

        public static int SetVertices(Mesh mesh, int count)
        {
            for (int i = 0; i < count; ++i)
                mesh.vertices = s_Vertices;
            return count;
        }

        public static int GetVertices(Mesh mesh, int count)
        {
            int total = 0;
            for (int i = 0; i < count; ++i)
                total += mesh.vertices.Length;
            return total;
        }

        public static int GetMaterial(Renderer renderer, int count)
        {
            int found = 0;
            for (int i = 0; i < count; ++i)
            {
                if ((object)renderer.material != null)
                    ++found;
            }
            return found;
        }

        public static int CallEmpty(Renderer renderer, int count)
        {
            for (int i = 0; i < count; ++i)
                EmptyCall(renderer);
            return count;
        }
    }
}
