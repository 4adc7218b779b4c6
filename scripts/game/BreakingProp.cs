using System.Collections;
using OrvexEngine;

// A thrown object's burst form: two rigid halves blown apart by two
// explosion forces from beside the prop, put back in place a while later.
// The halves fall where they will until the next break puts them home.
//
// A break while an earlier one still waits to be put back makes that wait
// stale: its reassembly would freeze the new halves in mid-flight.
public class BreakingProp : MonoBehaviour
{
    public Rigidbody halfA;
    public Rigidbody halfB;
    public Transform ownTransform;
    public float forceA;
    public float forceB;
    public Vector3 explosionPoint;
    public Vector3 restLocalPosition;
    public float reassembleDelay;
    public Vector3 halfAHome;
    public Vector3 halfBHome;

    // Counts the breaks; a reassembly made for an earlier one is stale.
    public int breaks;

    public void Start()
    {
        ownTransform = transform;
        halfAHome = halfA.transform.localPosition;
        halfBHome = halfB.transform.localPosition;
        halfA.isKinematic = true;
        halfB.isKinematic = true;
    }

    public void Break()
    {
        halfA.transform.localPosition = halfAHome;
        halfB.transform.localPosition = halfBHome;
        Vector3 side = new Vector3(transform.position.x > 0f ? 0.5f : -0.5f, 0f, 0f);
        explosionPoint = side + transform.position;
        Explode();
    }

    public void Explode()
    {
        halfA.isKinematic = false;
        halfB.isKinematic = false;
        halfA.AddExplosionForce(forceA, explosionPoint, 10f, 10f);
        halfB.AddExplosionForce(forceB, explosionPoint, 10f, 100f);
        breaks += 1;
        StartCoroutine(Reassemble());
    }

    // The delay is in game seconds.
    IEnumerator Reassemble()
    {
        int made = breaks;
        return PlayRoutine.After(reassembleDelay, () => made == breaks, () => {
            halfA.isKinematic = true;
            halfB.isKinematic = true;
            transform.localPosition = restLocalPosition;
        });
    }
}
