using OrvexEngine;

// A push button that opens a web address in the system's browser on its
// click, after the click delay, while the network is reachable.
public class UIWebLinkButton : UIPushButton
{
    // Called by name, so that the click delay applies.
    const string kOpenMethod = "OpenLink";

    public string url;

    public static new UIWebLinkButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UIWebLinkButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIWebLinkButton)UIControlSupport.AddToNewObject(typeof(UIWebLinkButton), name, position, rotation);
    }

    public override void ReceivePointer(ref POINTER_INFO ptr)
    {
        base.ReceivePointer(ref ptr);
        if (IsClickEvent(ref ptr))
            Invoke(kOpenMethod, invokeDelay);
    }

    public void OpenLink()
    {
        if (Application.internetReachability == NetworkReachability.NotReachable)
            return;
        if (!IsWebAddress(url))
        {
            Debug.LogError("Web link button \"" + name + "\" opens only http and https addresses; it opens nothing");
            return;
        }
        // The address goes to the system's URL service as it is, as one
        // value: nothing reads it as a command.
        Application.OpenURL(url);
    }

    // An absolute http or https address of printable characters: the scene
    // that sets it is no more trusted than any other file, and another
    // scheme would hand it to another application (a dialler, a file).
    public static bool IsWebAddress(string address)
    {
        if (string.IsNullOrEmpty(address))
            return false;
        foreach (char c in address)
            if (char.IsControl(c) || char.IsWhiteSpace(c))
                return false;
        System.Uri parsed;
        if (!System.Uri.TryCreate(address, System.UriKind.Absolute, out parsed))
            return false;
        return (parsed.Scheme == System.Uri.UriSchemeHttp || parsed.Scheme == System.Uri.UriSchemeHttps) &&
               parsed.Host.Length > 0;
    }

    public override void Copy(SpriteRoot source)
    {
        Copy(source, (int)UIControlCopyFlags.All);
    }

    public override void Copy(SpriteRoot source, int flags)
    {
        base.Copy(source, flags);
        UIWebLinkButton other = source as UIWebLinkButton;
        if (other != null && (flags & (int)UIControlCopyFlags.Settings) != 0)
            url = other.url;
    }
}
