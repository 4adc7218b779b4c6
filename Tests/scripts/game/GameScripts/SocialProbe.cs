using System.Reflection;
using OrvexEngine;

namespace BehaviourTests
{
    // The social services helper, the menu's stand-in and the game service
    // button, on objects the test made.
    public static class SocialProbe
    {
        // "family=… screen=W×H half=w×h ad=…".
        public static string Describe()
        {
            SocialHelper helper = SocialHelper.Instance;
            return "family=" + helper.deviceFamily + " screen=" + helper.screenWidth + "x" + helper.screenHeight +
                   " half=" + helper.halfWidth + "x" + helper.halfHeight + " ad=" + helper.adEdition;
        }

        public static string SignInState()
        {
            return "available=" + SocialHelper.Instance.serviceAvailable + " signedIn=" + SocialHelper.Instance.signedIn;
        }

        // "share|link".
        public static string Texts()
        {
            return (SocialHelper.Instance.shareText ?? "null") + "|" + (SocialHelper.Instance.linkUrl ?? "null");
        }

        public static void SignedIn()
        {
            SocialHelper.Instance.serviceAvailable = true;
            SocialHelper.Instance.signedIn = true;
        }

        // What a finished download leaves: "share" or "link", with the
        // request's error and text.
        public static string Take(string kind, string error, string text)
        {
            string method = kind == "share" ? "TakeShareText" : "TakeLinkUrl";
            typeof(SocialHelper).GetMethod(method, BindingFlags.Instance | BindingFlags.NonPublic)
                .Invoke(SocialHelper.Instance, new object[] {error, text});
            return kind == "share" ? SocialHelper.Instance.shareText : SocialHelper.Instance.linkUrl;
        }

        public static bool IsAllowedLink(string link)
        {
            return SocialHelper.IsAllowedLink(link);
        }

        public static string FallbackText()
        {
            return GameLiterals.DownloadFallbackText;
        }

        // The stand-in's achievements button: a new inactive object.
        public static void GiveMenuButton()
        {
            GameObject button = new GameObject("AchievementsButton");
            button.SetActiveRecursively(false);
            MenuController.Instance.achievementsButton = button;
        }

        public static bool MenuButtonShown()
        {
            return MenuController.Instance.achievementsButton.active;
        }

        // A label with the fixture font on the button's object.
        public static void GiveButtonLabel(TextAsset font)
        {
            GameObject holder = new GameObject("AliasLabel");
            holder.AddComponent(typeof(MeshFilter));
            holder.AddComponent(typeof(MeshRenderer));
            SpriteText label = (SpriteText)holder.AddComponent(typeof(SpriteText));
            label.SetFont(font, null);
            label.dropMissingGlyphs = false;
            label.Text = "before";
            GameObject.Find("ServiceButton").GetComponent<GameServiceButton>().aliasLabel = label;
        }

        public static string ButtonLabel()
        {
            GameServiceButton button = GameObject.Find("ServiceButton").GetComponent<GameServiceButton>();
            return button.aliasLabel.Text + " signedIn=" + button.signedIn;
        }
    }
}
