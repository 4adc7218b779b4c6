using OrvexEngine;

// Logs the mirroring answers of SundrioTwoManager while enabled.
public class SundrioTwoEventListener : MonoBehaviour
{
    void OnEnable()
    {
        SundrioTwoManager.screenMirroringDidStartEvent += OnScreenMirroringDidStart;
        SundrioTwoManager.screenMirroringDidStopEvent += OnScreenMirroringDidStop;
    }

    void OnDisable()
    {
        SundrioTwoManager.screenMirroringDidStartEvent -= OnScreenMirroringDidStart;
        SundrioTwoManager.screenMirroringDidStopEvent -= OnScreenMirroringDidStop;
    }

    void OnScreenMirroringDidStart()
    {
        Debug.Log("screenMirroringDidStartEvent");
    }

    void OnScreenMirroringDidStop()
    {
        Debug.Log("screenMirroringDidStopEvent");
    }
}
