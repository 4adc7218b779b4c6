using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    public static class UtilityProbe
    {
        static string F(float value)
        {
            return value.ToString("0.###", CultureInfo.InvariantCulture);
        }

        // Every pad flag and hideZeroUnits, ":" after hours and minutes, "." before the fraction.
        public static string Format(int hours, int minutes, int seconds, float fraction, int digits)
        {
            return BTUtility.FormatTime(hours, minutes, seconds, fraction, digits, true, true, true, true, "", ":", "",
                                        ":", "", "", ".", "");
        }

        public static string FormatPlain(int hours, int minutes, int seconds, float fraction, bool hide)
        {
            return BTUtility.FormatTime(hours, minutes, seconds, fraction, 0, false, false, false, hide, "", "h", "",
                                        "m", "", "s", "", "");
        }

        public static string Normalised(int hours, int minutes, int seconds, float fraction)
        {
            BTUtility.TimeContainer t = new BTUtility.TimeContainer(hours, minutes, seconds, fraction);
            return t.hours + " " + t.minutes + " " + t.seconds + " " + F(t.fraction);
        }

        public static string TotalMilliseconds(int hours)
        {
            return new BTUtility.TimeContainer(hours, 0, 0, 0f).TotalMilliseconds().ToString("R", CultureInfo.InvariantCulture);
        }

        public static string FractionDigits(float fraction, int digits)
        {
            return BTUtility.FractionDigits(fraction, digits);
        }

        // A timer on a new object whose ticks and finish go to the trace with
        // the remaining time.
        public static void AddTimer(string name, float intervalMs, int count, bool restart)
        {
            BriskTimer timer = (BriskTimer)GameObject.Find(name).AddComponent(typeof(BriskTimer));
            timer.SetupTimer(intervalMs, count, restart);
            timer.Tick += delegate(object sender, BriskTimerEventArgs e) {
                Trace.Add("tick" + ((BriskTimer)sender).TickCount);
            };
            timer.Finished += delegate(object sender, BriskTimerEventArgs e) {
                Trace.Add("finished" + (e.timerObject == ((BriskTimer)sender).gameObject ? "" : "?"));
            };
        }

        public static void AddBareTimer(string name)
        {
            GameObject.Find(name).AddComponent(typeof(BriskTimer));
        }

        static BriskTimer TimerOn(string name)
        {
            return (BriskTimer)GameObject.Find(name).GetComponent(typeof(BriskTimer));
        }

        public static void Configure(string name, bool ignoreTimeScale, bool realTimeWhenFrozen, bool smooth, float smoothingTime)
        {
            BriskTimer timer = TimerOn(name);
            timer.ignoreTimeScale = ignoreTimeScale;
            timer.realTimeWhenFrozen = realTimeWhenFrozen;
            timer.smoothTimeChanges = smooth;
            timer.smoothingTime = smoothingTime;
        }

        public static void StartTimer(string name)
        {
            TimerOn(name).StartTimer();
        }

        public static void PauseTimer(string name)
        {
            TimerOn(name).PauseTimer();
        }

        public static void AddTime(string name, float ms)
        {
            TimerOn(name).AddTime(ms);
        }

        public static string Remaining(string name)
        {
            return F(TimerOn(name).GetRemainingTime());
        }

        public static string Elapsed(string name)
        {
            return F(TimerOn(name).ElapsedTime);
        }

        public static void SetTimeScale(float scale)
        {
            Time.timeScale = scale;
        }

        public static void InstallSigning()
        {
            SignedPlayerPrefs.Install("test-signing-secret!", new string[] { "saltone1", "salttwo2", "saltthr3", "saltfou4", "saltfiv5" });
        }

        // Signed round trips and what tampering does to them, as one line.
        public static string SignedRoundTrips()
        {
            SignedPlayerPrefs.SetInt("count", 42);
            SignedPlayerPrefs.SetFloat("speed", 1.2345f);
            SignedPlayerPrefs.SetString("name", "Ann");
            string text = SignedPlayerPrefs.GetInt("count", -1) + " " + F(SignedPlayerPrefs.GetFloat("speed", -1f)) + " " +
                          SignedPlayerPrefs.GetString("name", "?");
            PlayerPrefs.SetInt("count", 43);
            PlayerPrefs.SetFloat("speed", 1.2349f); // the same to three decimals
            PlayerPrefs.SetString("name", "Bob");
            text += " | " + SignedPlayerPrefs.GetInt("count", -1) + " " + F(SignedPlayerPrefs.GetFloat("speed", -1f)) + " " +
                    SignedPlayerPrefs.GetString("name", "?") + " " + SignedPlayerPrefs.HasKey("count");
            PlayerPrefs.SetFloat("speed", 1.2355f);
            SignedPlayerPrefs.SetInt("salted", 7);
            PlayerPrefs.SetInt("salted_salt_idx", 5);
            SignedPlayerPrefs.SetString("gone", "x");
            SignedPlayerPrefs.DeleteKey("gone");
            text += " | " + F(SignedPlayerPrefs.GetFloat("speed", -1f)) + " " + SignedPlayerPrefs.GetInt("salted", -1) + " " +
                    SignedPlayerPrefs.GetString("gone", "?") + " " + PlayerPrefs.HasKey("gone_signature_digest") + " " +
                    PlayerPrefs.HasKey("gone_salt_idx") + " " + SignedPlayerPrefs.GetInt("never", -1);
            return text;
        }

        public static string Md5(string text)
        {
            return SignedPlayerPrefs.HashText(text);
        }

        public static int GetSignedInt(string key)
        {
            return SignedPlayerPrefs.GetInt(key, -1);
        }

        public static void SetSignedInt(string key, int value)
        {
            SignedPlayerPrefs.SetInt(key, value);
        }

        // A width × height picture: red across, green up, blue from a checker,
        // in the texture's bottom-up row order.
        public static byte[] EncodeJpeg(int width, int height, float quality, bool uniform)
        {
            Color[] colors = new Color[width * height];
            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    colors[y * width + x] = uniform ? Color.white
                                                    : new Color(x / (float)width, y / (float)height, ((x / 2 + y / 2) % 2) * 0.5f + 0.25f, 1f);
                }
            }
            Texture2D texture = new Texture2D(width, height);
            texture.SetPixels(colors);
            texture.Apply();
            JpegEncoder encoder = new JpegEncoder(texture, quality);
            encoder.Encode();
            return encoder.GetBytes();
        }

        public static int BytesBeforeEncoding()
        {
            return new JpegEncoder(new Texture2D(1, 1), 90f).GetBytes().Length;
        }

        // Textures that cannot be encoded: none, destroyed, no longer readable.
        // Each gives the one zero byte after encoding.
        public static string EncodeUnusableTextures()
        {
            Texture2D destroyed = new Texture2D(2, 2);
            Object.DestroyImmediate(destroyed);
            Texture2D unreadable = new Texture2D(2, 2);
            unreadable.Apply(false, true);
            string text = "";
            foreach (Texture2D texture in new Texture2D[] { null, destroyed, unreadable })
            {
                JpegEncoder encoder = new JpegEncoder(texture, 90f);
                encoder.Encode();
                text += (text.Length > 0 ? " " : "") + encoder.GetBytes().Length;
            }
            return text;
        }
    }
}
