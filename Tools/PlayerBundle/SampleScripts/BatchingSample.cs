using OrvexEngine;

// Fifty small cubes bob in a ring around the level; being small and sharing
// one material they are drawn together as dynamic batches. Beside them
// stands a row of eight cubes of rising height combined into one mesh.
public class BatchingSample : MonoBehaviour
{
    private const int Count = 50;
    private Transform[] cubes;
    private Vector3[] homes;

    void Start()
    {
        cubes = new Transform[Count];
        homes = new Vector3[Count];
        for (int i = 0; i < Count; ++i)
        {
            GameObject cube = GameObject.CreatePrimitive(PrimitiveType.Cube);
            cube.name = "Small Cube " + i;
            float angle = i * (6.2831853f / Count);
            homes[i] = new Vector3(Mathf.Cos(angle) * 4.0f, 1.5f, Mathf.Sin(angle) * 4.0f);
            cube.transform.position = homes[i];
            cube.transform.localScale = new Vector3(0.25f, 0.25f, 0.25f);
            cubes[i] = cube.transform;
        }

        GameObject first = cubes[0].gameObject;
        Mesh cubeMesh = first.GetComponent<MeshFilter>().sharedMesh;
        MeshCombineEntry[] row = new MeshCombineEntry[8];
        for (int i = 0; i < row.Length; ++i)
        {
            row[i].mesh = cubeMesh;
            float height = 0.5f + 0.25f * i;
            row[i].transform = Matrix4x4.TRS(new Vector3(-2.1f + 0.6f * i, height * 0.5f, 6.0f), Quaternion.identity,
                                             new Vector3(0.5f, height, 0.5f));
        }
        Mesh combined = new Mesh();
        combined.CombineMeshes(row);
        GameObject wall = new GameObject("Combined Row");
        wall.AddComponent<MeshFilter>().sharedMesh = combined;
        wall.AddComponent<MeshRenderer>().sharedMaterial = first.GetComponent<MeshRenderer>().sharedMaterial;
        Debug.Log(string.Format("Combined {0} cubes into one mesh of {1} vertices", row.Length, combined.vertexCount));
    }

    void Update()
    {
        float t = Time.time;
        for (int i = 0; i < Count; ++i)
            cubes[i].position = homes[i] + new Vector3(0.0f, 0.5f * Mathf.Sin(t * 2.0f + i * 0.4f), 0.0f);
    }
}
