using System;
using System.Collections;
using System.Collections.Generic;
using OrvexEngine;

namespace BehaviourTests
{
    // The utility, companion and analytics plug-ins from script code: what
    // their events carry goes to the trace, what their wrappers return comes
    // back as text.
    public static class FakeProbe
    {
        static string Dump(IDictionary table)
        {
            if (table == null)
                return "null";
            List<string> pairs = new List<string>();
            foreach (DictionaryEntry entry in table)
                pairs.Add(entry.Key + "=" + entry.Value);
            pairs.Sort(StringComparer.Ordinal);
            return "{" + string.Join(",", pairs.ToArray()) + "}";
        }

        static bool s_Subscribed;

        // Once for the program (the events are static); the utility
        // plug-in's manager object again for each test, whose objects go
        // when it ends.
        public static void Subscribe()
        {
            PluginManagerBase.CreateManagerObject(typeof(SundrioManager));
            if (s_Subscribed)
                return;
            s_Subscribed = true;
            SundrioManager.dismissingViewControllerEvent += () => Trace.Add("dismissing");
            SundrioManager.alertViewClickedButtonEvent += b => Trace.Add("clicked[" + b + "]");
            SundrioManager.alertPromptCancelledEvent += () => Trace.Add("promptCancelled");
            SundrioManager.alertPromptEnteredTextEvent += t => Trace.Add("entered[" + t + "]");
            SundrioManager.alertPromptEnteredMultipleTextEvent += (a, b) => Trace.Add("entered[" + a + "][" + b + "]");
            SundrioManager.mailComposerFinishedEvent += r => Trace.Add("mail[" + r + "]");
            SundrioManager.smsComposerFinishedEvent += r => Trace.Add("sms[" + r + "]");
            SundrioManager.imagePickerDidCancelEvent += () => Trace.Add("pickerCancelled");
            SundrioManager.imageSavedToDocumentsEvent += p => Trace.Add("saved[" + p + "]");
            SundrioManager.saveImageToPhotoAlbumSucceededEvent += () => Trace.Add("album");
            SundrioManager.saveImageToPhotoAlbumFailedEvent += e => Trace.Add("albumFailed");
            SundrioManager.remoteRegistrationDidSucceedEvent += t => Trace.Add("token[" + t + "]");
            SundrioManager.remoteRegistrationDidFailEvent += e => Trace.Add("tokenFailed[" + e + "]");
            SundrioManager.urbanAirshipRegistrationDidSucceedEvent += () => Trace.Add("airship");
            SundrioManager.urbanAirshipRegistrationDidFailEvent += e => Trace.Add("airshipFailed");
            SundrioManager.remoteNotificationWasReceivedEvent += d => Trace.Add("push" + Dump(d));
            SundrioManager.remoteNotificationWasReceivedAtLaunchEvent += d => Trace.Add("launchPush" + Dump(d));
            SundrioTwoManager.screenMirroringDidStartEvent += () => Trace.Add("mirroring");
            SundrioTwoManager.screenMirroringDidStopEvent += () => Trace.Add("mirroringStopped");
            FlurryManager.spaceDidReceiveAdEvent += s => Trace.Add("received[" + s + "]");
            FlurryManager.spaceDidFailToReceiveAdEvent += s => Trace.Add("notReceived[" + s + "]");
            FlurryManager.spaceDidRewardEvent += t => Trace.Add("reward" + Dump(t));
            FlurryManager.spaceDidDismissEvent += s => Trace.Add("dismissed[" + s + "]");
            FlurryManager.spaceWillLeaveApplicationEvent += s => Trace.Add("leaves[" + s + "]");
            FlurryManager.spaceDidFailToRenderEvent += s => Trace.Add("notRendered[" + s + "]");
        }

