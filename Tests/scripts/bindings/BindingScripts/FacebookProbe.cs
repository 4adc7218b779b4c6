using System;
using System.Collections;
using System.Globalization;
using System.Threading;

namespace BehaviourTests
{
    // The Facebook binding and manager from a script: the events heard are
    // written to the trace; a public login handler tells whether the Graph
    // client already holds the session's current token.
    public static class FacebookProbe
    {
        static bool s_Subscribed;

        public static void Subscribe()
        {
            if (s_Subscribed)
                return;
            s_Subscribed = true;
            FacebookManager.facebookLoginSucceededInternalEvent += delegate { Trace.Add("internal"); };
            FacebookManager.facebookLoginSucceededEvent += delegate {
                Trace.Add("public:" + (FacebookGraphClient.Instance.accessToken == FacebookBinding.GetFacebookAccessToken() &&
                                               !string.IsNullOrEmpty(FacebookGraphClient.Instance.accessToken)
                                           ? "current"
                                           : "stale"));
            };
            FacebookManager.facebookLoginDidFailEvent += delegate(string error) { Trace.Add("failed:" + error); };
            FacebookManager.facebookDidLogoutEvent += delegate { Trace.Add("logout"); };
            FacebookManager.facebookExtraDateEvent += delegate(DateTime date) {
                Trace.Add("date:" + date.ToString("yyyy-MM-dd HH:mm:ss.fff", CultureInfo.InvariantCulture) + "/" + date.Kind);
            };
            FacebookManager.facebookComposerCompletedEvent += delegate(bool posted) { Trace.Add("composer:" + posted); };
            FacebookManager.facebookDidReceiveCustomRequestEvent += delegate(object result) {
                Trace.Add("result:" + JsonProbe.Show(result));
            };
            FacebookManager.facebookCustomRequestDidFailEvent += delegate(string error) { Trace.Add("requestFailed:" + error); };
            FacebookManager.facebookDialogDidCompleteEvent += delegate { Trace.Add("dialogDone"); };
            FacebookManager.facebookDialogDidCompleteWithUrlEvent += delegate(string url) { Trace.Add("dialogUrl:" + url); };
            FacebookManager.facebookReauthorizationWithPublishPermissionsSucceededEvent += delegate { Trace.Add("publish"); };
        }

        public static void Init(string appId)
        {
            FacebookBinding.Init(appId);
        }

        public static void Login(string permissions)
        {
            if (permissions == null)
                FacebookBinding.Login();
            else
                FacebookBinding.LoginWithRequestedPermissions(permissions.Length > 0 ? permissions.Split(' ') : new string[0]);
        }

        public static void Logout()
        {
            FacebookBinding.Logout();
        }

        // "logged-in/token kind/graph token kind/permissions", a token shown
        // only as whether it exists.
        public static string Session()
        {
            ArrayList permissions = FacebookBinding.GetSessionPermissions();
            string token = FacebookBinding.GetFacebookAccessToken();
            string graph = FacebookGraphClient.Instance.accessToken;
            return FacebookBinding.IsLoggedIn() + "/" + Kind(token) + "/" + (graph == token ? "same" : Kind(graph)) + "/" +
                   (permissions == null ? "null" : string.Join(",", (string[])permissions.ToArray(typeof(string))));
        }

        static string Kind(string token)
        {
            return token == null ? "null" : token.Length == 0 ? "empty" : "token";
        }

        public static void Request(string path, bool withParameters)
        {
            System.Collections.Generic.Dictionary<string, object> parameters = null;
            if (withParameters)
            {
                parameters = new System.Collections.Generic.Dictionary<string, object>();
                parameters["fields"] = "id";
            }
            FacebookBinding.GraphRequest(path, "get", parameters);
        }

        public static void ShowDialog()
        {
            System.Collections.Generic.Dictionary<string, object> parameters =
                new System.Collections.Generic.Dictionary<string, object>();
            parameters["link"] = "http://example.com";
            parameters["api_key"] = "forged";
            FacebookBinding.ShowDialog("feed", parameters);
        }

        public static void Compose()
        {
            FacebookBinding.ShowFacebookComposer("hello");
        }

        public static void ReauthorizeToPublish()
        {
            FacebookBinding.ReauthorizeWithPublishPermissions(new string[] { "publish_actions" }, 10);
        }

        // A German culture, where the point groups digits and the comma
        // separates decimals, until the next call of it.
        public static void UseGerman(bool german)
        {
            Thread.CurrentThread.CurrentCulture = german ? new CultureInfo("de-DE") : CultureInfo.InvariantCulture;
        }
    }
}
