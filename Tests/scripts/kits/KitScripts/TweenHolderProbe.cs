using System.Collections;
using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // Colour, audio and play-clip tweens, their follow steps and the screen
    // fader, against the holders the test built.
    public static class HolderProbe
    {
        static string Text(float value)
        {
            return (value + 0f).ToString("0.###", CultureInfo.InvariantCulture);
        }

        static string Text(Color c)
        {
            return Text(c.r) + " " + Text(c.g) + " " + Text(c.b) + " " + Text(c.a);
        }

        static GameObject Find(string name)
        {
            return GameObject.Find(name);
        }

        static Hashtable Linear(params object[] pairs)
        {
            Hashtable table = Tween.Hash(pairs);
            table["duration"] = 1f;
            table["easing"] = "linear";
            return table;
        }

        // The colours every holder of the object shows, in a fixed order.
        public static string Colors(string name)
        {
            GameObject target = Find(name);
            string text = "";
            if (target.guiTexture != null)
                text += "texture " + Text(target.guiTexture.color) + "; ";
            if (target.renderer != null)
            {
                foreach (Material material in target.renderer.sharedMaterials)
                    text += "material " + Text(material.color) + "; ";
            }
            if (target.light != null)
                text += "light " + Text(target.light.color) + "; ";
            return text.TrimEnd(' ', ';');
        }

        public static string Entry(string name, string which)
        {
            GameObject target = Find(name);
            switch (which)
            {
                case "colorto":
                    Tween.ColorTo(target, Linear("color", new Color(1f, 1f, 1f, 1f)));
                    return "";
                case "colorto-a":
                    Tween.ColorTo(target, Linear("color", new Color(1f, 1f, 1f, 1f), "a", 0.5f, "amount", 0.25f));
                    return "";
                case "colorfrom-amount":
                {
                    Hashtable table = Linear("amount", 0.25f, "alpha", 0.75f);
                    Tween.ColorFrom(target, table);
                    Hashtable launched = Tween.registry[0];
                    return Colors(name) + " | amount " + launched.Contains("amount") + " alpha " + launched["alpha"];
                }
                case "fadeto":
                    Tween.FadeTo(target, Linear("alpha", 0f));
                    return "";
                case "colorto-children":
                {
                    Tween.ColorTo(target, Linear("color", new Color(0f, 0f, 0f, 0f), "oncomplete", "Nothing"));
                    string text = Tween.registry.Count.ToString();
                    foreach (Hashtable table in Tween.registry)
                        text += " " + table.Contains("childcopy");
                    return text;
                }
                case "audioto":
                    Tween.AudioTo(target, 0.5f, 2f, 1f);
                    return "";
                case "audiofrom":
                    Tween.AudioFrom(target, Linear("volume", 0.2f));
                    return Audio(name);
                case "screenfade":
                {
                    GameObject fader = Tween.ScreenFadeAdd();
                    string text = Text(fader.transform.position.z) + " " + Text(fader.guiTexture.color);
                    text += " | second " + (Tween.ScreenFadeAdd() == null);
                    Tween.ScreenFadeTo(1f, 1f);
                    Texture2D screen = Tween.MakeScreenTexture(new Color(0f, 0f, 0f, 1f));
                    return text + " | " + screen.width + "x" + screen.height + " " + Text(screen.GetPixels()[7]);
                }
            }
            return "unknown case " + which;
        }

        public static string Audio(string name)
        {
            AudioSource source = Find(name).audio;
            return source == null ? "none" : Text(source.volume) + " " + Text(source.pitch);
        }

        // A clip of 2 s at the pitch, repeating or not.
        public static string PlayClip(string name, bool repeat, float pitch)
        {
            GameObject target = Find(name);
            AudioClip clip = AudioClip.Create("Two", 88200, 1, 44100, false, false);
            Hashtable table = Tween.Hash("clip", clip, "pitch", pitch);
            if (repeat)
                table["repeat"] = "restart";
            Tween.PlayClip(target, table);
            return "";
        }

        public static string PlayClipFacts(string name)
        {
            GameObject target = Find(name);
            Tween tween = (Tween)target.GetComponent(typeof(Tween));
            AudioSource source = target.audio;
            return (tween == null ? "none" : Text(tween.duration)) + " " +
                   (source == null ? "no source" : "pitch " + Text(source.pitch));
        }

        // One follow step of each kind from rest, against one damped step.
        public static string Steps(string name)
        {
            GameObject target = Find(name);
            float velocity = 0f;
            float expected = Mathf.SmoothDamp(0f, 1f, ref velocity, 0.1f);
            target.transform.localScale = Vector3.zero;
            Tween.StepScale(target, new Vector3(1f, 1f, 1f), 2f);
            Tween.StepColor(target, Tween.Hash("color", new Color(1f, 1f, 1f, 1f), "duration", 2f, "withchildren", false));
            return Text(expected) + " | " + Text(target.transform.localScale.x) + " | " + Colors(name);
        }

        public static string StepColorChildren(string name)
        {
            Tween.StepColor(Find(name), new Color(1f, 1f, 1f, 1f), 2f);
            return Colors(name);
        }

        // The fader goes at the end of the frame; a call without one does nothing.
        public static string DestroyFader()
        {
            Tween.ScreenFadeDestroy();
            return (Tween.screenFader == null).ToString();
        }

        public static void Bad(string name, int which)
        {
            GameObject target = Find(name);
            switch (which)
            {
                case 0: Tween.AudioFrom(target, 0.5f, 1f, 1f); break;
                case 1: Tween.AudioTo(target, 0.5f, 1f, 1f); break;
                case 2: Tween.StepAudio(target, 0.5f, 1f, 1f); break;
                case 3: Tween.ScreenFadeTo(1f, 1f); break;
                case 4: Tween.ScreenFadeFrom(Tween.Hash("amount", 1f)); break;
                case 5: Tween.PlayClip(target, Tween.Hash("startdelay", 0f)); break;
            }
        }
    }
}
