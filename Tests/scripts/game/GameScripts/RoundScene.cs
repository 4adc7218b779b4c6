using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;
using OrvexEngine;

namespace BehaviourTests
{
    // Stands for every scene object the round only sends messages to: each
    // message is traced as "object:Message" or "object:Message(argument)".
    public class MessageRecorder : MonoBehaviour
    {
        void Note(string message) { Trace.Add(name + ":" + message); }
        void Note(string message, object argument) { Trace.Add(name + ":" + message + "(" + RoundScene.Text(argument) + ")"); }

        public void OnRoundReset() { Note("OnRoundReset"); }
        public void OnPlayStart() { Note("OnPlayStart"); }
        public void OnRoundOver() { Note("OnRoundOver"); }
        public void OnShake() { Note("OnShake"); }
        public void OnStreak() { Note("OnStreak"); }
        public void OnHalfBar() { Note("OnHalfBar"); }
        public void OnMidBar() { Note("OnMidBar"); }
        public void OnOneShot() { Note("OnOneShot"); }
        public void OnRoundTimeUp() { Note("OnRoundTimeUp"); }
        public void ShowResults() { Note("ShowResults"); }
        public void ReleaseSpot() { Note("ReleaseSpot"); }
        public void OnAfterHitLineDone() { Note("OnAfterHitLineDone"); }
        public void EnterLevel(int level) { Note("EnterLevel", level); }
        public void OnSpecialModeEnd(int blasts) { Note("OnSpecialModeEnd", blasts); }
        public void SetAmbientVolume(float volume) { Note("SetAmbientVolume", volume); }
    }

    // An ambient sound root: the volumes it is told, kept apart from the trace.
    public class AmbientRecorder : MonoBehaviour
    {
        public static List<string> told = new List<string>();

        public void SetAmbientVolume(float volume) { told.Add(name + ":" + RoundScene.F(volume)); }
    }

    // A sprite that keeps the animations it was asked to play, by index or
    // name, and "stop".
    public class FaceSprite : AtlasSprite
    {
        public List<string> played = new List<string>();

        public override void Awake()
        {
            animationDefinitions = new AnimationDefinition[0];
            staticFrameRecord = new SpriteFrameRecord();
            base.Awake();
        }

        public override void PlayAnim(int index) { played.Add(index.ToString()); }
        public override void PlayAnim(string animName) { played.Add(animName); }
        public override void StopAnim() { played.Add("stop"); }

        public string Drain()
        {
            string text = string.Join(",", played.ToArray());
            played.Clear();
            return text;
        }
    }

    public class FakeGuest : MonoBehaviour, IGuestGate
    {
        public bool canSpeak = true;
        public bool CanSpeak() { return canSpeak; }
    }

    public class FakeBoss : MonoBehaviour, IBossVoice
    {
        public void Talk() { Trace.Add("boss:Talk"); }
        public void SelectVoiceSet(int level) { Trace.Add("boss:SelectVoiceSet(" + level + ")"); }
    }

    // The first play scene built in code: the controller with every reference
    // it uses, the presenter, the round timer, the commentator, the music
    // player and the camera, and pools of projectiles (level 1: three, of
    // kinds 0, 1 and 2; the other levels: one each). Tests read and write the
    // parts' fields and call their methods by name.
    public static class RoundScene
    {
        public const int NoCommentator = 1;
        public const int NoMusic = 2;
        public const int SettingsOn = 4;
        public const int AdEdition = 8;

        static Dictionary<string, object> s_Parts = new Dictionary<string, object>();

        public static string F(float v) { return v.ToString("0.####", CultureInfo.InvariantCulture); }

        public static string Text(object value)
        {
            if (value == null)
                return "null";
            if (value is float)
                return F((float)value);
            if (value is Vector3)
            {
                Vector3 v = (Vector3)value;
                return "(" + F(v.x) + "," + F(v.y) + "," + F(v.z) + ")";
            }
            if (value is Color)
            {
                Color c = (Color)value;
                return "(" + F(c.r) + "," + F(c.g) + "," + F(c.b) + "," + F(c.a) + ")";
            }
            if (value is Rect)
            {
                Rect r = (Rect)value;
                return "(" + F(r.x) + "," + F(r.y) + "," + F(r.width) + "," + F(r.height) + ")";
            }
            if (value is OrvexEngine.Object)
                return (OrvexEngine.Object)value ? ((OrvexEngine.Object)value).name : "none";
            if (value is Array)
            {
                List<string> items = new List<string>();
                foreach (object item in (Array)value)
                    items.Add(Text(item));
                return "[" + string.Join(",", items.ToArray()) + "]";
            }
            return value.ToString();
        }

