using System.Collections;
using OrvexEngine;

// Opens a web page, reads a text of the streaming assets through a file
// address and posts a score to a port where nothing listens. What came back
// is logged at two and a half seconds, long after both requests ended, so
// the lines always stand in the same place of the log.
public class WebSample : MonoBehaviour
{
    IEnumerator Start()
    {
        Application.OpenURL("https://orvex.example/welcome");
        WWW greeting = new WWW("file://" + Application.streamingAssetsPath + "/greeting.txt");
        WebForm form = new WebForm();
        form.AddField("score", "42");
        WWW post = new WWW("http://127.0.0.1:9/scores", form);
        yield return greeting;
        yield return post;
        while (Time.time < 2.5f)
            yield return null;
        Debug.Log("Web: " + greeting.text.Trim() + " (CONTENT-LENGTH " + greeting.responseHeaders["CONTENT-LENGTH"] +
                  ")");
        Debug.Log("Web: posting the score failed: " + post.error);
        greeting.Dispose();
        post.Dispose();
    }
}
