using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using OrvexEngine;

namespace BehaviourTests
{
    // Stands for the third kind's scene objects that only receive messages:
    // each message is traced as "object:Message" or "object:Message(argument)".
    public class StageRecorder : MonoBehaviour
    {
        void Note(string message) { Trace.Add(name + ":" + message); }
        void Note(string message, object argument) { Trace.Add(name + ":" + message + "(" + RoundScene.Text(argument) + ")"); }

        public void OnRoundReset() { Note("OnRoundReset"); }
        public void OnCurrentObject(GameObject thrown) { Note("OnCurrentObject", thrown); }
        public void Retreat() { Note("Retreat"); }
        public void ShowResults() { Note("ShowResults"); }
        public void Arm() { Note("Arm"); }
        public void ReturnHome() { Note("ReturnHome"); }
        public void OnObjectReady() { Note("OnObjectReady"); }
        public void OnHit(HitReporterC reporter) { Note("OnHit", reporter.target.gameObject); }
        public void OnObjectEntered(GameObject entered) { Note("OnObjectEntered", entered); }
        public void RestartTimeout() { Note("RestartTimeout"); }
        public void Catch(GameObject caught) { Note("Catch", caught); }
        public void OnRiderReleased() { Note("OnRiderReleased"); }
    }

    // The third kind's play scene built in code: the stage loader with eight
    // kind prefabs (targets with a countdown timer, at (2k, 10, 5) for kind
    // k), the controller with every reference it uses, the camera, the music
    // player and the announcer, and a queue of three throwable objects.
    // Tests read and write the parts' fields and call their methods by name.
    public static partial class StageScene
    {
        public const int LoaderFirst = 1;
        public const int NoAnnouncer = 2;
        public const int NoMusic = 4;
        public const int SettingsOn = 8;
        public const int EffectsOff = 16;
        public const int NoController = 32;
        // The real hand, thrown objects, results screen and a full announcer
        // in place of the recorders (StageGame.cs).
        public const int Full = 64;

        static Dictionary<string, object> s_Parts = new Dictionary<string, object>();

        internal static T Add<T>(GameObject go) where T : Component
        {
            return (T)go.AddComponent(typeof(T));
        }

        internal static GameObject Recorder(string name)
        {
            GameObject go = new GameObject(name);
            s_Parts[name] = Add<StageRecorder>(go);
            return go;
        }

        internal static FaceSprite Sprite(string name)
        {
            FaceSprite sprite = Add<FaceSprite>(new GameObject(name));
            s_Parts[name] = sprite;
            return sprite;
        }

        internal static SpriteText Label(string name, TextAsset font, Material fontMaterial)
        {
            GameObject go = new GameObject(name);
            go.active = false;
            Add<MeshFilter>(go);
            Add<MeshRenderer>(go).sharedMaterial = fontMaterial;
            SpriteText text = Add<SpriteText>(go);
            // The fixture font has few glyphs: the label keeps every character it is given.
            text.dropMissingGlyphs = false;
            text.SetFont(font, null);
            text.SetTextureSize(256, 256);
            text.SetCharacterSize(16f);
            go.active = true;
            return text;
        }

        // A target object as a kind prefab holds it: its countdown, sounds, a
        // shadow on the ground below it, a rider, a pop effect and a hit zone
        // that reports it.
        static GameObject NewTarget(string name, Vector3 position)
        {
            GameObject go = new GameObject(name);
            go.transform.position = position;
            Add<AudioSource>(go);
            BriskTimer timer = Add<BriskTimer>(go);
            FlyingTarget target = Add<FlyingTarget>(go);
            target.timer = timer;
            target.waitTime = 1f;
            target.hitSound = RoundScene.Clip("hit", 0.25f);
            target.landSound = RoundScene.Clip("land", 0.5f);
            target.launchSound = RoundScene.Clip("launch", 0.25f);
            target.shadow = new GameObject("shadow");
            target.shadow.transform.parent = go.transform;
            target.shadow.transform.position = new Vector3(position.x, -5f, position.z);
            target.rider = Recorder("rider");
            target.rider.transform.parent = go.transform;
            target.popEffectPrefab = s_PopEffect;
            GameObject zone = new GameObject("hitZone");
            zone.transform.parent = go.transform;
            zone.transform.localPosition = Vector3.zero;
            Add<SphereCollider>(zone).isTrigger = true;
            Add<HitReporterC>(zone).target = target;
            return go;
        }