        // Every wrapper that gives something back, and the rest called once.
        public static string Defaults()
        {
            List<string> values = new List<string>();
            values.Add("canOpen=" + SundrioBinding.ApplicationCanOpenUrl("http://example.com"));
            values.Add("language=" + SundrioBinding.GetCurrentLanguage());
            values.Add("localized=" + SundrioBinding.GetLocalizedString("k", "d"));
            values.Add("email=" + SundrioBinding.IsEmailAvailable());
            values.Add("sms=" + SundrioBinding.IsSMSAvailable());
            values.Add("size=" + SundrioBinding.GetImageSize("/x.png"));
            values.Add("types=" + SundrioBinding.GetEnabledRemoteNotificationTypes());
            values.Add("badge=" + SundrioBinding.GetBadgeCount());
            values.Add("orientation=" + SundrioBinding.GetStatusBarOrientation());
            values.Add("device=" + SundrioBinding.UniqueDeviceIdentifier());
            values.Add("global=" + SundrioBinding.UniqueGlobalDeviceIdentifier());
            values.Add("skipBackup=" + SundrioTwoBinding.AddSkipBackupAttribute("/x"));
            values.Add("adAvailable=" + FlurryBinding.IsAdAvailableForSpace("s", 2));
            SundrioBinding.ShowAlertWithTitleMessageAndButton("t", "m", "OK");
            SundrioBinding.ShowPromptWithTwoFields("t", "m", "a", "b", false);
            SundrioBinding.ShowMailComposer("a@b", "s", "b", false);
            SundrioBinding.ShowSMSComposer("b");
            SundrioBinding.PromptForPhoto(100);
            SundrioBinding.SetBadgeCount(3);
            SundrioBinding.RegisterForRemoteNotifications(7);
            SundrioTwoBinding.ScheduleLocalNotification(20, "t", "a");
            SundrioTwoBinding.PlayMovie("file:///m.mp4", true, true, false);
            FlurryBinding.StartSession("key");
            FlurryBinding.LogEventWithParameters("e", null, false);
            return string.Join(" ", values.ToArray());
        }

        // Every public wrapper of the three bindings, found by reflection so
        // that one added later is swept too, called once with plain
        // arguments; the names of those that threw.
        public static string SweepEveryWrapper()
        {
            List<string> threw = new List<string>();
            foreach (Type binding in new Type[] { typeof(SundrioBinding), typeof(SundrioTwoBinding), typeof(FlurryBinding) })
            {
                foreach (System.Reflection.MethodInfo method in binding.GetMethods(System.Reflection.BindingFlags.Public |
                                                                                  System.Reflection.BindingFlags.Static))
                {
                    if (method.ContainsGenericParameters)
                        continue;
                    System.Reflection.ParameterInfo[] parameters = method.GetParameters();
                    object[] arguments = new object[parameters.Length];
                    for (int i = 0; i < parameters.Length; i++)
                        arguments[i] = PlainArgument(parameters[i].ParameterType);
                    try
                    {
                        method.Invoke(null, arguments);
                    }
                    catch (Exception)
                    {
                        threw.Add(binding.Name + "." + method.Name);
                    }
                }
            }
            return string.Join(" ", threw.ToArray());
        }

        static object PlainArgument(Type type)
        {
            if (type == typeof(string))
                return "x";
            if (type == typeof(string[]))
                return new string[] { "x" };
            if (type.IsValueType)
                return Activator.CreateInstance(type);
            if (typeof(IDictionary).IsAssignableFrom(type) && !type.IsAbstract && !type.IsInterface)
                return Activator.CreateInstance(type);
            return null;
        }

        public static int EnabledTypes()
        {
            return SundrioBinding.GetEnabledRemoteNotificationTypes();
        }

        public static void Alert(string buttons)
        {
            SundrioBinding.ShowAlertWithTitleMessageAndButtons("Title", "Message", buttons.Split(','));
        }

        public static string ImageSize(string path)
        {
            Vector2 size = SundrioBinding.GetImageSize(path);
            return size.x + "x" + size.y;
        }

        public static void LogFlurryEvent(string name, string key, string value)
        {
            Dictionary<string, string> parameters = null;
            if (key != null)
            {
                parameters = new Dictionary<string, string>();
                parameters[key] = value;
            }
            FlurryBinding.LogEventWithParameters(name, parameters, false);
        }

        public static void EndFlurryEvent(string name)
        {
            FlurryBinding.EndTimedEvent(name);
        }
    }
}

namespace BehaviourTests
{
    public static class CompanionProbe
    {
        public static void CancelAll()
        {
            SundrioTwoBinding.CancelAllLocalNotifications();
        }
    }
}
