using System.Collections.Generic;
using System.Text;

namespace BehaviourTests
{
    // REST requests whose callbacks write (error, result) to the trace.
    public static class RestProbe
    {
        static void Callback(string error, object result)
        {
            Trace.Add("(" + (error ?? "null") + ", " + JsonProbe.Show(result) + ")");
        }

        static RestClient Client(string baseUrl, bool forceJson, bool debug)
        {
            RestClient client = new RestClient();
            client.baseUrl = baseUrl;
            client.forceJsonResponse = forceJson;
            client.debugRequests = debug;
            return client;
        }

        public static void Get(string baseUrl, string path, bool withParameters, bool forceJson, bool debug)
        {
            Dictionary<string, object> parameters = null;
            if (withParameters)
            {
                parameters = new Dictionary<string, object>();
                parameters["q"] = "a b";
                parameters["n"] = 3;
                parameters["token"] = "s3cret";
            }
            Client(baseUrl, forceJson, debug).Get(path, parameters, Callback);
        }

        public static void Post(string baseUrl, string path)
        {
            Dictionary<string, object> parameters = new Dictionary<string, object>();
            parameters["text"] = "hello";
            parameters["blob"] = Encoding.ASCII.GetBytes("BYTES");
            parameters["skipped"] = 4.5;
            Client(baseUrl, false, false).Post(path, parameters, Callback);
        }
    }
}