        static GameObject s_PopEffect;

        static void SetPreferences(int flags)
        {
            PlayerPrefs.DeleteAll();
            if ((flags & SettingsOn) == 0)
                return;
            foreach (string key in new string[] { GameLiterals.SoundPreference, GameLiterals.VoicePreference,
                                                  GameLiterals.MusicPreference, GameLiterals.EffectsPreference,
                                                  GameLiterals.VibrationPreference })
                PlayerPrefs.SetInt(key, 1);
            if ((flags & EffectsOff) != 0)
                PlayerPrefs.SetInt(GameLiterals.EffectsPreference, 0);
        }

        static BalloonPopConfig NewLoader(string configPath)
        {
            s_PopEffect = new GameObject("Pop");
            s_PopEffect.transform.position = new Vector3(100f, 100f, 100f);
            BalloonPopConfig loader = Add<BalloonPopConfig>(new GameObject("Loader"));
            loader.configFile = Resources.Load(configPath) as TextAsset;
            loader.kind0Prefab = NewTarget("prefab0", new Vector3(0f, 10f, 5f));
            loader.kind1Prefab = NewTarget("prefab1", new Vector3(2f, 10f, 5f));
            loader.kind2Prefab = NewTarget("prefab2", new Vector3(4f, 10f, 5f));
            loader.kind3Prefab = NewTarget("prefab3", new Vector3(6f, 10f, 5f));
            loader.kind4Prefab = NewTarget("prefab4", new Vector3(8f, 10f, 5f));
            loader.kind5Prefab = NewTarget("prefab5", new Vector3(10f, 10f, 5f));
            loader.kind7Prefab = NewTarget("prefab7", new Vector3(14f, 10f, 5f));
            loader.kind8Prefab = NewTarget("prefab8", new Vector3(16f, 10f, 5f));
            s_Parts["loader"] = loader;
            return loader;
        }

        public static string Build(string configPath, TextAsset font, Material fontMaterial, int flags)
        {
            s_Parts.Clear();
            SetPreferences(flags);
            s_Parts["social"] = Add<SocialHelper>(new GameObject("SocialHelper"));
            if ((flags & LoaderFirst) != 0)
                NewLoader(configPath);

            GameObject cameraObject = new GameObject("Main Camera");
            cameraObject.transform.position = new Vector3(1f, 2f, -10f);
            Add<Camera>(cameraObject);
            CameraFit fit = Add<CameraFit>(cameraObject);
            s_Parts["camera"] = fit;

            if ((flags & NoMusic) == 0)
            {
                GameObject musicObject = new GameObject("Music");
                Add<AudioSource>(musicObject);
                MusicPlayer3 music = Add<MusicPlayer3>(musicObject);
                music.ambientA = Recorder("ambientA");
                s_Parts["music"] = music;
            }
            if ((flags & NoAnnouncer) == 0)
            {
                GameObject voiceObject = new GameObject("Announcer");
                Add<AudioSource>(voiceObject);
                Announcer announcer = Add<Announcer>(voiceObject);
                announcer.countdownLines = new AudioClip[] { null, null, RoundScene.Clip("countdown2", 0.5f) };
                announcer.stageLines = new AudioClip[] { RoundScene.Clip("stage1", 0.5f), RoundScene.Clip("stage2", 0.5f) };
                s_Parts["announcer"] = announcer;
            }

            if ((flags & NoController) == 0)
                BuildController(font, fontMaterial);
            if ((flags & Full) != 0)
                BuildFullParts(font, fontMaterial);
            if ((flags & LoaderFirst) == 0)
                NewLoader(configPath);
            return "built";
        }

