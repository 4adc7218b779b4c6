using System;
using System.Collections.Generic;
using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // Stands for every object the menu only sends messages to: each message
    // is traced as "object:Message" or "object:Message(argument)".
    public class MenuRecorder : MonoBehaviour
    {
        void Note(string message) { Trace.Add(name + ":" + message); }

        public void Speak() { Note("Speak"); }
        public void Spin() { Note("Spin"); }
        public void Nudge(Vector3 argument) { Note("Nudge" + MenuScene.Text(argument)); }
        public void OnLeaveMainMenu() { Note("OnLeaveMainMenu"); }
    }

    // The intro character as the intro relies on it: told to speak, it says
    // so, and the test ends the line (MenuScene.EndLine) when it likes.
    public class TalkerStandIn : MenuRecorder
    {
    }

    // The front-end scene built in code: the controller with every reference
    // it holds (panels, back button, curtain, the intro object and the three
    // pieces with their anchors, the edition objects, toggles, message
    // receivers, the idle timer), the music player, the service prefabs
    // (inactive, for the resources) and, by flag, the ad-edition marker, the
    // optional objects and the preferences of a return or a first run.
    // Tests read the scene's state as one line (Snapshot) and call the
    // controller's methods by name.
    public static class MenuScene
    {
        public const int AdEdition = 1;
        public const int VoiceOn = 2;
        public const int Return = 4;
        public const int FirstRunZero = 8;
        public const int FirstRunDone = 16;
        public const int Optional1 = 32;
        public const int Optional2 = 64;
        // The preferences as on a fresh install: the voice setting is not
        // written (without this flag it is written as VoiceOn says).
        public const int Fresh = 128;

        public static MenuController controller;
        public static MenuMusicPlayer music;
        static List<GameObject> s_Roots = new List<GameObject>();
        static List<GameObject> s_Kept = new List<GameObject>();

        public static string F(float v) { return v.ToString("0.##", CultureInfo.InvariantCulture); }

        public static string Text(Vector3 v)
        {
            return "(" + F(v.x) + "," + F(v.y) + "," + F(v.z) + ")";
        }

        static T Add<T>(GameObject go) where T : Component
        {
            return (T)go.AddComponent(typeof(T));
        }

        static GameObject Root(string name)
        {
            GameObject go = new GameObject(name);
            s_Roots.Add(go);
            return go;
        }

        static GameObject Child(string name, GameObject parent)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent.transform;
            return go;
        }

        static GameObject Recorder(string name, GameObject parent)
        {
            GameObject go = parent == null ? Root(name) : Child(name, parent);
            Add<MenuRecorder>(go);
            return go;
        }

        // Anchor k of piece p stands at (10 p + k, k, 0), turned 10 k degrees
        // about z, at scale 1 + 0.1 k.
        static Transform[] Anchors(string name, int piece, int count, GameObject parent)
        {
            Transform[] anchors = new Transform[count];
            for (int k = 0; k < count; ++k)
            {
                Transform t = Child(name + " anchor " + k, parent).transform;
                t.position = new Vector3(10f * piece + k, k, 0f);
                t.eulerAngles = new Vector3(0f, 0f, 10f * k);
                float s = 1f + 0.1f * k;
                t.localScale = new Vector3(s, s, s);
                anchors[k] = t;
            }
            return anchors;
        }

        // A toggle of the states off, on and the disabled look.
        static UICycleToggleButton Toggle(string name, GameObject parent)
        {
            GameObject go = Child(name, parent);
            go.active = false;
            UICycleToggleButton t = Add<UICycleToggleButton>(go);
            t.states = new AnimationDefinition[3];
            string[] names = { "off", "on", "disabled" };
            for (int i = 0; i < 3; ++i)
            {
                t.states[i] = new AnimationDefinition(names[i]);
                t.states[i].frames = new SpriteFrameRecord[] { new SpriteFrameRecord() };
                t.states[i].frames[0].uvs = new Rect(0f, 0f, 1f, 1f);
            }
            t.stateLabels = new string[] { "", "", "" };
            go.active = true;
            return t;
        }

        static SpriteText Label(string name, TextAsset font, Material material, GameObject parent)
        {
            GameObject go = Child(name, parent);
            go.active = false;
            Add<MeshFilter>(go);
            Add<MeshRenderer>(go);
            SpriteText text = Add<SpriteText>(go);
            // The fixture font has a few letters only; the tests read the
            // whole text the menu wrote.
            text.dropMissingGlyphs = false;
            text.SetFont(font, material);
            text.SetTextureSize(256, 256);
            text.SetCharacterSize(16f);
            go.active = true;
            return text;
        }

        static AudioClip Clip(string name, float seconds)
        {
            return AudioClip.Create(name, Mathf.Max(1, (int)(seconds * 44100f)), 1, 44100, false, false);
        }

        // The prefabs the menu makes its helper and service objects from,
        // inactive (so that no look-up finds them and nothing of them wakes)
        // and kept, as assets are, across the scene switches of a test: the
        // social helper's first, then the three service objects'.
        public static GameObject[] Prefabs()
        {
            List<GameObject> made = new List<GameObject>();
            GameObject helper = new GameObject("SocialHelper prefab");
            helper.active = false;
            Add<SocialHelper>(helper);
            made.Add(helper);
            foreach (string name in new string[] { GameLiterals.AdEditionServiceObject,
                                                   GameLiterals.AdEditionServiceObject2,
                                                   GameLiterals.AdEditionServiceObject3 })
            {
                GameObject prefab = new GameObject(name + " prefab");
                prefab.active = false;
                Add<MarkerBehaviour>(prefab);
                made.Add(prefab);
            }
            foreach (GameObject prefab in made)
                Keep(prefab);
            return made.ToArray();
        }

        static void Keep(GameObject go)
        {
            OrvexEngine.Object.DontDestroyOnLoad(go);
            s_Kept.Add(go);
        }

        public static string Build(TextAsset font, Material fontMaterial, int flags)
        {
            s_Roots.Clear();
            if (fontMaterial.mainTexture == null)
                fontMaterial.mainTexture = new Texture2D(256, 256);
            Trace.Drain();
            if ((flags & Return) != 0)
                PlayerPrefs.SetInt(GameLiterals.ReturnToSelectionPreference, 1);
            if ((flags & FirstRunZero) != 0)
                PlayerPrefs.SetInt(GameLiterals.FirstRunPreference, 0);
            if ((flags & FirstRunDone) != 0)
                PlayerPrefs.SetInt(GameLiterals.FirstRunPreference, 1);
            if ((flags & Fresh) == 0)
                PlayerPrefs.SetInt(GameLiterals.VoicePreference, (flags & VoiceOn) != 0 ? 1 : 0);
            if ((flags & AdEdition) != 0)
                Root(GameLiterals.AdEditionMarker);
            if ((flags & Optional1) != 0)
                Root(GameLiterals.OptionalObject1);
            if ((flags & Optional2) != 0)
                Root(GameLiterals.OptionalObject2);

            GameObject ui = Root("UI");
            ui.active = false;
            Add<UIManager>(ui).cameras = new UICameraEntry[0];
            ui.active = true;

            GameObject musicObject = Root("Music");
            musicObject.active = false;
            Add<AudioSource>(musicObject);
            music = Add<MenuMusicPlayer>(musicObject);
            musicObject.active = true;

            GameObject menuObject = Root("Menu");
            menuObject.active = false;
            Add<AudioSource>(menuObject);
            MenuController c = Add<MenuController>(menuObject);
            controller = c;

            c.panelManager = UIPanelManager.Create("Panels", Vector3.zero);
            s_Roots.Add(c.panelManager.gameObject);
            foreach (string panel in new string[] { GameLiterals.MainPanel, GameLiterals.SecondPanel,
                                                    GameLiterals.FirstRunPanel, "SubPanelA", "SubPanelB" })
                Add<UIPanel>(Child(panel, c.panelManager.gameObject));
            c.mainPanelObject = c.panelManager.transform.Find(GameLiterals.MainPanel).gameObject;
            GameObject controls = Root("Controls");
            UIPanelSwitchButton back = Add<UIPanelSwitchButton>(Child("Back", controls));
            back.panelName = "SubPanelA";
            c.navigationControls = new UISpriteControl[] { back };
            c.firstRunDismissControl = Add<UIPushButton>(Child("FirstRunDismiss", controls));

            c.curtain = Root("Curtain");
            GUITexture sheet = Add<GUITexture>(c.curtain);
            sheet.color = new Color(0f, 0f, 0f, 1f);
            c.menuBroadcastRoot = Root("Broadcast");
            Recorder("broadcastChild", c.menuBroadcastRoot);
            c.statusText = Label("Status", font, fontMaterial, controls);

            GameObject layout = Root("Layout");
            c.introObject = Child("Intro", layout);
            c.introAnchors = Anchors("Intro", 0, 2, layout);
            c.menuPieceA = Child("PieceA", layout);
            c.menuPieceB = Child("PieceB", layout);
            c.menuPieceC = Child("PieceC", layout);
            c.menuPieceAnchorsA = Anchors("PieceA", 1, 4, layout);
            c.menuPieceAnchorsB = Anchors("PieceB", 2, 4, layout);
            c.menuPieceAnchorsC = Anchors("PieceC", 3, 4, layout);
            c.layoutShiftA = Child("ShiftA", layout);
            c.layoutShiftB = Child("ShiftB", layout);
            c.layoutShiftC = Child("ShiftC", layout);
            c.noBannerLayoutPositions = new Vector3[] { new Vector3(0f, -1f, 0f), new Vector3(0f, -2f, 0f),
                                                        new Vector3(0f, -3f, 0f) };
            c.bannerLayoutObject = Child("BannerLayout", layout);
            c.noBannerLayoutObject = Child("NoBannerLayout", layout);
            c.noBannerLayoutObject.active = false;
            c.newsShiftA = Child("NewsShiftA", layout);
            c.newsShiftB = Child("NewsShiftB", layout);
            c.newsShiftC = Child("NewsShiftC", layout);
            c.returnMarker = Child("ReturnMarker", layout);
            c.returnMarker.transform.position = new Vector3(5f, 5f, 5f);

            GameObject editions = Root("Editions");
            c.menuGroupFull = Child("MenuGroupFull", editions);
            c.menuGroupAd = Child("MenuGroupAd", editions);
            c.newsButtonFull = Child("NewsButtonFull", editions);
            c.newsButtonAd = Child("NewsButtonAd", editions);
            c.achievementsButton = Child("AchievementsButton", editions);
            c.menuGroupAd2 = Child("MenuGroupAd2", editions);
            c.menuGroupAd2.active = false;
            c.adOnlyObject = Child("AdOnly", editions);
            c.adOnlyObject.active = false;
            c.effectsToggleFull = Toggle("EffectsFull", editions);
            c.effectsToggleAd = Toggle("EffectsAd", editions);
            c.vibrationToggleFull = Toggle("VibrationFull", editions);
            c.vibrationToggleAd = Toggle("VibrationAd", editions);
            c.adEditionHiddenControls = new Component[3];
            for (int i = 0; i < 3; ++i)
                c.adEditionHiddenControls[i] = Child("AdHidden" + i, editions).transform;
            c.fullEditionHiddenControls = new Component[2];
            for (int i = 0; i < 2; ++i)
                c.fullEditionHiddenControls[i] = Child("FullHidden" + i, editions).transform;

            GameObject settings = Root("Settings");
            c.soundToggle = Toggle("Sound", settings);
            c.musicToggle = Toggle("MusicToggle", settings);
            c.voiceToggle = Toggle("Voice", settings);
            c.noScoreObject = Child("NoScore", settings);
            c.scorePanel = Child("ScorePanel", settings);
            c.bestScoreText = Label("BestScore", font, fontMaterial, settings);
            c.secondScoreText = Label("SecondScore", font, fontMaterial, settings);
            Component[] items = new Component[7];
            for (int i = 0; i < 7; ++i)
                items[i] = Recorder("hidden" + (i + 1), settings).transform;
            c.hiddenItem1 = items[0];
            c.hiddenItem2 = items[1];
            c.hiddenItem3 = items[2];
            c.hiddenItem4 = items[3];
            c.hiddenItem5 = items[4];
            c.hiddenItem6 = items[5];
            c.hiddenItem7 = items[6];

            c.introClip1 = Clip("introClip1", 3f);
            c.introClip2 = Clip("introClip2", 3f);
            GameObject talker = Root("intro");
            Add<TalkerStandIn>(talker);
            c.introCharacter = talker;
            c.idleVoiceTarget = Recorder("idleVoice", null);
            c.launchTarget = Recorder("launch", null);
            c.attractTargets = new GameObject[] { Recorder("attract0", null), Recorder("attract1", null),
                                                  Recorder("attract2", null) };
            c.attractArgument = new Vector3(1f, 2f, 3f);

            c.idleTimer = Add<BriskTimer>(Root("IdleTimer"));
            GameObject news = Root("NewsImage");
            c.newsImage = Add<GUITexture>(news);

            menuObject.active = true;
            return "built";
        }

        // The objects a scene load would take: those this builder made, and
        // whatever the menu made in them. The kept objects and prefabs stay.
        public static void DestroyScene()
        {
            foreach (GameObject go in s_Roots)
            {
                if (go)
                    OrvexEngine.Object.DestroyImmediate(go);
            }
            s_Roots.Clear();
        }

        // The controller of a scene built from its description: the one
        // that woke last.
        public static string UseWokenController()
        {
            controller = MenuController.Instance;
            return controller ? controller.name : "none";
        }

        // The line of the named character is over: this host's sources play
        // until they are stopped.
        public static void EndSound(string name)
        {
            GameObject.Find(name).audio.Stop();
        }

        // The names of the live social helper's children that hold a
        // component of their own name.
        public static string HelperManagers()
        {
            SocialHelper helper = SocialHelper.Instance;
            if (!helper)
                return "no helper";
            List<string> names = new List<string>();
            foreach (Transform child in helper.transform)
            {
                if (child.GetComponent(child.name))
                    names.Add(child.name);
            }
            return string.Join(" ", names.ToArray());
        }

        public static MonoBehaviour Controller()
        {
            return controller;
        }

        // The intro character's line has ended: its talking script tells
        // the menu, as after every line.
        public static void EndLine()
        {
            MenuController.Instance.IntroSlideIn();
        }

        // The anchor index whose position the object stands at, or "-".
        static string At(GameObject go, Transform[] anchors)
        {
            for (int k = 0; k < anchors.Length; ++k)
            {
                if ((go.transform.position - anchors[k].position).sqrMagnitude < 1e-6f)
                    return k.ToString();
            }
            return "-";
        }

        // "curtain=on:1 intro=0 pieces=0,0,0 a=1,0 c=1 panel=none done=False
        // armed=False": the curtain's state and alpha, where the intro object
        // and the pieces stand (anchor index), piece A's scale and turn,
        // piece C's scale, the current panel, the intro's end and the
        // attract cycle.
        public static string Snapshot()
        {
            MenuController c = controller;
            UIPanelBase panel = c.panelManager.CurrentPanel;
            Transform a = c.menuPieceA.transform;
            return "curtain=" + (c.curtain.active ? "on:" : "off:") + F(c.curtain.guiTexture.color.a) +
                   " intro=" + At(c.introObject, c.introAnchors) + " pieces=" + At(c.menuPieceA, c.menuPieceAnchorsA) +
                   "," + At(c.menuPieceB, c.menuPieceAnchorsB) + "," + At(c.menuPieceC, c.menuPieceAnchorsC) +
                   " a=" + F(a.localScale.x) + "," + F(a.eulerAngles.z) + " c=" + F(c.menuPieceC.transform.localScale.x) +
                   " panel=" + (panel == null ? "none" : panel.name) + " done=" + c.introDone + " armed=" + c.attractArmed;
        }

        // The return-to-selection and first-run flags: "return=… first=…",
        // "absent" for a missing key.
        public static string Flags()
        {
            return "return=" + Pref(GameLiterals.ReturnToSelectionPreference) + " first=" +
                   Pref(GameLiterals.FirstRunPreference);
        }

        static string Pref(string key)
        {
            return PlayerPrefs.HasKey(key) ? PlayerPrefs.GetInt(key).ToString() : "absent";
        }

        public static void ClearPrefs()
        {
            PlayerPrefs.DeleteAll();
        }

        public static void SetVoice(int state)
        {
            controller.voiceToggle.SetState(state);
        }

        public static string BackTarget()
        {
            return ((UIPanelSwitchButton)controller.navigationControls[0]).panelName;
        }

        public static void BringIn(string panel)
        {
            controller.panelManager.BringInImmediate(panel);
        }

        // Whether each named object is active: "on" or "off" each.
        public static string Active(string names)
        {
            List<string> states = new List<string>();
            foreach (string name in names.Split(','))
            {
                GameObject found = null;
                foreach (GameObject root in s_Roots)
                {
                    if (!root)
                        continue;
                    Transform t = root.name == name ? root.transform : FindBelow(root.transform, name);
                    if (t != null)
                    {
                        found = t.gameObject;
                        break;
                    }
                }
                states.Add(found == null ? "none" : found.active ? "on" : "off");
            }
            return string.Join(" ", states.ToArray());
        }

        static Transform FindBelow(Transform t, string name)
        {
            foreach (Transform child in t)
            {
                if (child.name == name)
                    return child;
                Transform below = FindBelow(child, name);
                if (below != null)
                    return below;
            }
            return null;
        }

        public static string HiddenEntry(int index)
        {
            Component entry = controller.adEditionHiddenControls[index];
            return entry ? entry.name : "none";
        }

        public static string LayoutShifts()
        {
            MenuController c = controller;
            return Text(c.layoutShiftA.transform.localPosition) + " " + Text(c.layoutShiftB.transform.localPosition) +
                   " " + Text(c.layoutShiftC.transform.localPosition);
        }

        public static string ReturnMarker()
        {
            return Text(controller.returnMarker.transform.position);
        }

        // How many live objects of each kept kind there are, "helpers=… services=a,b,c",
        // and whether the play scenes' look-up finds the service object with its marker.
        public static string Kept()
        {
            GameObject service = GameObject.Find(GameLiterals.AdEditionServiceObject);
            bool found = service && service.GetComponent(typeof(MarkerBehaviour));
            return "helpers=" + OrvexEngine.Object.FindObjectsOfType(typeof(SocialHelper)).Length + " services=" +
                   Count(GameLiterals.AdEditionServiceObject) + "," + Count(GameLiterals.AdEditionServiceObject2) + "," +
                   Count(GameLiterals.AdEditionServiceObject3) + " found=" + found;
        }

        static int Count(string name)
        {
            int count = 0;
            foreach (OrvexEngine.Object o in OrvexEngine.Object.FindObjectsOfType(typeof(MarkerBehaviour)))
            {
                MarkerBehaviour marker = (MarkerBehaviour)o;
                if (marker.gameObject.active && marker.name == name)
                    ++count;
            }
            return count;
        }

        // The intro character replaced by an object that receives nothing.
        public static void MuteTalker()
        {
            controller.introCharacter = Root("silent");
        }

        // The game's own intro character, its lines under a path that holds
        // none: each line ends on the frame after it starts.
        public static void UseMenuTalker()
        {
            GameObject talker = Root("talker");
            talker.active = false;
            talker.AddComponent(typeof(AudioSource));
            MenuTalker menuTalker = (MenuTalker)talker.AddComponent(typeof(MenuTalker));
            GameObject face = Child("talker face", talker);
            menuTalker.face = (AnimatedSpriteBase)face.AddComponent(typeof(FaceSprite));
            menuTalker.linePaths = new string[] { "Voices/None", "Voices/None", "Voices/None", "Voices/None" };
            talker.active = true;
            controller.introCharacter = talker;
        }

        // "phone", "tablet" or "neither", as the menu's device tests say.
        public static string Family()
        {
            return MenuController.IsPhone() ? "phone" : MenuController.IsTablet() ? "tablet" : "neither";
        }

        public static void PoseOutput(int frameRate, float volume)
        {
            Application.targetFrameRate = frameRate;
            AudioListener.volume = volume;
        }

        public static int FrameRate()
        {
            return Application.targetFrameRate;
        }

        public static string IdleTimer()
        {
            BriskTimer timer = controller.idleTimer;
            return "running=" + timer.IsRunning + " duration=" + F(timer.Duration);
        }

        public static void Pause(bool paused)
        {
            controller.OnApplicationPause(paused);
        }

        // What the scene lacks that the menu relies on, space-separated: an
        // empty reference (the run-time fields aside), an anchor array
        // shorter than its layouts, a hide list without its third entry, no
        // attract target, no back button.
        public static string Faults()
        {
            MenuController c = controller;
            List<string> faults = new List<string>();
            foreach (System.Reflection.FieldInfo field in typeof(MenuController).GetFields(
                         System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.Public))
            {
                if (field.FieldType.IsValueType || field.Name == "effectsToggle" || field.Name == "vibrationToggle")
                    continue;
                object value = field.GetValue(c);
                OrvexEngine.Object engineObject = value as OrvexEngine.Object;
                if (value == null || (value is OrvexEngine.Object && !engineObject))
                    faults.Add(field.Name);
                else if (value is Array)
                {
                    foreach (object item in (Array)value)
                    {
                        if (item is OrvexEngine.Object && !(OrvexEngine.Object)item)
                        {
                            faults.Add(field.Name + "[]");
                            break;
                        }
                    }
                }
            }
            Short(faults, "introAnchors", c.introAnchors, 2);
            Short(faults, "menuPieceAnchorsA", c.menuPieceAnchorsA, 4);
            Short(faults, "menuPieceAnchorsB", c.menuPieceAnchorsB, 4);
            Short(faults, "menuPieceAnchorsC", c.menuPieceAnchorsC, 4);
            Short(faults, "noBannerLayoutPositions", c.noBannerLayoutPositions, 3);
            Short(faults, "adEditionHiddenControls", c.adEditionHiddenControls, 3);
            Short(faults, "attractTargets", c.attractTargets, 1);
            if (c.navigationControls != null &&
                (c.navigationControls.Length == 0 || !(c.navigationControls[0] is UIPanelSwitchButton)))
                faults.Add("navigationControls[0]");
            return string.Join(" ", faults.ToArray());
        }

        static void Short(List<string> faults, string name, Array array, int least)
        {
            if (array != null && array.Length < least)
                faults.Add(name + "<" + least);
        }

        // Breaks the scene in one way of each kind the check reports.
        public static void Break()
        {
            MenuController c = controller;
            c.curtain = null;
            c.introAnchors = new Transform[] { c.introAnchors[0] };
            c.menuPieceAnchorsB = new Transform[] { c.menuPieceAnchorsB[0], c.menuPieceAnchorsB[1],
                                                    c.menuPieceAnchorsB[2] };
            c.adEditionHiddenControls = new Component[] { c.adEditionHiddenControls[0], c.adEditionHiddenControls[1] };
            c.attractTargets = new GameObject[0];
            c.hiddenItem3 = null;
        }

        public static void FadeMusic(string fade)
        {
            if (fade == "FadeIn")
                MenuMusicPlayer.Instance.FadeIn();
            else
                MenuMusicPlayer.Instance.FadeOut();
        }

        // Whether the music source plays, at which volume, with which clip.
        public static string Music()
        {
            AudioSource source = music.audio;
            return (source.isPlaying ? "playing " : "silent ") + F(source.volume) + " " +
                   (source.clip ? source.clip.name : "none");
        }
    }
}
