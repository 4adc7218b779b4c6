using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // A push button that lets the tests read what it keeps to itself.
    public class ProbePushButton : UIPushButton
    {
        public string Look
        {
            get { return controlState < 0 || controlState > 3 ? "none" : ((BUTTON_STATE)controlState).ToString(); }
        }
        // Each look's one frame starts a quarter further along the texture.
        public int ShownFrame { get { return (int)Mathf.Round(uvRect.x * 4f); } }
        public bool Queued { get { return transitionQueued; } }
        public string PreviousName { get { return prevTransition == null ? "none" : prevTransition.name; } }
    }

    // The object a button calls by name.
    public class ProbeClickTarget : MonoBehaviour
    {
        public void Clicked() { Trace.Add(name + ":clicked"); }
    }

    // Push buttons of 2 x 2 units, at depth 10 before the camera (see
    // GuiProbe): each look a frame of its own, every transition a 0.2 s
    // colour animation traced when it starts as "name>Look:entry", clicks
    // traced as "name:clicked" (by name) and "name:changed" (change handler),
    // the hover and click sounds on child objects of their own.
    public static class GuiButtonProbe
    {
        public const float TransitionSeconds = 0.2f;

        static string F(float v) { return v.ToString("0.###", CultureInfo.InvariantCulture); }

        public static AnimationDefinition[] Looks(string[] names, float firstU)
        {
            AnimationDefinition[] looks = new AnimationDefinition[names.Length];
            for (int i = 0; i < names.Length; ++i)
            {
                looks[i] = new AnimationDefinition(names[i]);
                SpriteFrameRecord frame = new SpriteFrameRecord();
                frame.uvs = new Rect(firstU + 0.25f * i, 0f, 0.25f, 1f);
                looks[i].frames = new SpriteFrameRecord[] { frame };
            }
            return looks;
        }

        public static ProbePushButton NewButton(string name, Camera camera, float x, float y)
        {
            GameObject go = new GameObject(name);
            go.active = false;
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(x, y, GuiProbe.kDepth));
            ProbePushButton button = (ProbePushButton)go.AddComponent(typeof(ProbePushButton));
            button.states = Looks(UIPushButton.StateNames, 0f);
            go.active = true;
            button.anchor = SpriteAnchor.MiddleCenter;
            button.Setup(2f, 2f);
            for (int list = 0; list < button.transitions.Length; ++list)
            {
                LumoTransition[] entries = button.transitions[list].list;
                for (int entry = 0; entry < entries.Length; ++entry)
                {
                    AnimSettings colour = entries[entry].AddElement(LumoAnimation.ANIM_TYPE.SpriteColor);
                    colour.mode = LumoAnimation.ANIM_MODE.To;
                    colour.color1 = new Color(0.2f * list, 0.2f * entry, 1f, 1f);
                    colour.duration = TransitionSeconds;
                    string started = name + ">" + UIPushButton.StateNames[list] + ":" + entry;
                    entries[entry].Started += delegate(LumoTransition t) { Trace.Add(started); };
                }
            }
            button.invokeTarget = (ProbeClickTarget)go.AddComponent(typeof(ProbeClickTarget));
            button.invokeMethod = "Clicked";
            button.AddChangeHandler(delegate(IUIObject c) { Trace.Add(c.name + ":changed"); });
            button.hoverSound = NewSound("hover", go.transform);
            button.clickSound = NewSound("click", go.transform);
            return button;
        }

        static AudioSource NewSound(string name, Transform parent)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            AudioSource source = (AudioSource)go.AddComponent(typeof(AudioSource));
            source.playOnAwake = false;
            source.clip = AudioClip.Create(name, 441000, 1, 44100, false, false);
            return source;
        }

        public static ProbePushButton Button(string name)
        {
            return GuiControlProbe.Control<ProbePushButton>(name);
        }

        public static AudioSource Sound(string button, string which)
        {
            return which == "hover" ? Button(button).hoverSound : Button(button).clickSound;
        }

        // "Look frame", and " waiting" while a look waits for the press.
        public static string State(string name)
        {
            ProbePushButton b = Button(name);
            return b.Look + " " + b.ShownFrame + (b.Queued ? " waiting" : "");
        }

        // Settings by word: "repeat", "finish", "down" (click on the press),
        // "touch only" (no collider compare needed), "delay S".
        public static void Configure(string name, string settings)
        {
            ProbePushButton b = Button(name);
            string[] words = settings.Split(' ');
            for (int i = 0; i < words.Length; ++i)
            {
                switch (words[i])
                {
                case "repeat": b.repeat = true; break;
                case "finish": b.finishPressTransition = true; break;
                case "down": b.invokeEvent = POINTER_INFO.POINTER_ACTION.DOWN; break;
                case "delay": b.invokeDelay = float.Parse(words[++i], CultureInfo.InvariantCulture); break;
                }
            }
        }

        public static void Enable(string name, bool on)
        {
            Button(name).ControlEnabled = on;
        }

        public static void SetLook(string name, int look, bool suppress)
        {
            Button(name).SetControlState(look, suppress);
        }

        // Every pair of a look entered and a look left, one row per look:
        // "s: p>entry ...", for looks and previous looks -1 to 4.
        public static string TransitionTable()
        {
            string text = "";
            for (int s = -1; s <= 4; ++s)
            {
                text += (text.Length > 0 ? "\n" : "") + s + ":";
                for (int p = -1; p <= 4; ++p)
                    text += " " + UIPushButton.TransitionIndex(s, p);
            }
            return text;
        }

        public static string Lists(string name)
        {
            ProbePushButton b = Button(name);
            string text = "";
            for (int s = -1; s <= 4; ++s)
            {
                LumoTransitionList list = b.GetTransitions(s);
                text += (text.Length > 0 ? " " : "") + s + ":" + (list == null ? "null" : string.Join(",", list.GetNames()));
            }
            return text;
        }

        // A layer sprite with the normal and active looks only, as frames 1
        // and 2 of its texture, given to the button before its start.
        public static void AddLayer(string name)
        {
            ProbePushButton b = Button(name);
            GameObject go = new GameObject(name + " layer");
            go.active = false;
            go.transform.parent = b.transform;
            go.transform.localPosition = new Vector3(0f, 0f, -0.1f);
            SimpleAnimatedSprite layer = (SimpleAnimatedSprite)go.AddComponent(typeof(SimpleAnimatedSprite));
            layer.animationDefinitions = Looks(new string[] { "normal", "ACTIVE" }, 0.25f);
            go.active = true;
            layer.anchor = SpriteAnchor.MiddleCenter;
            layer.Setup(1f, 1f);
            b.buttonLayers = new SpriteRoot[] { layer, null };
        }

        // The layer: "hidden", or "shown" and the frame it shows.
        public static string Layer(string name)
        {
            SimpleAnimatedSprite layer = GuiControlProbe.Control<SimpleAnimatedSprite>(name + " layer");
            if (layer.IsHidden)
                return "hidden";
            SpriteFrameAnimation anim = layer.CurrentAnimation;
            return "shown " + (anim == null ? "nothing" : anim.name);
        }

        // Copies from "From" into "To" under the flags: what each field
        // group became.
        public static string CopySteps(int flags)
        {
            ProbePushButton from = Button("From"), to = Button("To");
            from.invokeMethod = "Other";
            from.invokeEvent = POINTER_INFO.POINTER_ACTION.UP;
            from.invokeDelay = 2f;
            from.hoverSound = null;
            from.repeat = true;
            from.SetControlState((int)UIPushButton.BUTTON_STATE.Active);
            to.Copy(from, flags);
            return "state " + to.Look + ", invoke " + to.invokeMethod + " " + to.invokeEvent + " " + F(to.invokeDelay) +
                   ", hover " + (to.hoverSound == null ? "none" : "kept") + ", repeat " + to.repeat;
        }

        // ---- drawn on a real device ----

        // Four cells of 16 x 16 texels side by side: red, green, blue, grey.
        public static Material FourCells(Material material)
        {
            Color[] cells = { new Color(1f, 0f, 0f, 1f), new Color(0f, 1f, 0f, 1f), new Color(0f, 0f, 1f, 1f),
                              new Color(0.5f, 0.5f, 0.5f, 1f) };
            Texture2D texture = new Texture2D(64, 16);
            Color[] pixels = new Color[64 * 16];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = cells[(i % 64) / 16];
            texture.SetPixels(pixels);
            texture.Apply();
            material.mainTexture = texture;
            return material;
        }

        public static float PixelUnit(Camera camera, float depth)
        {
            return Vector3.Distance(camera.ScreenToWorldPoint(new Vector3(0f, 0f, depth)),
                                    camera.ScreenToWorldPoint(new Vector3(0f, 1f, depth)));
        }

        // A 64-pixel button at the screen's centre, 5 units away, its looks
        // the four cells in order.
        public static void DrawnButton(Material material, Camera camera)
        {
            GameObject go = new GameObject("Drawn");
            go.active = false;
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(240f, 160f, 5f));
            UIPushButton button = (UIPushButton)go.AddComponent(typeof(UIPushButton));
            button.states = Looks(UIPushButton.StateNames, 0f);
            go.active = true;
            button.renderCamera = camera;
            button.anchor = SpriteAnchor.MiddleCenter;
            float unit = PixelUnit(camera, 5f);
            button.Setup(64f * unit, 64f * unit, FourCells(material));
            button.Start();
        }

        // A finger's press on the drawn button.
        public static void PressDrawn()
        {
            POINTER_INFO ptr = new POINTER_INFO();
            ptr.kind = POINTER_INFO.POINTER_KIND.TOUCH_POINTER;
            ptr.action = POINTER_INFO.POINTER_ACTION.DOWN;
            GuiControlProbe.Control<UIPushButton>("Drawn").ProcessPointer(ptr);
        }

        public static void DestroyObject(string name)
        {
            GameObject go = GameObject.Find(name);
            if (go != null)
                OrvexEngine.Object.DestroyImmediate(go);
        }

        public static void SetStateLabel(string name, int state, string label)
        {
            Button(name).SetStateLabel(state, label);
        }
    }
}