        static void BuildController(TextAsset font, Material fontMaterial)
        {
            GameObject controllerObject = new GameObject("Controller");
            Add<AudioSource>(controllerObject);
            PlaySceneControllerC c = Add<PlaySceneControllerC>(controllerObject);
            s_Parts["controller"] = c;
            c.panelManager = UIPanelManager.Create("Panels", Vector3.zero);
            foreach (string panel in new string[] { GameLiterals.PlayPanel, GameLiterals.PausePanel,
                                                    GameLiterals.ResultsPanel })
            {
                GameObject go = new GameObject(panel);
                go.transform.parent = c.panelManager.transform;
                Add<UIPanel>(go);
            }
            c.inPlayControl = Add<StageRecorder>(new GameObject("InPlay"));
            c.hudRelay = (Component)s_Parts["camera"];
            c.stageBar = Add<UIProgressBar>(new GameObject("StageBar"));
            s_Parts["stageBar"] = c.stageBar;
            c.gridRoot = new GameObject("Grid");
            c.gridRoot.transform.position = new Vector3(0f, 3f, 0f);
            GameObject slot = new GameObject("SlotPrefab");
            Add<FaceSprite>(slot);
            // A slot blinks by its material's colour.
            slot.renderer.sharedMaterial = fontMaterial;
            slot.active = false;
            c.slotPrefab = slot;
            c.timerLabel = Label("TimerLabel", font, fontMaterial);
            c.countdownObject = new GameObject("Countdown");
            c.countdownObject.active = false;
            c.countdownSprite = Sprite("countdown");
            c.stageBanner = new GameObject("Banner");
            c.stageBanner.active = false;
            c.stageBannerSprite = Sprite("banner");
            c.resetListener = Recorder("reset");
            GameObject first = new GameObject("set0");
            GameObject throwables = new GameObject("set1");
            for (int i = 0; i < 3; ++i)
            {
                GameObject ball = new GameObject("ball");
                ball.transform.parent = throwables.transform;
                Add<StageRecorder>(ball);
                ball.active = false;
            }
            c.throwableSets = new GameObject[] { first, throwables };
            c.queueListener = Recorder("queue");
            c.touchAreas = new Rect[] { new Rect(0f, 0f, 320f, 480f), new Rect(0f, 0f, 640f, 1136f),
                                        new Rect(0f, 0f, 768f, 1024f) };
            for (int i = 0; i < 3; ++i)
            {
                c.extraContent[i] = new GameObject("extra" + i);
                c.extraContent[i].active = false;
            }
            c.throwSound = RoundScene.Clip("throw", 0.2f);
            c.appearSound = RoundScene.Clip("appear", 0.2f);
            c.vanishSound = RoundScene.Clip("vanish", 0.2f);
            c.popupObject = new GameObject("Popup");
            c.popupObject.active = false;
            c.popupSprite = Sprite("popup");
            c.resultsTarget = Recorder("results");
            c.loadingOverlay = new GameObject("Loading");
            c.loadingOverlay.active = false;
            c.minPower = 100f;
            c.referencePower = 200f;
            c.maxFlickTime = 0.5f;
        }

        // The loader alone, built that many times over the same configuration
        // with the files in the resources; per build its stage key and each
        // stage's target count ("1_2-2_1:2,1"), or its outcome when it did
        // not build.
        public static string LoadRepeatedly(string configPath, int times)
        {
            s_Parts.Clear();
            List<string> builds = new List<string>();
            for (int i = 0; i < times; ++i)
            {
                BalloonPopConfig loader = NewLoader(configPath);
                loader.BuildFromConfiguration();
                if (loader.buildState != BalloonPopConfig.BuildDone)
                {
                    builds.Add("state " + loader.buildState);
                }
                else
                {
                    List<string> counts = new List<string>();
                    foreach (StageObjects stage in loader.stageObjects)
                        counts.Add(stage.objects.Length.ToString());
                    builds.Add(loader.StageKey + ":" + string.Join(",", counts.ToArray()));
                }
                foreach (GameObject made in MadeObjects(loader))
                    UnityDestroy(made);
                UnityDestroy(loader.gameObject);
            }
            return string.Join(" ", builds.ToArray());
        }

