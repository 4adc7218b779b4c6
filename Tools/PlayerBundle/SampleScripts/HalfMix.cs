using OrvexEngine;

// On the listener: halves the whole mix for its first two seconds. It runs
// where the mixer runs, so it counts samples instead of asking the time.
public class HalfMix : MonoBehaviour
{
    private int left = -1;

    void OnAudioFilterRead(float[] data, int channels)
    {
        if (left < 0)
        {
            left = 2 * 44100 * channels;
            Debug.Log("HalfMix halves the mix for 2 s");
        }
        if (left == 0)
            return;
        int count = System.Math.Min(left, data.Length);
        for (int i = 0; i < count; ++i)
            data[i] *= 0.5f;
        left -= count;
        if (left == 0)
            Debug.Log("HalfMix lets the mix through");
    }
}
