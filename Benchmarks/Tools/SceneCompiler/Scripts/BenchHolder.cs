using OrvexEngine;

// The benchmark's script component: six fields, two of them references.
public class BenchHolder : MonoBehaviour
{
    public int count;
    public float speed;
    public string title;
    public Vector3 offset;
    public GameObject target;
    public Camera view;
}