        public static T Add<T>(GameObject go) where T : Component
        {
            return (T)go.AddComponent(typeof(T));
        }

        public static GameObject Recorder(string name)
        {
            GameObject go = new GameObject(name);
            Add<MessageRecorder>(go);
            return go;
        }

        public static FaceSprite Sprite(string name, Transform parent)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            return Add<FaceSprite>(go);
        }

        public static SpriteText Label(string name, TextAsset font)
        {
            GameObject go = new GameObject(name);
            go.active = false;
            Add<MeshFilter>(go);
            Add<MeshRenderer>(go);
            SpriteText text = Add<SpriteText>(go);
            text.SetFont(font, null);
            text.dropMissingGlyphs = false;
            text.SetTextureSize(256, 256);
            text.SetCharacterSize(16f);
            go.active = true;
            return text;
        }

        public static AudioClip Clip(string name, float seconds)
        {
            return AudioClip.Create(name, Mathf.Max(1, (int)(seconds * 44100f)), 1, 44100, false, false);
        }

        // A projectile of a kind, tagged for it, at a home position under a
        // holder; inactive, as in a pool.
        public static Projectile NewProjectile(string name, int kind, Vector3 home, Transform holder)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = holder;
            go.transform.position = home;
            go.tag = GameLiterals.ProjectileTags[kind];
            Add<BoxCollider>(go);
            Rigidbody body = Add<Rigidbody>(go);
            body.isKinematic = true;
            Add<AudioSource>(go);
            Projectile p = Add<Projectile>(go);
            p.face = Sprite(name + " face", go.transform);
            p.kind = kind;
            p.points = new int[] { 0, 100, 200, 300, 400, 500, 600, 700 };
            p.forceScaleX = 10f;
            p.forceScaleY = 20f;
            p.forceScaleZ = 30f;
            p.spinScale = 4f;
            p.throwSound = Clip(name + " throw", 0.2f);
            go.active = false;
            s_Parts[name] = p;
            return p;
        }

        public static string Build(TextAsset font, Material overlay, Material timerMaterial, int flags)
        {
            s_Parts.Clear();
            PlayerPrefs.DeleteAll();
            if ((flags & SettingsOn) != 0)
            {
                foreach (string key in new string[] { GameLiterals.SoundPreference, GameLiterals.VoicePreference,
                                                      GameLiterals.MusicPreference, GameLiterals.EffectsPreference,
                                                      GameLiterals.VibrationPreference })
                    PlayerPrefs.SetInt(key, 1);
            }
            if ((flags & AdEdition) != 0)
                Add<MarkerBehaviour>(new GameObject(GameLiterals.AdEditionServiceObject));
            GameObject social = new GameObject("SocialHelper");
            Add<SocialHelper>(social);

            GameObject cameraObject = new GameObject("Main Camera");
            cameraObject.tag = "MainCamera";
            Add<Camera>(cameraObject);
            CameraFitA fit = Add<CameraFitA>(cameraObject);
            s_Parts["camera"] = fit;

            GameObject musicObject = null;
            if ((flags & NoMusic) == 0)
            {
                musicObject = new GameObject("Music");
                Add<AudioSource>(musicObject);
                MusicPlayer music = Add<MusicPlayer>(musicObject);
                AmbientRecorder.told.Clear();
                music.ambientA = new GameObject("ambientA");
                Add<AmbientRecorder>(music.ambientA);
                music.ambientB = new GameObject("ambientB");
                Add<AmbientRecorder>(music.ambientB);
                s_Parts["music"] = music;
            }

            if ((flags & NoCommentator) == 0)
            {
                GameObject voiceObject = new GameObject("Commentator");
                Add<AudioSource>(voiceObject);
                Commentator voice = Add<Commentator>(voiceObject);
                voice.face = Sprite("Commentator face", voiceObject.transform);
                voice.afterHitTarget = Recorder("afterHitTarget");
                voice.introLines = new AudioClip[] { Clip("intro0", 0.5f), Clip("intro1", 0.5f), Clip("intro2", 0.5f) };
                // A source plays for its clip's length of wall time: lines the
                // tests find playing are long, and the tests end them.
                voice.kindLines = new AudioClip[10];
                for (int k = 0; k < 10; ++k)
                    voice.kindLines[k] = Clip("kind" + k, 5f);
                voice.catchLines = new AudioClip[] { Clip("catch", 0.5f) };
                voice.basketCatchLines = new AudioClip[] { Clip("basketCatch", 0.5f) };
                voice.levelLines = new AudioClip[] { Clip("level1", 1.25f), Clip("level2", 1.25f) };
                voice.guestReplyLines = new AudioClip[] { Clip("reply0", 0.75f) };
                voice.bossLineA = Clip("bossA", 5f);
                voice.bossLineB = Clip("bossB", 5f);
                voice.bonusCatchLine = Clip("bonusCatch", 0.5f);
                voice.afterHitLine = Clip("afterHit", 1.5f);
                voice.levelUpLine = Clip("levelUp", 0.75f);
                voice.newBestLine = Clip("newBest", 0.5f);
                voice.chanceLine = Clip("chance", 0.5f);
                voice.streakLine = Clip("streak", 0.625f);
                voice.basketLine = Clip("basket", 0.375f);
                voice.bonusModeLine = Clip("bonusMode", 0.5f);
                s_Parts["voice"] = voice;
            }

            GameObject timerObject = new GameObject("RoundTimer");
            Add<AudioSource>(timerObject);
            RoundTimer timer = Add<RoundTimer>(timerObject);
            timer.timerText = Label("Timer text", font);
            timer.timerMaterial = timerMaterial;
            s_Parts["timer"] = timer;

            GameObject presenterObject = new GameObject("Presenter");
            ProjectilePresenter presenter = Add<ProjectilePresenter>(presenterObject);
            presenter.restPosition = new Vector3(0f, -5f, 0f);
            presenter.presentPosition = new Vector3(0f, -3f, 0f);
            presenter.presentTime = 0.5f;
            for (int k = 0; k < 9; ++k)
                presenter.holdOffsets[k] = new Vector3(0f, 0.1f * k, 0f);
            s_Parts["presenter"] = presenter;

            GameObject controllerObject = new GameObject("Controller");
            Add<AudioSource>(controllerObject);
            PlaySceneControllerA c = Add<PlaySceneControllerA>(controllerObject);
            s_Parts["controller"] = c;
            GameObject lanes = new GameObject("Lanes");
            c.laneTimer = Add<BriskTimer>(lanes);
            c.panelManager = UIPanelManager.Create("Panels", Vector3.zero);
            foreach (string panel in new string[] { GameLiterals.PlayPanel, GameLiterals.PausePanel,
                                                    GameLiterals.ResultsPanel })
            {
                GameObject go = new GameObject(panel);
                go.transform.parent = c.panelManager.transform;
                Add<UIPanel>(go);
            }
            c.roundControl = new GameObject("RoundControl").transform;
            c.effectsReceiver = fit;
            c.scoreText = Label("Score", font);
            c.countdownObject = new GameObject("Countdown");
            c.countdownObject.active = false;
            c.countdownSprite = Sprite("Countdown sprite", null);
            c.announcer = Recorder("announcer");
            c.shakeModeSource = Add<ShakeMode>(new GameObject("ShakeMode"));
            c.projectileListener = presenterObject;
            c.nextIndicator = Sprite("Next", null);
            c.stageListener = Recorder("stage").transform;
            c.secondListener = Recorder("second").transform;
            c.startListener = Recorder("start").transform;
            c.oneShotTarget = Recorder("oneShot");
            c.specialEndTarget = Recorder("specialEnd");
            c.midBarTarget = Recorder("midBar");
            c.touchAreas = new Rect[] { new Rect(0f, 0f, 320f, 480f), new Rect(0f, 0f, 640f, 1136f),
                                        new Rect(0f, 0f, 768f, 1024f) };
            for (int i = 0; i < 3; ++i)
                c.extraObjects[i] = new GameObject("extra" + i);
            for (int i = 0; i < 4; ++i)
                c.adEditionObjects[i] = new GameObject("adOnly" + i);
            c.throwSound = Clip("throw", 0.2f);
            c.messagePopup = new GameObject("Popup");
            c.messagePopup.active = false;
            c.messageSprite = Sprite("Popup sprite", null);
            c.resultsTarget = Recorder("results");
            c.loadingOverlay = new GameObject("Loading");
            c.loadingOverlay.active = false;
            c.minPower = 100f;
            c.powerCap = 250f;
            c.maxSwipeTime = 1f;
            c.progressBar = Add<UIProgressBar>(new GameObject("Progress"));
            c.levelThresholds = new float[] { 0f, 1000f, 1000f, 1000f, 1000f, 1000f, 1000f, 1000f };
            c.levelTimeBonus = new float[] { 0f, 0f, 10f, 10f, 10f, 10f, 10f, 10f };
            c.pickupTimeBonus = new float[] { 0f, 3f, 3f, 3f, 3f, 3f, 3f, 3f };
            c.roundTimer = timer;
            c.overlayMaterial = overlay;
            c.levelCount = 7;

            GameObject home = new GameObject("Home");
            for (int level = 0; level < 7; ++level)
            {
                int count = level == 0 ? 3 : 1;
                c.levelPools[level] = new LevelPool();
                c.levelPools[level].projectiles = new GameObject[count];
                for (int i = 0; i < count; ++i)
                {
                    string name = level == 0 ? "p" + i : "level" + (level + 1);
                    c.levelPools[level].projectiles[i] =
                        NewProjectile(name, level == 0 ? i : 3, new Vector3(i, 0f, 10f), home.transform).gameObject;
                }
            }
            c.specialProjectile = NewProjectile("special", 7, new Vector3(5f, 0f, 10f), home.transform).gameObject;
            return "built";
        }

        // A part of a scene built on this one, by name.
        public static void AddPart(string name, object part)
        {
            s_Parts[name] = part;
        }

        public static object Part(string name)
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

        // The fields, space-separated.
        public static string Read(string part, string fields)
        {
            object owner = Part(part);
            List<string> values = new List<string>();
            foreach (string field in fields.Split(','))
                values.Add(Text(FieldOf(owner.GetType(), field.Trim()).GetValue(owner)));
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
            if (type == typeof(bool))
                return text == "true";
            if (type == typeof(int))
                return int.Parse(text, CultureInfo.InvariantCulture);
            if (type == typeof(float))
                return float.Parse(text, CultureInfo.InvariantCulture);
            if (type == typeof(GameObject))
                return ((Component)Part(text)).gameObject;
            if (type == typeof(Transform))
                return ((Component)Part(text)).transform;
            if (type == typeof(AudioClip))
                return Clip(text, 1f);
            if (typeof(Component).IsAssignableFrom(type) && type.IsInstanceOfType(Part(text)))
                return Part(text);
            throw new ArgumentException("cannot read " + text + " as " + type.Name);
        }

        public static void Write(string part, string field, string value)
        {
            object owner = Part(part);
            FieldInfo info = FieldOf(owner.GetType(), field);
            info.SetValue(owner, Parse(value, info.FieldType));
        }

        // A method by name with its arguments as text, separated by '|'; its
        // result as text.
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
                object result = info.Invoke(owner, values);
                if (result is System.Collections.IEnumerator)
                {
                    ((MonoBehaviour)owner).StartCoroutine((System.Collections.IEnumerator)result);
                    return "started";
                }
                return Text(result);
            }
            throw new ArgumentException("no method " + method + " on " + owner.GetType().Name);
        }

        public static string Played(string sprite)
        {
            object part = Part(sprite);
            FaceSprite face = part as FaceSprite;
            if (face == null)
            {
                if (part is ProjectileCore)
                    face = (FaceSprite)((ProjectileCore)part).face;
                else if (part is Commentator)
                    face = (FaceSprite)((Commentator)part).face;
                else if (part is VoicePlayerB)
                    face = (FaceSprite)((VoicePlayerB)part).speakerSprite;
            }
            return face.Drain();
        }

        public static string Sprites(string which)
        {
            PlaySceneCore c = (PlaySceneCore)Part("controller");
            FaceSprite sprite = (FaceSprite)(which == "countdown" ? c.countdownSprite :
                                             which == "next" ? c.nextIndicator : c.messageSprite);
            return sprite.Drain();
        }

        public static string Active(string part)
        {
            return ((Component)Part(part)).gameObject.active ? "active" : "inactive";
        }

        // Whether each object a controller field holds is active; arrays of
        // objects give one word each.
        public static string ControllerObjects(string names)
        {
            PlaySceneCore c = (PlaySceneCore)Part("controller");
            List<string> values = new List<string>();
            foreach (string name in names.Split(','))
            {
                object held = FieldOf(c.GetType(), name).GetValue(c);
                GameObject[] objects = held as GameObject[] ?? new GameObject[] { (GameObject)held };
                foreach (GameObject go in objects)
                    values.Add(go.active ? "on" : "off");
            }
            return string.Join(" ", values.ToArray());
        }

        public static string Overlay()
        {
            return Text(((PlaySceneControllerA)Part("controller")).overlayMaterial.color);
        }

        public static void SetOverlay(float r, float g, float b, float a)
        {
            ((PlaySceneControllerA)Part("controller")).overlayMaterial.color = new Color(r, g, b, a);
        }

        public static string Scale()
        {
            return F(Time.timeScale);
        }

        public static string TimerText()
        {
            return ((RoundTimer)Part("timer")).timerText.Text;
        }

        // Whether a part's audio source plays, and its clip.
        public static string Audio(string part)
        {
            AudioSource source = ((Component)Part(part)).audio;
            return (source.isPlaying ? "playing " : "silent ") + Text(source.clip);
        }

        public static void StopAudio(string part)
        {
            ((Component)Part(part)).audio.Stop();
        }

        public static string TweenCount(string part)
        {
            return Tween.Count(((Component)Part(part)).gameObject).ToString();
        }

        // Lane reports traced as "lanes[...]" and "closed(n)".
        public static void ListenToLanes()
        {
            PlaySceneControllerA.OpenLanesReported += delegate(int[] open) { Trace.Add("lanes" + Text(open)); };
            PlaySceneControllerA.LaneClosed += delegate(int lane) { Trace.Add("closed(" + lane + ")"); };
        }

        // Entry 0 is unused; entries 1 to 7 are the levels'.
        public static void SetThresholds(string values)
        {
            string[] texts = values.Split(',');
            float[] thresholds = new float[8];
            for (int i = 0; i < texts.Length; ++i)
                thresholds[i + 1] = float.Parse(texts[i], CultureInfo.InvariantCulture);
            ((PlaySceneControllerA)Part("controller")).levelThresholds = thresholds;
        }

        // The lane timer's period ends: the report, then how it is set up again.
        public static string LaneTimerEnds()
        {
            PlaySceneControllerA c = (PlaySceneControllerA)Part("controller");
            c.OnLaneTimerFinished(c.laneTimer, null);
            return F(c.laneTimer.Duration) + " ms " + c.laneTimer.intervalCount + " " + c.laneTimer.intervalTime.seconds;
        }

        // The clock's text object gets an equal copy of what it shows; it
        // stays that copy for as long as nothing sets the text again.
        static string s_Marked;

        static FieldInfo TextField()
        {
            return typeof(SpriteText).GetField("text", BindingFlags.Instance | BindingFlags.NonPublic |
                                                           BindingFlags.Public);
        }

        public static string MarkTimerText()
        {
            SpriteText text = ((RoundTimer)Part("timer")).timerText;
            s_Marked = new string(text.Text.ToCharArray());
            TextField().SetValue(text, s_Marked);
            return s_Marked;
        }

        public static string TimerTextSetSinceMark()
        {
            SpriteText text = ((RoundTimer)Part("timer")).timerText;
            return ReferenceEquals(TextField().GetValue(text), s_Marked) ? "kept" : "set " + text.Text;
        }

        public static string TimerColour()
        {
            return Text(((RoundTimer)Part("timer")).timerMaterial.color);
        }

        public static int BlastListeners()
        {
            System.Action blast = PlaySet.A.blastTriggered;
            return blast == null ? 0 : blast.GetInvocationList().Length;
        }

        public static void DestroyPart(string part)
        {
            OrvexEngine.Object.Destroy(((Component)Part(part)).gameObject);
        }

        // A stick point of its own, at a position.
        public static string NewTarget(string name, string position)
        {
            string[] xyz = position.Split(',');
            GameObject go = Recorder(name);
            go.transform.position = new Vector3(float.Parse(xyz[0], CultureInfo.InvariantCulture),
                                                float.Parse(xyz[1], CultureInfo.InvariantCulture),
                                                float.Parse(xyz[2], CultureInfo.InvariantCulture));
            s_Parts[name] = go.transform;
            return name;
        }

        // The five settings' integers: sound, voice, music, effects, vibration.
        public static void StoreSettings(string values)
        {
            string[] keys = { GameLiterals.SoundPreference, GameLiterals.VoicePreference, GameLiterals.MusicPreference,
                              GameLiterals.EffectsPreference, GameLiterals.VibrationPreference };
            string[] texts = values.Split(',');
            for (int i = 0; i < keys.Length; ++i)
                PlayerPrefs.SetInt(keys[i], int.Parse(texts[i], CultureInfo.InvariantCulture));
        }

        // A guest in the scene (or none), holding the floor or not.
        public static void SetGuest(bool present, bool canSpeak)
        {
            if (!present)
            {
                PlaySet.A.guest = null;
                return;
            }
            FakeGuest guest = Add<FakeGuest>(new GameObject("Guest"));
            guest.canSpeak = canSpeak;
            PlaySet.A.guest = guest;
        }

        public static void SetBoss()
        {
            PlaySet.A.boss = Add<FakeBoss>(new GameObject("Boss"));
        }

        // What the commentator holds and what its source does.
        public static string Voice()
        {
            CommentatorCore voice = (CommentatorCore)Part("voice");
            AudioSource source = voice.audio;
            return Text(voice.currentLine) + " " + (voice.talking ? "talking" : "silent") + " " +
                   (source.isPlaying ? "playing " + Text(source.clip) : "quiet");
        }

        public static void SetClip(string part, string field, string name, float seconds)
        {
            object owner = Part(part);
            FieldOf(owner.GetType(), field).SetValue(owner, Clip(name, seconds));
        }

        // The commentator's line-finished event, traced as "finished(flag)".
        public static void ListenToLineFinished()
        {
            Commentator.LineFinished += delegate(bool flag) { Trace.Add("finished(" + flag + ")"); };
        }

        public static void RaiseGuestLine(int index, bool guestSpeaksNext)
        {
            PlaySet.A.RaiseGuestLine(index, guestSpeaksNext);
        }

        public static string Ambient()
        {
            string text = string.Join(" ", AmbientRecorder.told.ToArray());
            AmbientRecorder.told.Clear();
            return text;
        }

        public static string MusicVolume()
        {
            return F(((Component)Part("music")).audio.volume);
        }

        public static void SetMusicVolume(float volume)
        {
            ((Component)Part("music")).audio.volume = volume;
        }

        public static string Bar()
        {
            PlaySceneControllerA c = (PlaySceneControllerA)Part("controller");
            return F(c.progressBar.Value) + " " + c.progressBar.Text;
        }

        public static string Popup()
        {
            PlaySceneCore c = (PlaySceneCore)Part("controller");
            return (c.messagePopup.active ? "shown" : "hidden") + " " + Tween.Count(c.messagePopup);
        }

        public static string Velocity(string part)
        {
            return Text(((Component)Part(part)).rigidbody.velocity);
        }

        public static string Pose(string part)
        {
            Transform t = ((Component)Part(part)).transform;
            return Text(t.position) + " " + Text(t.eulerAngles) + " under " + (t.parent ? t.parent.name : "none");
        }

        // The entries of a level's pool, by name.
        public static string Pool(int level)
        {
            PlaySceneControllerA c = (PlaySceneControllerA)Part("controller");
            return Text(c.levelPools[level - 1].projectiles);
        }

        public static string Tags()
        {
            return string.Join("|", GameLiterals.ProjectileTags);
        }
    }
}
