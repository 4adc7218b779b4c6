using System.Globalization;
using System.Text;
using OrvexEngine;

// Preferences with a digest beside each value: a value edited in the saved
// preferences reads back as the caller's default. The digest is tamper
// evidence against casual editing, not protection: anyone holding the game's
// data can recompute it. The secret and the salts are the game's settings,
// installed together before any signed value is read or written; neither is
// ever logged.
public static class SignedPlayerPrefs
{
    const string digestKeySuffix = "_signature_digest";
    const string saltKeySuffix = "_salt_idx";
    const string fieldSeparator = "|";
    const string intTypeTag = "int";
    const string floatTypeTag = "float";
    const string stringTypeTag = "string";
    // Floats are signed truncated to three decimals.
    const float floatSignScale = 1000f;

    static string signingSecret;
    static string[] saltTable;

    public static void Install(string secret, string[] salts)
    {
        if (string.IsNullOrEmpty(secret) || salts == null || salts.Length == 0)
        {
            Debug.LogError("SignedPlayerPrefs: a secret and at least one salt are needed");
            return;
        }
        signingSecret = secret;
        saltTable = (string[])salts.Clone();
    }

    public static bool IsInstalled
    {
        get { return saltTable != null; }
    }

    public static void SetInt(string key, int value)
    {
        if (!Ready("SetInt"))
            return;
        PlayerPrefs.SetInt(key, value);
        StoreSignature(key, intTypeTag, IntText(value));
    }

    public static void SetFloat(string key, float value)
    {
        if (!Ready("SetFloat"))
            return;
        PlayerPrefs.SetFloat(key, value);
        StoreSignature(key, floatTypeTag, FloatText(value));
    }

    public static void SetString(string key, string value)
    {
        if (!Ready("SetString"))
            return;
        PlayerPrefs.SetString(key, value);
        StoreSignature(key, stringTypeTag, value ?? "");
    }

    public static int GetInt(string key, int defaultValue)
    {
        if (!Ready("GetInt"))
            return defaultValue;
        int value = PlayerPrefs.GetInt(key, 0);
        return VerifySignature(key, intTypeTag, IntText(value)) ? value : defaultValue;
    }

    public static int GetInt(string key)
    {
        return GetInt(key, 0);
    }

    public static float GetFloat(string key, float defaultValue)
    {
        if (!Ready("GetFloat"))
            return defaultValue;
        float value = PlayerPrefs.GetFloat(key, 0f);
        return VerifySignature(key, floatTypeTag, FloatText(value)) ? value : defaultValue;
    }

    public static float GetFloat(string key)
    {
        return GetFloat(key, 0f);
    }

    public static string GetString(string key, string defaultValue)
    {
        if (!Ready("GetString"))
            return defaultValue;
        string value = PlayerPrefs.GetString(key, "");
        return VerifySignature(key, stringTypeTag, value) ? value : defaultValue;
    }

    public static string GetString(string key)
    {
        return GetString(key, "");
    }

    public static bool HasKey(string key)
    {
        return PlayerPrefs.HasKey(key);
    }

    public static void DeleteKey(string key)
    {
        PlayerPrefs.DeleteKey(key);
        PlayerPrefs.DeleteKey(key + digestKeySuffix);
        PlayerPrefs.DeleteKey(key + saltKeySuffix);
    }

    static bool Ready(string operation)
    {
        if (saltTable != null)
            return true;
        Debug.LogError("SignedPlayerPrefs." + operation + ": the secret and salts are not installed yet");
        return false;
    }

    static string IntText(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    static string FloatText(float value)
    {
        return Mathf.Floor(value * floatSignScale).ToString("G7", CultureInfo.InvariantCulture);
    }

    static string SignedText(string typeTag, int saltIndex, string valueText)
    {
        return typeTag + fieldSeparator + signingSecret + fieldSeparator + saltTable[saltIndex] + fieldSeparator + valueText;
    }

    static void StoreSignature(string key, string typeTag, string valueText)
    {
        // Random.value reaches 1.0 here, one past the last salt.
        int index = Mathf.Min(Mathf.FloorToInt(Random.value * saltTable.Length), saltTable.Length - 1);
        PlayerPrefs.SetString(key + digestKeySuffix, HashText(SignedText(typeTag, index, valueText)));
        PlayerPrefs.SetInt(key + saltKeySuffix, index);
    }

    static bool VerifySignature(string key, string typeTag, string valueText)
    {
        int index = PlayerPrefs.GetInt(key + saltKeySuffix, 0);
        if (index < 0 || index >= saltTable.Length)
            return false;
        if (!PlayerPrefs.HasKey(key + digestKeySuffix))
            return false;
        return PlayerPrefs.GetString(key + digestKeySuffix, "") == HashText(SignedText(typeTag, index, valueText));
    }

    // MD5 of the UTF-8 bytes as 32 lower-case hexadecimal digits.
    public static string HashText(string text)
    {
        byte[] digest = Md5.Hash(new UTF8Encoding(false).GetBytes(text));
        StringBuilder hex = new StringBuilder(32);
        foreach (byte b in digest)
            hex.Append(b.ToString("x2", CultureInfo.InvariantCulture));
        return hex.ToString();
    }
}
