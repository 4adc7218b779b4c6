using System.Collections.Generic;

namespace BehaviourTests
{
    // The Graph client's requests, their callbacks written to the trace;
    // each entry returns whether its callback came at once.
    public static class GraphProbe
    {
        static bool s_Called;

        static void Callback(string error, object result)
        {
            s_Called = true;
            Trace.Add("(" + (error != null ? "error" : "null") + ", " + JsonProbe.Show(result) + ")");
        }

        static FacebookGraphClient Graph
        {
            get { return FacebookGraphClient.Instance; }
        }

        public static void SetTokens(string session, string application)
        {
            Graph.accessToken = session;
            Graph.appAccessToken = application;
        }

        public static string AppToken()
        {
            return Graph.appAccessToken ?? "null";
        }

        public static bool GetAppAccessToken(string appId, string appSecret)
        {
            s_Called = false;
            Graph.GetAppAccessToken(appId, appSecret, delegate(string token) {
                s_Called = true;
                Trace.Add("token " + (token ?? "null"));
            });
            return s_Called;
        }

        public static bool PostScore(string userId, int score)
        {
            s_Called = false;
            Graph.PostScore(userId, score, delegate(bool posted) {
                s_Called = true;
                Trace.Add("posted " + posted);
            });
            return s_Called;
        }

        public static bool Get(string path, bool ownToken)
        {
            s_Called = false;
            Dictionary<string, object> parameters = null;
            if (ownToken)
            {
                parameters = new Dictionary<string, object>();
                parameters["access_token"] = "caller-token";
            }
            Graph.GraphRequest(path, false, parameters, Callback);
            return s_Called;
        }

        public static bool GetScores(string userId)
        {
            s_Called = false;
            Graph.GetScores(userId, Callback);
            return s_Called;
        }

        public static bool PostImageToAlbum(string albumPath)
        {
            s_Called = false;
            Graph.PostImageToAlbum(System.Text.Encoding.ASCII.GetBytes("PNGDATA"), "look", albumPath, Callback);
            return s_Called;
        }

        public static bool PostMessageWithLinkAndLinkToImage()
        {
            s_Called = false;
            Graph.PostMessageWithLinkAndLinkToImage("hi", "http://example.com/a", "A", "http://example.com/p.png", "cap",
                                                    Callback);
            return s_Called;
        }

        // Each address as the client takes it: "ok" or "refused".
        public static string BaseAddress()
        {
            string problem;
            return FacebookGraphSettings.BaseAddress(out problem) != null ? "ok" : "refused";
        }
    }
}
