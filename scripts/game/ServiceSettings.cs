using System;
using System.Collections.Generic;
using System.IO;
using OrvexEngine;

// The keys, secrets, app ids and addresses of the outside services, which
// are settings of the build and never constants: read once, when first
// asked, from services.txt in the data folder ("name = value" lines; blank
// lines and lines starting with # are skipped). A value is never logged:
// what is missing or unusable is named by its setting, one warning per
// setting for the run, and the service that needs it does not start.
public static class ServiceSettings
{
    // A settings file is a few dozen short lines; anything far larger is
    // not one.
    private const long kMaximumFileBytes = 64 * 1024;

    private static Dictionary<string, string> settings;
    private static HashSet<string> warned;

    // Reads the file in place of whatever was read before.
    public static void LoadFrom(string path)
    {
        settings = new Dictionary<string, string>(StringComparer.Ordinal);
        warned = new HashSet<string>(StringComparer.Ordinal);
        bool exists;
        string text = ReadFile(path, out exists);
        if (text == null)
        {
            Debug.LogWarning(exists ? GameLiterals.SettingsFileUnreadable : GameLiterals.SettingsFileMissing);
            return;
        }
        string[] lines = text.Split('\n');
        for (int i = 0; i < lines.Length; ++i)
        {
            string line = lines[i].Trim();
            if (line.Length == 0 || line[0] == '#')
                continue;
            int equals = line.IndexOf('=');
            string name = equals > 0 ? line.Substring(0, equals).Trim() : "";
            if (!IsName(name))
            {
                Debug.LogWarning(string.Format(GameLiterals.SettingsLineMalformed, "", i + 1));
                continue;
            }
            settings[name] = line.Substring(equals + 1).Trim();
        }
    }

    // The value, or null when it is unset or empty.
    public static string Get(string name)
    {
        EnsureLoaded();
        string value;
        return settings.TryGetValue(name, out value) && value.Length > 0 ? value : null;
    }

    // The value, or null with one warning that the service does not start.
    public static string Require(string name, string service)
    {
        string value = Get(name);
        if (value == null)
            WarnOnce(name, GameLiterals.SettingMissing, service);
        return value;
    }

    // Both halves of a key and secret pair, or false (with a warning for
    // each missing half) and neither.
    public static bool RequirePair(string keyName, string secretName, string service, out string key,
                                   out string secret)
    {
        key = Require(keyName, service);
        secret = Require(secretName, service);
        if (key != null && secret != null)
            return true;
        key = secret = null;
        return false;
    }

    // An address to fetch: https, or plain http to this machine's loopback
    // only; else null with one warning.
    public static string Address(string name, string service)
    {
        string value = Require(name, service);
        if (value == null)
            return null;
        Uri parsed;
        bool usable = Uri.TryCreate(value, UriKind.Absolute, out parsed) &&
                      (parsed.Scheme == Uri.UriSchemeHttps || (parsed.Scheme == Uri.UriSchemeHttp && parsed.IsLoopback));
        if (usable)
            return value;
        WarnOnce(name, GameLiterals.SettingAddressUnsafe, service);
        return null;
    }

    // The hosts a fetched link may lead to, lower case; none when unset.
    public static string[] LinkHosts()
    {
        string value = Get(GameLiterals.SettingLinkHosts);
        if (value == null)
            return new string[0];
        List<string> hosts = new List<string>();
        foreach (string host in value.Split(','))
        {
            string trimmed = host.Trim().ToLowerInvariant();
            if (trimmed.Length > 0)
                hosts.Add(trimmed);
        }
        return hosts.ToArray();
    }

    private static void EnsureLoaded()
    {
        if (settings == null)
            LoadFrom(Path.Combine(Application.dataPath, GameLiterals.ServiceSettingsFile));
    }

    private static string ReadFile(string path, out bool exists)
    {
        exists = false;
        try
        {
            FileInfo file = new FileInfo(path);
            exists = file.Exists;
            if (!exists || file.Length > kMaximumFileBytes)
                return null;
            return File.ReadAllText(path);
        }
        catch (Exception exception)
        {
            if (exception is IOException || exception is UnauthorizedAccessException || exception is ArgumentException ||
                exception is NotSupportedException)
                return null;
            throw;
        }
    }

    private static bool IsName(string name)
    {
        if (name.Length == 0)
            return false;
        foreach (char c in name)
        {
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                return false;
        }
        return true;
    }

    private static void WarnOnce(string name, string format, string service)
    {
        if (warned.Add(name))
            Debug.LogWarning(string.Format(format, name, service));
    }
}
