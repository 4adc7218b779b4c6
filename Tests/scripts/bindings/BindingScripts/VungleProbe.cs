using System.Collections;
using System.Collections.Generic;

namespace BehaviourTests
{
    // Vungle's binding from a script; the manager's events written to the trace.
    public static class VungleProbe
    {
        static bool s_Subscribed;

        public static void Subscribe()
        {
            if (s_Subscribed)
                return;
            s_Subscribed = true;
            VungleManager.vungleMoviePlayedEvent += delegate(Hashtable record) { Trace.Add("played:" + JsonProbe.Show(record)); };
            VungleManager.vungleStatusUpdateEvent += delegate(Hashtable record) { Trace.Add("status:" + JsonProbe.Show(record)); };
            VungleManager.vungleViewWillAppearEvent += delegate { Trace.Add("appear"); };
            VungleManager.vungleViewDidDisappearEvent += delegate { Trace.Add("disappear"); };
        }

        public static void StartWithUserData()
        {
            Dictionary<string, object> userData = new Dictionary<string, object>();
            userData["age"] = 21;
            userData["gender"] = 1;
            userData["adOrientation"] = 1;
            userData["locationEnabled"] = true;
            userData["favouriteColour"] = "red";
            VungleBinding.StartWithAppIdAndUserData("app", userData);
        }

        public static bool PlayWhenAvailable(bool incentivised)
        {
            bool available = VungleBinding.IsAdAvailable();
            if (incentivised)
                VungleBinding.PlayInsentivisedAd("tag1", true);
            else
                VungleBinding.PlayModalAd(false);
            return available;
        }
    }
}
