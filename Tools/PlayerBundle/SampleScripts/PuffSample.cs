using OrvexEngine;

// From 0.5 s on, every 3 s fires a copy of the idle "Puff" (a one-shot burst
// that removes itself once its particles are gone); every 3 s turns the
// "Sparkler" off or on.
public class PuffSample : MonoBehaviour
{
    private GameObject puff;
    private ParticleEmitter sparkler;
    private bool sparkling = true;
    private float nextPuff = 0.5f;
    private float nextToggle = 3.0f;

    void Start()
    {
        puff = GameObject.Find("Puff");
        sparkler = GameObject.Find("Sparkler").particleEmitter;
    }

    void Update()
    {
        if (Time.time >= nextPuff)
        {
            nextPuff += 3.0f;
            GameObject copy = (GameObject)Instantiate(puff, puff.transform.position, puff.transform.rotation);
            copy.particleEmitter.emit = true;
            Debug.Log(string.Format("Puff at t={0:F2}s", Time.time));
        }
        if (Time.time >= nextToggle)
        {
            nextToggle += 3.0f;
            sparkling = !sparkling;
            sparkler.emit = sparkling;
            Debug.Log(string.Format("Sparkler {0} at t={1:F2}s", sparkling ? "on" : "off", Time.time));
        }
    }
}
