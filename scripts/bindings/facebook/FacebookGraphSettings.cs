using System;
using System.Runtime.InteropServices;
using OrvexEngine;

// What the Graph client is configured with: the service's base address,
// the application's id and secret, and the service's own names for the
// parameters, grant and paths it uses. They come from the device's
// settings through the native Facebook package, never from code, and are
// never logged; one that is unset is null, and what needs it fails at once.
public static class FacebookGraphSettings
{
    public const string kGraphBase = "graphBase";
    public const string kAppId = "appId";
    public const string kAppSecret = "appSecret";
    public const string kLinkParameter = "linkParameter";
    public const string kCaptionParameter = "captionParameter";
    public const string kAppTokenParameter = "appTokenParameter";
    public const string kSecretParameter = "secretParameter";
    public const string kGrantTypeParameter = "grantTypeParameter";
    public const string kClientCredentialsGrant = "clientCredentialsGrant";
    public const string kTokenPath = "tokenPath";
    public const string kScoresPath = "scoresPath";

    [DllImport("__Internal")]
    private static extern string _facebookGraphSetting(string name);

    // Null off the phone and when unset.
    public static string Get(string name)
    {
        if (Application.platform != RuntimePlatform.IPhonePlayer)
            return null;
        string value = _facebookGraphSetting(name);
        return string.IsNullOrEmpty(value) ? null : value;
    }

    public static string AppId
    {
        get { return Get(kAppId); }
    }

    public static string AppSecret
    {
        get { return Get(kAppSecret); }
    }

    // The base address when it is usable: absolute, ending with the path
    // separator, and https, or plain http on this machine's loopback only.
    // Otherwise null and the reason, which never quotes the address.
    public static string BaseAddress(out string problem)
    {
        string address = Get(kGraphBase);
        problem = null;
        Uri parsed;
        if (address == null)
            problem = "the Graph base address is not set";
        else if (!Uri.TryCreate(address, UriKind.Absolute, out parsed) || !address.EndsWith("/", StringComparison.Ordinal))
            problem = "the Graph base address is not an absolute address ending with '/'";
        else if (parsed.Scheme != "https" && !(parsed.Scheme == "http" && parsed.IsLoopback))
            problem = "the Graph base address must be https (plain http only on loopback)";
        return problem == null ? address : null;
    }

    // A path below the base address (one leading separator allowed, as the
    // REST client drops it): no way up, no query, fragment, empty segment or
    // scheme of its own.
    public static bool IsPlainPath(string path)
    {
        if (path != null && path.StartsWith("/", StringComparison.Ordinal))
            path = path.Substring(1);
        if (string.IsNullOrEmpty(path) || path[0] == '/' || path.IndexOf("//", StringComparison.Ordinal) >= 0)
            return false;
        if (path.IndexOfAny(new char[] { '?', '#', ':', '\\' }) >= 0)
            return false;
        foreach (string segment in path.Split('/'))
        {
            if (segment == ".." || segment == ".")
                return false;
        }
        return true;
    }
}
