using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using OrvexEngine;

// The Facebook Graph API over HTTP, without the native package: feed posts,
// photos, friends, the application's access token, and game scores. Every
// request carries the session's access token (kept in step with the native
// session by FacebookBinding) unless it names its own, and ends in one
// callback. The address, the application's credentials and the service's
// parameter names are settings (FacebookGraphSettings); a request that
// lacks one it needs, or whose base address is unusable, fails at once,
// in the same frame, without a request.
public class FacebookGraphClient : RestClient
{
    private const string kAccessToken = "access_token";
    private const string kTokenMarker = "access_token=";

    private static FacebookGraphClient s_Instance;

    // The user session's token: null until FacebookBinding first writes it,
    // empty after a logout.
    public string accessToken;
    // The application's token: null until GetAppAccessToken succeeds.
    public string appAccessToken;

    public static FacebookGraphClient Instance
    {
        get
        {
            if (s_Instance == null)
                s_Instance = new FacebookGraphClient();
            return s_Instance;
        }
    }

    public FacebookGraphClient()
    {
        debugRequests = false;
        forceJsonResponse = true;
    }

    public void GraphRequest(string path, bool isPost, Action<string, object> callback)
    {
        GraphRequest(path, isPost, null, callback);
    }

    public void GraphRequest(string path, bool isPost, Dictionary<string, object> parameters,
                             Action<string, object> callback)
    {
        HostBehaviour.StartCoroutine(Send(path, isPost, parameters, callback));
    }

    public void PostMessage(string message, Action<string, object> callback)
    {
        Dictionary<string, object> parameters = new Dictionary<string, object>();
        parameters["message"] = message;
        Post("me/feed", parameters, callback);
    }

    public void PostMessageWithLink(string message, string link, string linkName, Action<string, object> callback)
    {
        PostMessageWithLinkAndLinkToImage(message, link, linkName, null, null, callback, false);
    }

    public void PostMessageWithLinkAndLinkToImage(string message, string link, string linkName, string linkToImage,
                                                  string caption, Action<string, object> callback)
    {
        PostMessageWithLinkAndLinkToImage(message, link, linkName, linkToImage, caption, callback, true);
    }

    private void PostMessageWithLinkAndLinkToImage(string message, string link, string linkName, string linkToImage,
                                                   string caption, Action<string, object> callback, bool withImage)
    {
        string problem = null;
        string linkParameter = Setting(FacebookGraphSettings.kLinkParameter, ref problem);
        string captionParameter = withImage ? Setting(FacebookGraphSettings.kCaptionParameter, ref problem) : null;
        if (problem != null)
        {
            Fail(problem, callback);
            return;
        }
        Dictionary<string, object> parameters = new Dictionary<string, object>();
        parameters["message"] = message;
        parameters[linkParameter] = link;
        parameters["name"] = linkName;
        if (withImage)
        {
            parameters["picture"] = linkToImage;
            parameters[captionParameter] = caption;
        }
        Post("me/feed", parameters, callback);
    }

    public void PostImage(byte[] image, string message, Action<string, object> callback)
    {
        PostImageToAlbum(image, message, "me/photos", callback);
    }

    // The album's path stays below the base address: one with "..", a
    // query, a fragment, an empty segment or a scheme fails at once.
    public void PostImageToAlbum(byte[] image, string message, string albumPath, Action<string, object> callback)
    {
        if (!FacebookGraphSettings.IsPlainPath(albumPath))
        {
            Fail("the album path is not a plain path below the Graph base address", callback);
            return;
        }
        Dictionary<string, object> parameters = new Dictionary<string, object>();
        parameters["picture"] = image;
        parameters["message"] = message;
        Post(albumPath, parameters, callback);
    }

    public void GetFriends(Action<string, object> callback)
    {
        Get("me/friends", callback);
    }

    // Posts the application's credentials (the secret in the body, never in
    // the address) and keeps the token the service answers with.
    public void GetAppAccessToken(string appId, string appSecret, Action<string> callback)
    {
        string problem = null;
        string path = Setting(FacebookGraphSettings.kTokenPath, ref problem);
        string secretParameter = Setting(FacebookGraphSettings.kSecretParameter, ref problem);
        string grantTypeParameter = Setting(FacebookGraphSettings.kGrantTypeParameter, ref problem);
        string grant = Setting(FacebookGraphSettings.kClientCredentialsGrant, ref problem);
        if (problem == null && !FacebookGraphSettings.IsPlainPath(path))
            problem = "the token path setting is not a plain path";
        FetchTokenCompletion completion = new FetchTokenCompletion(callback, this);
        if (problem != null)
        {
            Debug.LogWarning("FacebookGraphClient.GetAppAccessToken: " + problem);
            completion.Complete(problem, null);
            return;
        }
        Dictionary<string, object> parameters = new Dictionary<string, object>();
        parameters["client_id"] = appId;
        parameters[secretParameter] = appSecret;
        parameters[grantTypeParameter] = grant;
        Post(path, parameters, completion.Complete);
    }

