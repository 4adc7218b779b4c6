using System.Collections;
using OrvexEngine;

namespace RestKitBenchmarks
{
    // A batch of GETs of one plain-text address, through the REST client or
    // through bare web requests in coroutines of the same host behaviour
    // (each reads the text, looks at the content type and lets the request
    // go, as the client does).
    public static class RestGetBench
    {
        static RestClient s_Client;
        static MonoBehaviour s_Host;
        static int s_Done;

        public static int Done()
        {
            return s_Done;
        }

        static MonoBehaviour Host()
        {
            if (s_Host == null)
                s_Host = (MonoBehaviour)GameObject.Find(RestClient.kHostObjectName).GetComponent(typeof(RestKitBehaviour));
            return s_Host;
        }

        public static void StartRest(string baseUrl, string path, int count)
        {
            if (s_Client == null)
                s_Client = new RestClient();
            s_Client.baseUrl = baseUrl;
            s_Done = 0;
            for (int i = 0; i < count; ++i)
                s_Client.Get(path, delegate(string error, object result) {
                    if (error == null && result is string)
                        ++s_Done;
                });
        }

        public static void StartBare(string url, int count)
        {
            s_Done = 0;
            for (int i = 0; i < count; ++i)
                Host().StartCoroutine(Fetch(url));
        }

        static IEnumerator Fetch(string url)
        {
            WWW request = new WWW(url);
            try
            {
                yield return request;
                // The client hands over the text only once the content type
                // says it is no JSON: the same look-up here.
                string contentType;
                if (string.IsNullOrEmpty(request.error) && request.text != null &&
                    !(request.responseHeaders.TryGetValue("CONTENT-TYPE", out contentType) &&
                      contentType.ToLowerInvariant().Contains("json")))
                    ++s_Done;
            }
            finally
            {
                request.Dispose();
            }
        }
    }
}
