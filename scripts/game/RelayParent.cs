using OrvexEngine;

// The name a collision relay reports: that of its object's parent, the
// surface the relay belongs to. A relay placed without a parent reports the
// empty name and says so once, instead of failing on every contact.
public static class RelayParent
{
    public static string NameOf(Component relay, ref bool warned)
    {
        Transform parent = relay.transform.parent;
        if (parent)
            return parent.name;
        if (!warned)
        {
            warned = true;
            Debug.LogWarning(string.Format(GameLiterals.RelayWithoutParentWarning, relay.name));
        }
        return "";
    }
}