    public void PostScore(string userId, int score, Action<bool> callback)
    {
        PostValueCompletion completion = new PostValueCompletion(callback);
        if (appAccessToken == null)
        {
            Debug.Log("FacebookGraphClient.PostScore: the application access token is needed first (GetAppAccessToken)");
            completion.Complete("no application access token", null);
            return;
        }
        if (string.IsNullOrEmpty(userId))
        {
            Debug.Log("FacebookGraphClient.PostScore: a user id is needed");
            completion.Complete("no user id", null);
            return;
        }
        string problem = null;
        string path = ScoresPath(userId, ref problem);
        string appTokenParameter = Setting(FacebookGraphSettings.kAppTokenParameter, ref problem);
        if (problem != null)
        {
            Debug.LogWarning("FacebookGraphClient.PostScore: " + problem);
            completion.Complete(problem, null);
            return;
        }
        Dictionary<string, object> parameters = new Dictionary<string, object>();
        parameters["score"] = score.ToString(CultureInfo.InvariantCulture);
        parameters[appTokenParameter] = appAccessToken;
        parameters[kAccessToken] = appAccessToken;
        Post(path, parameters, completion.Complete);
    }

    public void GetScores(string userId, Action<string, object> callback)
    {
        string problem = null;
        string path = ScoresPath(userId, ref problem);
        if (problem != null)
        {
            Fail(problem, callback);
            return;
        }
        Get(path, callback);
    }

    // Every request goes through here: the session's token joins the
    // parameters unless they have their own, and the base address is read
    // afresh from the settings.
    protected override IEnumerator Send(string path, bool isPost, Dictionary<string, object> parameters,
                                        Action<string, object> callback)
    {
        if (parameters == null)
            parameters = new Dictionary<string, object>();
        if (!parameters.ContainsKey(kAccessToken))
            parameters[kAccessToken] = accessToken;
        string problem;
        string address = FacebookGraphSettings.BaseAddress(out problem);
        if (address == null || path == null)
        {
            Fail(problem ?? "a Graph request needs a path", callback);
            return Nothing();
        }
        baseUrl = address;
        return base.Send(path, isPost, parameters, callback);
    }

    // The token answer is form-encoded, which no JSON reader takes: it goes
    // to the caller as it came, without a decode failure in the log.
    protected override bool IsResponseJson(WWW request)
    {
        string text = request.text;
        if (text != null && text.StartsWith(kTokenMarker, StringComparison.Ordinal))
            return false;
        return base.IsResponseJson(request);
    }

    // The scores path under the user, whose id is one escaped path segment.
    private static string ScoresPath(string userId, ref string problem)
    {
        string scores = Setting(FacebookGraphSettings.kScoresPath, ref problem);
        if (problem != null)
            return null;
        if (!FacebookGraphSettings.IsPlainPath(scores))
            problem = "the scores path setting is not a plain path";
        else if (string.IsNullOrEmpty(userId))
            problem = "a user id is needed";
        if (problem != null)
            return null;
        return Uri.EscapeDataString(userId) + "/" + scores;
    }

    // A setting the request needs; the first one missing is the problem.
    private static string Setting(string name, ref string problem)
    {
        string value = FacebookGraphSettings.Get(name);
        if (value == null && problem == null)
            problem = "the Graph setting " + name + " is not set";
        return value;
    }

    private static void Fail(string problem, Action<string, object> callback)
    {
        Debug.LogWarning("FacebookGraphClient: " + problem);
        if (callback != null)
            callback(problem, null);
    }

    private static IEnumerator Nothing()
    {
        yield break;
    }

    // Turns the token request's answer into the client's application token
    // and the caller's text: the access_token field of a form-encoded answer,
    // URL-decoded; null for anything else (an error, JSON, another text),
    // which leaves the token as it was.
    public sealed class FetchTokenCompletion
    {
        private readonly Action<string> m_Callback;
        private readonly FacebookGraphClient m_Client;

        public FetchTokenCompletion(Action<string> callback, FacebookGraphClient client)
        {
            m_Callback = callback;
            m_Client = client;
        }

        public void Complete(string error, object answer)
        {
            string token = error == null ? TokenField(answer as string) : null;
            if (token != null)
                m_Client.appAccessToken = token;
            if (m_Callback != null)
                m_Callback(token);
        }

        // The field's value, or null when the text is no form answer that has one.
        public static string TokenField(string text)
        {
            if (text == null || !text.StartsWith(kTokenMarker, StringComparison.Ordinal))
                return null;
            foreach (string pair in text.Split('&'))
            {
                if (!pair.StartsWith(kTokenMarker, StringComparison.Ordinal))
                    continue;
                string value = pair.Substring(kTokenMarker.Length).Replace('+', ' ');
                try
                {
                    value = Uri.UnescapeDataString(value);
                }
                catch (UriFormatException)
                {
                    return null;
                }
                return value.Length > 0 ? value : null;
            }
            return null;
        }
    }

    // A boolean answer without an error is the caller's result; anything else is false.
    public sealed class PostValueCompletion
    {
        private readonly Action<bool> m_Callback;

        public PostValueCompletion(Action<bool> callback)
        {
            m_Callback = callback;
        }

        public void Complete(string error, object answer)
        {
            if (m_Callback != null)
                m_Callback(error == null && answer is bool && (bool)answer);
        }
    }
}
