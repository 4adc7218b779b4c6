using System.Collections.Generic;
using OrvexEngine;

namespace GameBenchmarks
{
    // Stands for the scene objects the menu sends its messages to.
    public class MenuBenchReceiver : MonoBehaviour
    {
        public void Speak() { }
        public void Spin() { }
        public void Nudge(Vector3 argument) { }
        public void OnLeaveMainMenu() { }
    }

    // The front-end scene of the full edition, made to be written as a level:
    // every object is made inactive, so that nothing of it wakes here, and
    // its flag as the level holds it is kept beside it. The scene's texts and
    // screen textures are left out (they would cost both levels alike, and
    // the textures' shader is a built-in resource, which the host lacks):
    // the curtain fades as a plain object.
    public static class MenuBench
    {
        static List<GameObject> s_Objects = new List<GameObject>();
        static List<bool> s_Active = new List<bool>();
        static List<GameObject> s_Roots = new List<GameObject>();
        static List<Component> s_MenuScripts = new List<Component>();

        static GameObject New(string name, GameObject parent)
        {
            return New(name, parent, true);
        }

        static GameObject New(string name, GameObject parent, bool active)
        {
            GameObject go = new GameObject(name);
            go.active = false;
            if (parent != null)
                go.transform.parent = parent.transform;
            else
                s_Roots.Add(go);
            s_Objects.Add(go);
            s_Active.Add(active);
            return go;
        }

        static T Add<T>(GameObject go) where T : Component
        {
            return (T)go.AddComponent(typeof(T));
        }

        static GameObject Receiver(string name, GameObject parent)
        {
            GameObject go = New(name, parent);
            s_MenuScripts.Add(Add<MenuBenchReceiver>(go));
            return go;
        }

        static Transform[] Anchors(string name, int piece, int count, GameObject parent)
        {
            Transform[] anchors = new Transform[count];
            for (int k = 0; k < count; ++k)
            {
                Transform t = New(name + " anchor " + k, parent).transform;
                t.position = new Vector3(10f * piece + k, k, 0f);
                t.eulerAngles = new Vector3(0f, 0f, 10f * k);
                float s = 1f + 0.1f * k;
                t.localScale = new Vector3(s, s, s);
                anchors[k] = t;
            }
            return anchors;
        }

        static UICycleToggleButton Toggle(string name, GameObject parent)
        {
            UICycleToggleButton t = Add<UICycleToggleButton>(New(name, parent));
            t.states = new AnimationDefinition[3];
            string[] names = { "off", "on", "disabled" };
            for (int i = 0; i < 3; ++i)
            {
                t.states[i] = new AnimationDefinition(names[i]);
                t.states[i].frames = new SpriteFrameRecord[] { new SpriteFrameRecord() };
                t.states[i].frames[0].uvs = new Rect(0f, 0f, 1f, 1f);
            }
            t.stateLabels = new string[] { "", "", "" };
            return t;
        }

        // The social helper lives for the whole run, as in the game: the
        // menu's Start finds it.
        public static void KeepHelper()
        {
            if (SocialHelper.Instance)
                return;
            GameObject helper = new GameObject("SocialHelper");
            helper.AddComponent(typeof(SocialHelper));
            Object.DontDestroyOnLoad(helper);
        }

