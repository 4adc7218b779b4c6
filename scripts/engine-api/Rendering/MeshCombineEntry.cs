namespace OrvexEngine
{
    // One input of Mesh.CombineMeshes: which sub-mesh of which mesh, moved by
    // which matrix. The engine reads the fields in this order.
    public struct MeshCombineEntry
    {
        public Mesh mesh;
        public int subMeshIndex;
        public Matrix4x4 transform;
    }
}
