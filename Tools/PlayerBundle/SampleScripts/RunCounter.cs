using System.IO;
using OrvexEngine;

// Counts the runs of the sample in a signed preference. The signing secret
// and the salts are the bundle's settings ("signing.txt" in the data folder:
// the secret on the first line, one salt a line after it).
public class RunCounter : MonoBehaviour
{
    void Start()
    {
        string path = Path.Combine(Application.dataPath, "signing.txt");
        if (!File.Exists(path))
        {
            Debug.LogError("RunCounter: the signing settings are missing");
            return;
        }
        string[] lines = File.ReadAllLines(path);
        if (lines.Length < 2)
        {
            Debug.LogError("RunCounter: the signing settings need a secret and a salt");
            return;
        }
        string[] salts = new string[lines.Length - 1];
        System.Array.Copy(lines, 1, salts, 0, salts.Length);
        SignedPlayerPrefs.Install(lines[0], salts);
        int runs = SignedPlayerPrefs.GetInt("sample runs", 0) + 1;
        SignedPlayerPrefs.SetInt("sample runs", runs);
        Debug.Log("Signed run counter: run " + runs);
    }
}