        public static void Build()
        {
            s_Objects.Clear();
            s_Active.Clear();
            s_Roots.Clear();
            s_MenuScripts.Clear();

            Add<UIManager>(New("UI", null)).cameras = new UICameraEntry[0];
            GameObject musicObject = New("Music", null);
            Add<AudioSource>(musicObject);
            s_MenuScripts.Add(Add<MenuMusicPlayer>(musicObject));

            GameObject menuObject = New("Menu", null);
            Add<AudioSource>(menuObject);
            MenuController c = Add<MenuController>(menuObject);
            s_MenuScripts.Add(c);

            GameObject panels = New("Panels", null);
            c.panelManager = Add<UIPanelManager>(panels);
            foreach (string panel in new string[] { GameLiterals.MainPanel, GameLiterals.SecondPanel,
                                                    GameLiterals.FirstRunPanel, "SubPanelA", "SubPanelB" })
            {
                GameObject go = New(panel, panels);
                Add<UIPanel>(go);
                if (panel == GameLiterals.MainPanel)
                    c.mainPanelObject = go;
            }
            GameObject controls = New("Controls", null);
            UIPanelSwitchButton back = Add<UIPanelSwitchButton>(New("Back", controls));
            back.panelName = GameLiterals.MainPanel;
            c.navigationControls = new UISpriteControl[] { back };
            c.firstRunDismissControl = Add<UIPushButton>(New("FirstRunDismiss", controls));
            for (int i = 0; i < 6; ++i)
                Add<UIPanelSwitchButton>(New("Button" + i, controls)).panelName = "SubPanelA";

            c.curtain = New("Curtain", null);
            c.menuBroadcastRoot = New("Broadcast", null);
            Receiver("BroadcastChild", c.menuBroadcastRoot);

            GameObject layout = New("Layout", null);
            c.introObject = New("Intro", layout);
            c.introAnchors = Anchors("Intro", 0, 2, layout);
            c.menuPieceA = New("PieceA", layout);
            c.menuPieceB = New("PieceB", layout);
            c.menuPieceC = New("PieceC", layout);
            c.menuPieceAnchorsA = Anchors("PieceA", 1, 4, layout);
            c.menuPieceAnchorsB = Anchors("PieceB", 2, 4, layout);
            c.menuPieceAnchorsC = Anchors("PieceC", 3, 4, layout);
            c.layoutShiftA = New("ShiftA", layout);
            c.layoutShiftB = New("ShiftB", layout);
            c.layoutShiftC = New("ShiftC", layout);
            c.noBannerLayoutPositions = new Vector3[] { new Vector3(0f, -1f, 0f), new Vector3(0f, -2f, 0f),
                                                        new Vector3(0f, -3f, 0f) };
            c.bannerLayoutObject = New("BannerLayout", layout);
            c.noBannerLayoutObject = New("NoBannerLayout", layout, false);
            c.newsShiftA = New("NewsShiftA", layout);
            c.newsShiftB = New("NewsShiftB", layout);
            c.newsShiftC = New("NewsShiftC", layout);
            c.returnMarker = New("ReturnMarker", layout);

            GameObject editions = New("Editions", null);
            c.menuGroupFull = New("MenuGroupFull", editions);
            c.menuGroupAd = New("MenuGroupAd", editions);
            c.newsButtonFull = New("NewsButtonFull", editions);
            c.newsButtonAd = New("NewsButtonAd", editions);
            c.achievementsButton = New("AchievementsButton", editions);
            c.menuGroupAd2 = New("MenuGroupAd2", editions, false);
            c.adOnlyObject = New("AdOnly", editions, false);
            c.effectsToggleFull = Toggle("EffectsFull", editions);
            c.effectsToggleAd = Toggle("EffectsAd", editions);
            c.vibrationToggleFull = Toggle("VibrationFull", editions);
            c.vibrationToggleAd = Toggle("VibrationAd", editions);
            c.adEditionHiddenControls = new Component[3];
            for (int i = 0; i < 3; ++i)
                c.adEditionHiddenControls[i] = New("AdHidden" + i, editions).transform;
            c.fullEditionHiddenControls = new Component[2];
            for (int i = 0; i < 2; ++i)
                c.fullEditionHiddenControls[i] = New("FullHidden" + i, editions).transform;

            GameObject settings = New("Settings", null);
            c.soundToggle = Toggle("Sound", settings);
            c.musicToggle = Toggle("MusicToggle", settings);
            c.voiceToggle = Toggle("Voice", settings);
            c.noScoreObject = New("NoScore", settings);
            c.scorePanel = New("ScorePanel", settings);
            c.hiddenItem1 = Receiver("Hidden1", settings).transform;
            c.hiddenItem2 = Receiver("Hidden2", settings).transform;
            c.hiddenItem3 = Receiver("Hidden3", settings).transform;
            c.hiddenItem4 = Receiver("Hidden4", settings).transform;
            c.hiddenItem5 = Receiver("Hidden5", settings).transform;
            c.hiddenItem6 = Receiver("Hidden6", settings).transform;
            c.hiddenItem7 = Receiver("Hidden7", settings).transform;

            c.introCharacter = Receiver("IntroCharacter", null);
            c.idleVoiceTarget = Receiver("IdleVoice", null);
            c.launchTarget = Receiver("Launch", null);
            c.attractTargets = new GameObject[] { Receiver("Attract0", null), Receiver("Attract1", null),
                                                  Receiver("Attract2", null) };
            c.attractArgument = new Vector3(1f, 2f, 3f);
            c.idleTimer = Add<BriskTimer>(New("IdleTimer", null));
        }

        public static GameObject[] Objects() { return s_Objects.ToArray(); }
        public static bool[] ActiveFlags() { return s_Active.ToArray(); }
        public static GameObject[] Roots() { return s_Roots.ToArray(); }

        // The level without the menu's own scripts: its controller, its
        // music player and the receivers of its messages.
        public static void StripMenuScripts()
        {
            foreach (Component script in s_MenuScripts)
                Object.DestroyImmediate(script);
            s_MenuScripts.Clear();
        }

        // The managed objects of what was destroyed collected, finalized and
        // collected again (a finalized object is freed by the next
        // collection): the finalizer thread and the collector would
        // otherwise do it during a timed load, whose time counts every
        // thread's.
        public static void Settle()
        {
            System.GC.Collect();
            System.GC.WaitForPendingFinalizers();
            System.GC.Collect();
        }

        public static void DestroyAll()
        {
            foreach (GameObject root in s_Roots)
            {
                if (root)
                    Object.DestroyImmediate(root);
            }
            s_Objects.Clear();
            s_Active.Clear();
            s_Roots.Clear();
        }

        // "N objects" when the first frame went as it should: the menu woke
        // and started the full edition's intro (the curtain up, the ad
        // edition's group hidden), or no menu woke in the stripped level;
        // else what went wrong.
        public static string Check(bool withMenu)
        {
            int objects = Object.FindObjectsOfType(typeof(GameObject)).Length;
            MenuController menu = MenuController.Instance;
            if (!withMenu)
                return menu ? "a menu woke in the stripped level" : objects + " objects";
            if (!menu)
                return "no menu woke";
            if (menu.adEdition || !menu.curtain.active || menu.menuGroupAd.active)
                return "the menu did not start the full edition's intro";
            return objects + " objects";
        }
    }
}
