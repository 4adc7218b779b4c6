using System.Collections.Generic;
using OrvexEngine;

namespace BehaviourTests
{
    // The menu scene's settings, saved progress, modal state and news banner
    // as one line each, and the inputs the tests give it (stored values, a
    // toggle the player changed, a touch on the first-run control, a click
    // of the alert service).
    public static class FrontEndProbe
    {
        static MenuController C { get { return MenuScene.controller; } }

        // "key=value" per key, "absent" for a missing one; the progress key
        // reads as a float.
        public static string Prefs(string keys)
        {
            List<string> values = new List<string>();
            foreach (string key in keys.Split(','))
            {
                string value;
                if (!PlayerPrefs.HasKey(key))
                    value = "absent";
                else if (key == GameLiterals.HiddenItemsProgressPreference)
                    value = MenuScene.F(PlayerPrefs.GetFloat(key));
                else
                    value = PlayerPrefs.GetInt(key).ToString();
                values.Add(key + "=" + value);
            }
            return string.Join(" ", values.ToArray());
        }

        public static string Settings()
        {
            return Prefs(GameLiterals.SoundPreference + "," + GameLiterals.MusicPreference + "," +
                         GameLiterals.VoicePreference + "," + GameLiterals.EffectsPreference + "," +
                         GameLiterals.VibrationPreference);
        }

        public static void SetInt(string key, int value)
        {
            PlayerPrefs.SetInt(key, value);
        }

        public static void SetFloat(string key, float value)
        {
            PlayerPrefs.SetFloat(key, value);
        }

        static string State(UICycleToggleButton toggle)
        {
            if (toggle == null)
                return "none";
            return toggle.gameObject.active ? toggle.CurrentState.ToString() : "hidden";
        }

        // The toggles' states ("hidden" for an inactive one) and the volume
        // of the controller's own audio source.
        public static string Toggles()
        {
            MenuController c = C;
            return "sound=" + State(c.soundToggle) + " music=" + State(c.musicToggle) + " voice=" +
                   State(c.voiceToggle) + " effects=" + State(c.effectsToggle) + " vibration=" +
                   State(c.vibrationToggle) + " volume=" + MenuScene.F(c.audio.volume);
        }

        static UICycleToggleButton Toggle(string name)
        {
            MenuController c = C;
            switch (name)
            {
                case "sound": return c.soundToggle;
                case "music": return c.musicToggle;
                case "voice": return c.voiceToggle;
                case "effects": return c.effectsToggle;
                default: return c.vibrationToggle;
            }
        }

        // The player turns the toggle to the state; the toggle then calls
        // its handler.
        public static void Turn(string name, int state)
        {
            Toggle(name).SetState(state);
            string handler = "On" + char.ToUpperInvariant(name[0]) + name.Substring(1) + "Toggled";
            C.SendMessage(handler);
        }

        // "panel=on none=off best=120 second=4 status=…".
        public static string Score()
        {
            MenuController c = C;
            return "panel=" + (c.scorePanel.active ? "on" : "off") + " none=" + (c.noScoreObject.active ? "on" : "off") +
                   " best=" + c.bestScoreText.Text + " second=" + c.secondScoreText.Text + " status=" +
                   c.statusText.Text;
        }

        public static void Touch(int action)
        {
            POINTER_INFO ptr = new POINTER_INFO();
            ptr.action = (POINTER_INFO.POINTER_ACTION)action;
            C.OnFirstRunControlInput(ref ptr);
        }

        // A button of a native alert was clicked: the alert service tells
        // every listener.
        public static void Click(string title)
        {
            C.OnAlertButton(title);
        }

        // "curtain=on:0.5 blocked=True timer=True": the curtain, the GUI
        // input and the idle timer.
        public static string Modal()
        {
            MenuController c = C;
            return "curtain=" + (c.curtain.active ? "on:" : "off:") + MenuScene.F(c.curtain.guiTexture.color.a) +
                   " blocked=" + UIManager.Instance.inputBlocked + " timer=" + c.idleTimer.IsRunning;
        }

        // Someone else's slide holds the GUI input too.
        public static void BlockInput()
        {
            UIManager.Instance.BlockInput();
        }

        public static void UnblockInput()
        {
            UIManager.Instance.UnblockInput();
        }

        public static void SetupIdleTimer(bool start)
        {
            C.idleTimer.SetupTimer(15000f, 1, true);
            if (start)
                C.idleTimer.StartTimer();
        }

        // The helper's sign-in state and news link.
        public static void Helper(bool signedIn, string link)
        {
            SocialHelper.Instance.signedIn = signedIn;
            SocialHelper.Instance.linkUrl = link;
        }

        public static void SetHelperFamily(int family)
        {
            SocialHelper.Instance.deviceFamily = family;
        }

        // "loaded=True shown=False" and the y (and for C the x) of the three
        // news shifts.
        public static string News()
        {
            MenuController c = C;
            return "loaded=" + c.newsImageLoaded + " shown=" + c.newsShown + " a=" +
                   MenuScene.F(c.newsShiftA.transform.position.y) + " b=" +
                   MenuScene.F(c.newsShiftB.transform.position.y) + " c=" +
                   MenuScene.F(c.newsShiftC.transform.position.x) + "," +
                   MenuScene.F(c.newsShiftC.transform.position.y);
        }

        // The banner stands shown, as after the news button.
        public static void ShowNewsAnyway()
        {
            C.newsShown = true;
        }

        public static void MarkNewsLoaded()
        {
            C.newsImageLoaded = true;
        }

        // "1284x280 id=…" of the texture the menu keeps for newsImage, or
        // "none".
        public static string NewsTexture()
        {
            Texture2D texture = (Texture2D)typeof(MenuController)
                .GetField("newsTexture", System.Reflection.BindingFlags.Instance |
                                             System.Reflection.BindingFlags.NonPublic)
                .GetValue(C);
            return texture ? texture.width + "x" + texture.height + " id=" + texture.GetInstanceID() : "none";
        }

        public static int TextureCount()
        {
            return OrvexEngine.Object.FindObjectsOfType(typeof(Texture2D)).Length;
        }

        public static void Request()
        {
            C.RequestNewsImage();
        }
    }
}
