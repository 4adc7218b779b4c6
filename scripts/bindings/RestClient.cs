using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using OrvexEngine;

// GET and POST requests through the engine's web requests, each run as a
// coroutine on the kit's host object; the callback gets (error, null) or
// (null, result), the result decoded from JSON when the response is JSON and
// decodes, else the response text.
public class RestClient
{
    public const string kHostObjectName = "RestClientHost";
    private const char kPathSeparator = '/';
    private const string kContentTypeName = "CONTENT-TYPE";
    private static readonly string[] s_JsonMarkers = { "application/json", "text/json" };

    private static GameObject s_HostObject;
    private static RestKitBehaviour s_HostBehaviour;

    // Each live request's address, for the log lines.
    private readonly Dictionary<WWW, string> m_Addresses = new Dictionary<WWW, string>();

    public string baseUrl = "";
    public bool debugRequests;
    public bool forceJsonResponse;

    public void Get(string path, Action<string, object> callback)
    {
        Get(path, null, callback);
    }

    public void Get(string path, Dictionary<string, object> parameters, Action<string, object> callback)
    {
        HostBehaviour.StartCoroutine(Send(path, false, parameters, callback));
    }

    public void Post(string path, Dictionary<string, object> parameters, Action<string, object> callback)
    {
        HostBehaviour.StartCoroutine(Send(path, true, parameters, callback));
    }

    protected virtual void ProcessResponse(WWW request, Action<string, object> callback)
    {
        if (!string.IsNullOrEmpty(request.error))
        {
            callback(request.error, null);
            return;
        }
        string text = request.text;
        if (!IsResponseJson(request))
        {
            callback(null, text);
            return;
        }
        // The callback runs once whatever the server sent: a number that is
        // no number is reported like any other text that does not decode.
        object decoded = null;
        string problem = null;
        try
        {
            decoded = Json.Decode(text);
            problem = decoded == null ? Json.LastError : null;
        }
        catch (FormatException malformed)
        {
            problem = malformed.Message;
        }
        if (problem != null)
            Debug.LogError("The JSON response of " + MaskedAddress(AddressOf(request)) + " does not decode: " + problem);
        callback(null, decoded ?? text);
    }

    protected virtual WWW ProcessRequest(string path, bool isPost, Dictionary<string, object> parameters)
    {
        StringBuilder address = new StringBuilder(baseUrl ?? "");
        address.Append(path);
        WebForm form = isPost ? new WebForm() : null;
        if (parameters != null && parameters.Count > 0)
        {
            bool first = path.IndexOf('?') < 0;
            foreach (KeyValuePair<string, object> parameter in parameters)
            {
                string text = parameter.Value as string;
                byte[] bytes = parameter.Value as byte[];
                if (isPost)
                {
                    if (text != null)
                        form.AddField(parameter.Key, text);
                    else if (bytes != null)
                        form.AddBinaryData(parameter.Key, bytes);
                }
                else if (text != null)
                {
                    address.Append(first ? '?' : '&');
                    first = false;
                    address.Append(WWW.EscapeURL(parameter.Key)).Append('=').Append(WWW.EscapeURL(text));
                }
            }
        }
        string url = address.ToString();
        if (debugRequests)
            Debug.Log("RestClient request: " + MaskedAddress(url));
        WWW request = isPost ? new WWW(url, form) : new WWW(url);
        m_Addresses[request] = url;
        return request;
    }

    protected virtual IEnumerator Send(string path, bool isPost, Dictionary<string, object> parameters,
                                       Action<string, object> callback)
    {
        if (path.Length > 0 && path[0] == kPathSeparator)
            path = path.Substring(1);
        WWW request = ProcessRequest(path, isPost, parameters);
        try
        {
            yield return request;
            if (debugRequests)
                LogResponse(request);
            if (callback != null)
                ProcessResponse(request, callback);
        }
        finally
        {
            m_Addresses.Remove(request);
            request.Dispose();
        }
    }

    protected virtual bool IsResponseJson(WWW request)
    {
        if (forceJsonResponse)
            return true;
        // The table's names are upper-cased and hold each name once: one
        // look-up finds the content type without lower-casing every name.
        string contentType;
        if (!request.responseHeaders.TryGetValue(kContentTypeName, out contentType))
            return false;
        string value = contentType.ToLowerInvariant();
        foreach (string marker in s_JsonMarkers)
        {
            if (value.Contains(marker))
                return true;
        }
        return false;
    }

    protected virtual GameObject HostObject
    {
        get
        {
            if (s_HostObject != null)
                return s_HostObject;
            s_HostObject = GameObject.Find(kHostObjectName);
            if (s_HostObject == null)
            {
                s_HostObject = new GameObject(kHostObjectName);
                OrvexEngine.Object.DontDestroyOnLoad(s_HostObject);
            }
            return s_HostObject;
        }
    }

    protected MonoBehaviour HostBehaviour
    {
        get
        {
            if (s_HostBehaviour == null)
            {
                GameObject host = HostObject;
                s_HostBehaviour = (RestKitBehaviour)host.GetComponent(typeof(RestKitBehaviour));
                if (s_HostBehaviour == null)
                    s_HostBehaviour = (RestKitBehaviour)host.AddComponent(typeof(RestKitBehaviour));
            }
            return s_HostBehaviour;
        }
    }

    // Addresses carry tokens and keys in their queries, and bodies carry
    // what the service answers: the log shows only their shapes.
    private string AddressOf(WWW request)
    {
        string address;
        return m_Addresses.TryGetValue(request, out address) ? address : "";
    }

    private void LogResponse(WWW request)
    {
        StringBuilder line = new StringBuilder("RestClient response: ");
        line.Append(MaskedAddress(AddressOf(request)));
        Dictionary<string, string> headers = request.responseHeaders;
        string status;
        if (headers.TryGetValue("STATUS", out status))
            line.Append(", status ").Append(status);
        if (!string.IsNullOrEmpty(request.error))
            line.Append(", error ").Append(request.error);
        byte[] body = request.bytes;
        line.Append(", ").Append(body != null ? body.Length : 0).Append(" bytes, headers:");
        foreach (string name in headers.Keys)
        {
            if (name != "STATUS")
                line.Append(' ').Append(name);
        }
        Debug.Log(line.ToString());
    }

    public static string MaskedAddress(string url)
    {
        if (url == null)
            return "";
        int query = url.IndexOf('?');
        if (query < 0)
            return url;
        StringBuilder masked = new StringBuilder(url, 0, query + 1, url.Length);
        string[] pairs = url.Substring(query + 1).Split('&');
        for (int i = 0; i < pairs.Length; ++i)
        {
            if (i > 0)
                masked.Append('&');
            int equals = pairs[i].IndexOf('=');
            masked.Append(equals < 0 ? pairs[i] : pairs[i].Substring(0, equals) + "=***");
        }
        return masked.ToString();
    }
}
