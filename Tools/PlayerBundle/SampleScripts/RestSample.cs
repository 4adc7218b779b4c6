using OrvexEngine;

// Reads a JSON file of the streaming assets through the REST client and
// logs what it decoded at two and three quarter seconds, long after the
// request ended, so the line always stands in the same place of the log.
public class RestSample : MonoBehaviour
{
    string m_Result = "no answer";

    void Start()
    {
        RestClient client = new RestClient();
        client.baseUrl = "file://" + Application.streamingAssetsPath + "/";
        client.forceJsonResponse = true;
        client.Get("/scores.json", delegate(string error, object result) {
            m_Result = error != null ? "failed: " + error : Json.Encode(((System.Collections.Hashtable)result)["scores"]);
        });
        Invoke("Report", 2.75f);
    }

    void Report()
    {
        Debug.Log("Rest: scores " + m_Result);
    }
}
