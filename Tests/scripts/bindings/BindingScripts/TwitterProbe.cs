using System.Collections;
using System.Collections.Generic;
using OrvexEngine;

namespace BehaviourTests
{
    // The Twitter binding and manager from script code: the events' payloads
    // go to the trace, the wrappers' results come back as text.
    public static class TwitterProbe
    {
        static bool s_Subscribed;

        static string Describe(ArrayList statuses)
        {
            if (statuses == null)
                return "null";
            List<string> kinds = new List<string>();
            foreach (object status in statuses)
                kinds.Add(status == null ? "null" : status.GetType().Name);
            return string.Join(",", kinds.ToArray());
        }

        // Once for the program: the events are static.
        public static void Subscribe()
        {
            if (s_Subscribed)
                return;
            s_Subscribed = true;
            TwitterManager.twitterLoginSucceededEvent += () => Trace.Add("loggedIn");
            TwitterManager.twitterLoginDidFailEvent += r => Trace.Add("loginFailed[" + r + "]");
            TwitterManager.twitterPostSucceededEvent += () => Trace.Add("posted");
            TwitterManager.twitterPostDidFailEvent += r => Trace.Add("postFailed[" + r + "]");
            TwitterManager.twitterHomeTimelineDidFinishEvent += l => Trace.Add("timeline[" + Describe(l) + "]");
            TwitterManager.twitterHomeTimelineDidFailEvent += e => Trace.Add("timelineFailed[" + e + "]");
            TwitterManager.twitterRequestDidFinishEvent +=
                v => Trace.Add("request[" + (v == null ? "null" : v.GetType().Name) + "]");
            TwitterManager.twitterRequestDidFailEvent += e => Trace.Add("requestFailed[" + e + "]");
            TwitterManager.tweetSheetCompletedEvent += s => Trace.Add("sheet[" + s + "]");
        }

        // What the wrappers that give something back give, and the others called once.
        public static string Defaults()
        {
            string values = TwitterBinding.IsLoggedIn() + "|" + TwitterBinding.LoggedInUsername() + "|" +
                            TwitterBinding.IsTweetSheetSupported() + "|" + TwitterBinding.CanUserTweet();
            TwitterBinding.Init("k", "s");
            TwitterBinding.Login("u", "p");
            TwitterBinding.ShowOauthLoginDialog();
            TwitterBinding.Logout();
            TwitterBinding.PostStatusUpdate("s");
            TwitterBinding.PostStatusUpdateWithImage("s", "/x.png");
            TwitterBinding.GetHomeTimeline();
            TwitterBinding.PerformRequest("get", "/x", null);
            TwitterBinding.ShowTweetComposer("m");
            return values;
        }

        public static void Login(string username, string password)
        {
            TwitterBinding.Init(null, null);
            TwitterBinding.Login(username, password);
        }

        public static string Who()
        {
            return TwitterBinding.IsLoggedIn() + " " + TwitterBinding.LoggedInUsername();
        }

        public static void Post(string status)
        {
            TwitterBinding.PostStatusUpdate(status);
        }

        public static void Request(string path, string query)
        {
            Dictionary<string, string> parameters = null;
            if (query != null)
            {
                parameters = new Dictionary<string, string>();
                parameters.Add("q", query);
            }
            TwitterBinding.PerformRequest("get", path, parameters);
        }
    }
}
