using System.Collections;
using OrvexEngine;

// Counts seconds in a coroutine.
public class Ticker : MonoBehaviour
{
    void Start()
    {
        StartCoroutine(Tick());
    }

    IEnumerator Tick()
    {
        int ticks = 0;
        while (true)
        {
            yield return new WaitForSeconds(1.0f);
            ticks++;
            Debug.Log("Tick " + ticks);
        }
    }
}