        static List<GameObject> MadeObjects(BalloonPopConfig loader)
        {
            List<GameObject> made = new List<GameObject>();
            if (loader.stageObjects != null)
            {
                foreach (StageObjects stage in loader.stageObjects)
                    made.AddRange(stage.objects);
            }
            foreach (GameObject prefab in new GameObject[] { loader.kind0Prefab, loader.kind1Prefab, loader.kind2Prefab,
                                                             loader.kind3Prefab, loader.kind4Prefab, loader.kind5Prefab,
                                                             loader.kind7Prefab, loader.kind8Prefab })
                made.Add(prefab);
            return made;
        }

        static void UnityDestroy(GameObject go)
        {
            if (go)
                OrvexEngine.Object.DestroyImmediate(go);
        }

        // Per stage, its targets as "name:y" (the world height), stages
        // separated by " | ".
        public static string Targets()
        {
            BalloonPopConfig loader = (BalloonPopConfig)Part("loader");
            if (loader.stageObjects == null)
                return "none";
            List<string> stages = new List<string>();
            foreach (StageObjects stage in loader.stageObjects)
            {
                List<string> names = new List<string>();
                foreach (GameObject target in stage.objects)
                    names.Add(target.name + ":" + RoundScene.F(target.transform.position.y));
                stages.Add(string.Join(" ", names.ToArray()));
            }
            return string.Join(" | ", stages.ToArray());
        }

        // Each target's configuration, "pathCode flightTime waitTime pathVariant stage".
        public static string Configured()
        {
            BalloonPopConfig loader = (BalloonPopConfig)Part("loader");
            List<string> all = new List<string>();
            foreach (StageObjects stage in loader.stageObjects)
            {
                foreach (GameObject target in stage.objects)
                {
                    FlyingTarget t = target.GetComponent<FlyingTarget>();
                    all.Add(t.pathCode + " " + RoundScene.F(t.flightTime) + " " + RoundScene.F(t.waitTime) + " " +
                            t.pathVariant + " " + t.stageIndex);
                }
            }
            return string.Join(", ", all.ToArray());
        }

        // The slots the stage shows: "x,y" of each active one's local
        // position, then the grid's world position.
        public static string Slots()
        {
            PlaySceneControllerC c = (PlaySceneControllerC)Part("controller");
            List<string> shown = new List<string>();
            foreach (GameObject slot in c.slots)
            {
                if (slot.active)
                    shown.Add(RoundScene.F(slot.transform.localPosition.x) + "," +
                              RoundScene.F(slot.transform.localPosition.y));
            }
            return string.Join(" ", shown.ToArray()) + " grid " + RoundScene.Text(c.gridRoot.transform.position);
        }

        // Every slot's local position, shown or not.
        public static string SlotHomes()
        {
            PlaySceneControllerC c = (PlaySceneControllerC)Part("controller");
            List<string> homes = new List<string>();
            foreach (GameObject slot in c.slots)
                homes.Add(RoundScene.F(slot.transform.localPosition.x) + "," + RoundScene.F(slot.transform.localPosition.y));
            return string.Join(" ", homes.ToArray());
        }

        public static string SlotCount()
        {
            PlaySceneControllerC c = (PlaySceneControllerC)Part("controller");
            int active = 0;
            foreach (GameObject slot in c.slots)
                active += slot.active ? 1 : 0;
            return active.ToString();
        }

        public static string SlotAnimations(int index)
        {
            PlaySceneControllerC c = (PlaySceneControllerC)Part("controller");
            return ((FaceSprite)c.slots[index].GetComponent(typeof(FaceSprite))).Drain();
        }

        public static string TimerLabel()
        {
            return ((PlaySceneControllerC)Part("controller")).timerLabel.Text;
        }

        public static string Bar()
        {
            UIProgressBar bar = ((PlaySceneControllerC)Part("controller")).stageBar;
            return RoundScene.F(bar.Value) + " " + bar.Text;
        }

        public static string Active(string names)
        {
            PlaySceneControllerC c = (PlaySceneControllerC)Part("controller");
            List<string> values = new List<string>();
            foreach (string name in names.Split(','))
            {
                object value = FieldOf(typeof(PlaySceneControllerC), name).GetValue(c);
                GameObject go = value as GameObject ?? ((Component)value).gameObject;
                values.Add(go.active ? "on" : "off");
            }
            return string.Join(" ", values.ToArray());
        }

        public static string CameraAspect()
        {
            return ((CameraFit)Part("camera")).cameraRef.aspect.ToString("0.0000", CultureInfo.InvariantCulture);
        }

        public static string CameraPosition()
        {
            return RoundScene.Text(((CameraFit)Part("camera")).transform.position);
        }

        public static string TweenCount(string part)
        {
            return Tween.Count(((Component)Part(part)).gameObject).ToString();
        }

        // The music player's clip, by name, and whether it plays.
        public static string Music()
        {
            return Audio("music");
        }

        public static string Scale()
        {
            return RoundScene.F(Time.timeScale);
        }

        public static string ReturnToSelection()
        {
            return PlayerPrefs.GetInt(GameLiterals.ReturnToSelectionPreference).ToString();
        }

        public static string Played(string sprite)
        {
            return ((FaceSprite)Part(sprite)).Drain();
        }

        public static string Audio(string part)
        {
            AudioSource source = ((Component)Part(part)).audio;
            return (source.isPlaying ? "playing " : "silent ") + RoundScene.Text(source.clip);
        }

        // Reports a result for target j (0-based) of stage s (1-based), as the
        // target itself does.
        public static void Report(int stageNumber, int index, bool hit)
        {
            BalloonPopConfig loader = (BalloonPopConfig)Part("loader");
            GameObject target = loader.stageObjects[stageNumber - 1].objects[index];
            target.GetComponent<FlyingTarget>().ReportResult(hit);
        }

        internal static object Part(string name)
        {
            object part;
            if (!s_Parts.TryGetValue(name, out part))
                throw new ArgumentException("no part " + name);
            return part;
        }

        static FieldInfo FieldOf(Type type, string field)
        {
            for (Type t = type; t != null; t = t.BaseType)
            {
                FieldInfo info = t.GetField(field, BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic |
                                                       BindingFlags.DeclaredOnly);
                if (info != null)
                    return info;
            }
            throw new ArgumentException("no field " + field + " on " + type.Name);
        }

        public static string Read(string part, string fields)
        {
            object owner = Part(part);
            List<string> values = new List<string>();
            foreach (string field in fields.Split(','))
                values.Add(RoundScene.Text(FieldOf(owner.GetType(), field.Trim()).GetValue(owner)));
            return string.Join(" ", values.ToArray());
        }

        static object Parse(string text, Type type)
        {
            if (text == "null" && !type.IsValueType)
                return null;
            if (type == typeof(string))
                return text;
            if (type == typeof(string[]))
                return text.Split(';');
            if (type == typeof(GameObject))
                return ((Component)Part(text)).gameObject;
            if (type == typeof(AudioClip[]))
                return new AudioClip[0];
            if (type == typeof(bool))
                return text == "true";
            if (type == typeof(int))
                return int.Parse(text, CultureInfo.InvariantCulture);
            if (type == typeof(float))
                return float.Parse(text, CultureInfo.InvariantCulture);
            throw new ArgumentException("cannot read " + text + " as " + type.Name);
        }

        public static void Write(string part, string field, string value)
        {
            object owner = Part(part);
            FieldInfo info = FieldOf(owner.GetType(), field);
            info.SetValue(owner, Parse(value, info.FieldType));
        }

        // A method by name with its arguments as text, separated by '|'.
        public static string Call(string part, string method, string arguments)
        {
            object owner = Part(part);
            string[] texts = arguments.Length == 0 ? new string[0] : arguments.Split('|');
            foreach (MethodInfo info in owner.GetType().GetMethods(BindingFlags.Instance | BindingFlags.Public |
                                                                    BindingFlags.NonPublic))
            {
                ParameterInfo[] parameters = info.GetParameters();
                if (info.Name != method || parameters.Length != texts.Length)
                    continue;
                object[] values = new object[texts.Length];
                for (int i = 0; i < texts.Length; ++i)
                    values[i] = Parse(texts[i], parameters[i].ParameterType);
                return RoundScene.Text(info.Invoke(owner, values));
            }
            throw new ArgumentException("no method " + method + " on " + owner.GetType().Name);
        }
    }
}
