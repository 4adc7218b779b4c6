using System;
using System.Collections.Generic;
using System.Reflection;
using OrvexEngine;

namespace BehaviourTests
{
    // The second set's scene objects that only take messages: each is traced
    // as "object:Message" or "object:Message(argument)".
    public class SecondRecorder : MonoBehaviour
    {
        void Note(string message) { Trace.Add(name + ":" + message); }
        void Note(string message, object argument) { Trace.Add(name + ":" + message + "(" + RoundScene.Text(argument) + ")"); }

        public void OnRoundReset() { Note("OnRoundReset"); }
        public void OnPlayStart() { Note("OnPlayStart"); }
        public void OnLevelStart() { Note("OnLevelStart"); }
        public void OnRoundOver() { Note("OnRoundOver"); }
        public void OnShake() { Note("OnShake"); }
        public void OnStreak() { Note("OnStreak"); }
        public void OnOneShot() { Note("OnOneShot"); }
        public void ShowResults() { Note("ShowResults"); }
        public void ProjectileLeft() { Note("ProjectileLeft"); }
        public void ScoreCatch(int blasts) { Note("ScoreCatch", blasts); }
        public void OnOneShotHit() { Note("OnOneShotHit"); }
    }

    // The second set's commentator as the shared behaviours reach it: each
    // request is traced as "voice:..." and no line plays.
    public class FakeVoiceB : CommentatorCore
    {
        public FaceSprite face;

        public override PlaySet Set
        {
            get { return PlaySet.B; }
        }

        protected override SpriteBase Face
        {
            get { return face; }
        }

        public void Awake()
        {
            PlaySet.B.voice = this;
        }

        public override void SayCountdownLine(int step) { Trace.Add("voice:Countdown(" + step + ")"); }
        public override void SayKindLine(int kind, GameObject delivered) { Trace.Add("voice:Kind(" + kind + "," + delivered.name + ")"); }
        public override void SayThrowComment() { Trace.Add("voice:ThrowComment"); }
    }

    // The second play scene built in code, beside the first (RoundScene): the
    // controller with every reference it uses, the grabber, the voice, the
    // music player, the camera and the rolling crosser, a pool of three
    // projectiles of kinds 0, 1 and 2 (lap thresholds 1, 1 and 2) and the
    // special projectile (kind 7). Its parts go into RoundScene's table, so
    // that tests read, write and call them the same way; the parts both
    // scenes have share their names.
    public static class SecondScene
    {
        public const int LevelCount = 3;
        // The set's voice player in place of the fake voice.
        public const int VoicePlayer = 16;

        static GameObject Recorder(string name)
        {
            GameObject go = new GameObject(name);
            RoundScene.Add<SecondRecorder>(go);
            return go;
        }

        public static ProjectileB NewProjectile(string name, int kind, Vector3 home, Transform holder)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = holder;
            go.transform.position = home;
            go.tag = GameLiterals.ProjectileTags[kind];
            RoundScene.Add<BoxCollider>(go);
            Rigidbody body = RoundScene.Add<Rigidbody>(go);
            body.isKinematic = true;
            RoundScene.Add<AudioSource>(go);
            ProjectileB p = RoundScene.Add<ProjectileB>(go);
            p.face = RoundScene.Sprite(name + " face", go.transform);
            p.kind = kind;
            p.points = new int[] { 100, 200, 300 };
            p.forceScaleX = 10f;
            p.forceScaleY = 20f;
            p.forceScaleZ = 30f;
            p.spinScale = 4f;
            p.throwSound = RoundScene.Clip(name + " throw", 0.2f);
            go.active = false;
            RoundScene.AddPart(name, p);
            return p;
        }

        // The level selector: one state a level and the disabled look.
        static UICycleToggleButton Selector()
        {
            GameObject go = new GameObject("Selector");
            go.active = false;
            UICycleToggleButton t = RoundScene.Add<UICycleToggleButton>(go);
            int count = LevelCount + 1;
            t.states = new AnimationDefinition[count];
            t.stateLabels = new string[count];
            t.transitions = new LumoTransitionList[count];
            for (int i = 0; i < count; ++i)
            {
                t.states[i] = new AnimationDefinition(i == LevelCount ? "off" : "level" + i);
                t.states[i].frames = new SpriteFrameRecord[] { new SpriteFrameRecord() };
                t.states[i].frames[0].uvs = new Rect(0f, 0f, 1f, 1f);
                t.stateLabels[i] = "";
                t.transitions[i] = new LumoTransitionList(new LumoTransition[0]);
            }
            go.active = true;
            t.Setup(1f, 1f);
            RoundScene.AddPart("selector", t);
            return t;
        }

        public static string Build(TextAsset font, int flags)
        {
            ((Dictionary<string, object>)typeof(RoundScene)
                 .GetField("s_Parts", BindingFlags.Static | BindingFlags.NonPublic)
                 .GetValue(null)).Clear();
            PlayerPrefs.DeleteAll();
            if ((flags & RoundScene.SettingsOn) != 0)
                RoundScene.StoreSettings("1,1,1,1,1");
            if ((flags & RoundScene.AdEdition) != 0)
                RoundScene.Add<MarkerBehaviour>(new GameObject(GameLiterals.AdEditionServiceObject));
            RoundScene.Add<SocialHelper>(new GameObject("SocialHelper"));

            GameObject cameraObject = new GameObject("Main Camera");
            cameraObject.tag = "MainCamera";
            RoundScene.Add<Camera>(cameraObject);
            CameraFitB fit = RoundScene.Add<CameraFitB>(cameraObject);
            RoundScene.AddPart("camera", fit);

            if ((flags & RoundScene.NoMusic) == 0)
            {
                GameObject musicObject = new GameObject("Music");
                RoundScene.Add<AudioSource>(musicObject);
                MusicPlayer2 music = RoundScene.Add<MusicPlayer2>(musicObject);
                AmbientRecorder.told.Clear();
                music.ambientA = new GameObject("ambientA");
                RoundScene.Add<AmbientRecorder>(music.ambientA);
                music.ambientB = new GameObject("ambientB");
                RoundScene.Add<AmbientRecorder>(music.ambientB);
                RoundScene.AddPart("music", music);
            }

            if ((flags & VoicePlayer) != 0)
            {
                BuildVoicePlayer();
            }
            else if ((flags & RoundScene.NoCommentator) == 0)
            {
                GameObject voiceObject = new GameObject("Voice");
                RoundScene.Add<AudioSource>(voiceObject);
                FakeVoiceB voice = RoundScene.Add<FakeVoiceB>(voiceObject);
                voice.face = RoundScene.Sprite("Voice face", voiceObject.transform);
                RoundScene.AddPart("voice", voice);
            }

            GameObject grabberObject = new GameObject("Grabber");
            ProjectileGrabberB grabber = RoundScene.Add<ProjectileGrabberB>(grabberObject);
            grabber.homePosition = new Vector3(0f, -5f, 0f);
            grabber.displayPosition = new Vector3(0f, -3f, 0f);
            grabber.carryTime = 0.5f;
            for (int k = 0; k < 9; ++k)
                grabber.holdOffsets[k] = new Vector3(0f, 0.1f * k, 0f);
            RoundScene.AddPart("grabber", grabber);

            // The crosser's lanes start at +-3 (lane A, depth 1) and +-5 (lane
            // B, depth 2); it wakes with its mover set.
            GameObject crosserRoot = new GameObject("Crosser");
            crosserRoot.transform.position = new Vector3(0f, -20f, 0f);
            GameObject wheel = new GameObject("Crosser wheel");
            wheel.transform.parent = crosserRoot.transform;
            wheel.active = false;
            RoundScene.Add<AudioSource>(wheel);
            RollingCrosserB crosser = RoundScene.Add<RollingCrosserB>(wheel);
            crosser.mover = crosserRoot.transform;
            crosser.hitTarget = Recorder("crosserTarget");
            crosser.laneAStartX1 = 3f;
            crosser.laneAStartX2 = -3f;
            crosser.laneBStartX1 = 5f;
            crosser.laneBStartX2 = -5f;
            crosser.laneAZ = 1f;
            crosser.laneBZ = 2f;
            wheel.active = true;
            RoundScene.AddPart("crosser", crosser);

            GameObject controllerObject = new GameObject("Controller");
            RoundScene.Add<AudioSource>(controllerObject);
            PlaySceneControllerB c = RoundScene.Add<PlaySceneControllerB>(controllerObject);
            RoundScene.AddPart("controller", c);
            GameObject lanes = new GameObject("Lanes");
            c.laneTimer = RoundScene.Add<BriskTimer>(lanes);
            c.panelManager = UIPanelManager.Create("Panels", Vector3.zero);
            foreach (string panel in new string[] { GameLiterals.PlayPanel, GameLiterals.PausePanel,
                                                    GameLiterals.ResultsPanel })
            {
                GameObject go = new GameObject(panel);
                go.transform.parent = c.panelManager.transform;
                RoundScene.Add<UIPanel>(go);
            }
            c.roundControl = new GameObject("RoundControl").transform;
            RoundScene.AddPart("roundControl", c.roundControl);
            c.levelSelector = Selector();
            c.levelLabel = RoundScene.Label("Level", font);
            c.effectsReceiver = fit;
            c.scoreText = RoundScene.Label("Score", font);
            c.countdownObject = new GameObject("Countdown");
            c.countdownObject.active = false;
            c.countdownSprite = RoundScene.Sprite("Countdown sprite", null);
            c.announcer = Recorder("announcer");
            c.shakeModeSource = RoundScene.Add<ShakeMode>(new GameObject("ShakeMode"));
            c.projectileListener = grabberObject;
            c.nextIndicator = RoundScene.Sprite("Next", null);
            c.stageListener = Recorder("stage").transform;
            c.secondListener = Recorder("second").transform;
            c.startListener = Recorder("start").transform;
            c.oneShotTarget = Recorder("oneShot");
            c.specialEndTarget = Recorder("specialEnd");
            c.bonusHolder = crosser;
            c.touchAreas = new Rect[] { new Rect(0f, 0f, 320f, 480f), new Rect(0f, 0f, 640f, 1136f),
                                        new Rect(0f, 0f, 768f, 1024f) };
            for (int i = 0; i < 3; ++i)
                c.extraObjects[i] = new GameObject("extra" + i);
            c.throwSound = RoundScene.Clip("throw", 0.2f);
            c.messagePopup = new GameObject("Popup");
            c.messagePopup.active = false;
            c.messageSprite = RoundScene.Sprite("Popup sprite", null);
            c.resultsTarget = Recorder("results");
            c.loadingOverlay = new GameObject("Loading");
            c.loadingOverlay.active = false;
            c.minPower = 100f;
            c.powerCap = 250f;
            c.maxSwipeTime = 1f;

            GameObject home = new GameObject("Home");
            c.projectilePool = new GameObject[3];
            for (int i = 0; i < 3; ++i)
                c.projectilePool[i] = NewProjectile("p" + i, i, new Vector3(i, 0f, 10f), home.transform).gameObject;
            c.lapThresholds = new int[] { 1, 1, 2 };
            c.specialProjectile = NewProjectile("special", 7, new Vector3(5f, 0f, 10f), home.transform).gameObject;
            return "built";
        }

        // The voice player with clips named (and as long) as the first set's
        // commentator's for the same roles.
        static void BuildVoicePlayer()
        {
            GameObject voiceObject = new GameObject("Voice");
            RoundScene.Add<AudioSource>(voiceObject);
            VoicePlayerB voice = RoundScene.Add<VoicePlayerB>(voiceObject);
            voice.speakerSprite = RoundScene.Sprite("Voice face", voiceObject.transform);
            voice.messageTarget = RoundScene.Recorder("afterHitTarget");
            voice.indexedLines = new AudioClip[] { RoundScene.Clip("intro0", 0.5f), RoundScene.Clip("intro1", 0.5f),
                                                   RoundScene.Clip("intro2", 0.5f) };
            voice.kindLines = new AudioClip[10];
            for (int k = 0; k < 10; ++k)
                voice.kindLines[k] = RoundScene.Clip("kind" + k, 5f);
            voice.reactionLines = new AudioClip[] { RoundScene.Clip("catch", 0.5f) };
            voice.catchLines = new AudioClip[] { RoundScene.Clip("basketCatch", 0.5f) };
            voice.stepLines = new AudioClip[] { RoundScene.Clip("step0", 1.25f), RoundScene.Clip("step1", 1.25f),
                                                RoundScene.Clip("step2", 1.25f) };
            voice.levelResultLines = new AudioClip[] { RoundScene.Clip("result0", 0.5f), RoundScene.Clip("result1", 0.5f),
                                                       RoundScene.Clip("result2", 0.5f) };
            voice.dialogueLines = new AudioClip[] { RoundScene.Clip("reply0", 0.75f) };
            voice.characterLineA = RoundScene.Clip("bossA", 5f);
            voice.characterLineB = RoundScene.Clip("bossB", 5f);
            voice.bonusLine = RoundScene.Clip("bonusCatch", 0.5f);
            voice.targetLine = RoundScene.Clip("afterHit", 1.5f);
            voice.controllerLine = RoundScene.Clip("levelUp", 0.75f);
            voice.bestScoreLine = RoundScene.Clip("newBest", 0.5f);
            voice.throwLine = RoundScene.Clip("chance", 0.5f);
            voice.objectLine = RoundScene.Clip("streak", 0.625f);
            voice.bonusPropLine = RoundScene.Clip("basket", 0.375f);
            voice.tappedCharacterLine = RoundScene.Clip("bonusMode", 0.5f);
            RoundScene.AddPart("voice", voice);
        }

        // A guest of the second set (or none), holding the floor or not.
        public static void SetGuest(bool present, bool canSpeak)
        {
            if (!present)
            {
                PlaySet.B.guest = null;
                return;
            }
            FakeGuest guest = RoundScene.Add<FakeGuest>(new GameObject("Guest"));
            guest.canSpeak = canSpeak;
            PlaySet.B.guest = guest;
        }

        // The flying crosser at home at (0, 20, 0), woken with its references:
        // the level's speed is the level + 1, its rider's value ten times
        // that; every flight starts at +-2, depth 5. Its score text, on a
        // holder 1 above it, floats up to its place.
        public static string BuildFlyer(TextAsset font)
        {
            GameObject go = new GameObject("flyer");
            go.active = false;
            go.transform.position = new Vector3(0f, 20f, 0f);
            RoundScene.Add<AudioSource>(go);
            FlyingCrosserB flyer = RoundScene.Add<FlyingCrosserB>(go);
            flyer.speeds = new float[LevelCount];
            flyer.riderValues = new int[LevelCount];
            for (int level = 0; level < LevelCount; ++level)
            {
                flyer.speeds[level] = level + 1;
                flyer.riderValues[level] = 10 * (level + 1);
            }
            flyer.startXA = 2f;
            flyer.startXB = -2f;
            flyer.startZ = 5f;
            GameObject rider = new GameObject("rider");
            RoundScene.Add<CatcherRecorder>(rider);
            rider.transform.parent = go.transform;
            rider.transform.localPosition = new Vector3(0f, -1f, 0f);
            flyer.rider = rider;
            RoundScene.AddPart("rider", rider.transform);
            GameObject effect = new GameObject("flyer effect");
            effect.transform.position = new Vector3(0f, -50f, 0f);
            RoundScene.Add<EffectWitness>(effect);
            flyer.hitEffect = effect;
            GameObject holder = new GameObject("flyer score holder");
            holder.transform.parent = go.transform;
            holder.transform.localPosition = new Vector3(0f, 1f, 0f);
            flyer.scoreTextTransform = holder.transform;
            flyer.scoreText = RoundScene.Label("flyer score", font);
            flyer.scoreText.transform.parent = holder.transform;
            flyer.scoreText.transform.localPosition = Vector3.zero;
            flyer.scorePopup = flyer.scoreText.gameObject;
            RoundScene.AddPart("flyer score", flyer.scoreText);
            RoundScene.AddPart("flyer score holder", holder.transform);
            RoundScene.AddPart("flyer", flyer);
            go.active = true;
            return "built";
        }

        // A boss of the second set that traces its talk.
        public static void SetBoss()
        {
            PlaySet.B.boss = RoundScene.Add<FakeBoss>(new GameObject("Boss"));
        }

        // The voice's source busy with a long clip that is no line of its own.
        public static void PlayLong()
        {
            AudioSource source = ((Component)RoundScene.Part("voice")).audio;
            source.clip = RoundScene.Clip("long", 60f);
            source.Play();
        }

        // The speech part's arrival, as the target raises it.
        public static void RevealSpeech()
        {
            PlaySet.B.RaiseSidekickCalled();
        }

        public static void RaiseTalkRequest(int index, bool answer)
        {
            PlaySet.B.RaiseGuestLine(index, answer);
        }

        // The voice player's line-finished event, traced as "finished(flag)".
        public static void ListenToLineFinished()
        {
            VoicePlayerB.LineFinished += delegate(bool flag) { Trace.Add("finished(" + flag + ")"); };
        }

        // A plain object with the tag of a kind (-1: untagged), for the hand.
        public static string NewTagged(string name, int kind)
        {
            GameObject go = new GameObject(name);
            if (kind >= 0)
                go.tag = GameLiterals.ProjectileTags[kind];
            go.transform.position = new Vector3(7f, 7f, 7f);
            RoundScene.AddPart(name, go.transform);
            return name;
        }

        // The local position of a part under its parent, and the parent.
        public static string Local(string part)
        {
            Transform t = ((Component)RoundScene.Part(part)).transform;
            return RoundScene.Text(t.localPosition) + " under " + (t.parent ? t.parent.name : "none");
        }

        // The set's blast listeners (a: the first set's, b: the second's).
        public static int BlastListeners(string set)
        {
            Action blast = (set == "a" ? PlaySet.A : PlaySet.B).blastTriggered;
            return blast == null ? 0 : blast.GetInvocationList().Length;
        }

        // Lane reports of the second set traced as "lanes[...]" and "closed(n)".
        public static void ListenToLanes()
        {
            PlaySceneControllerB.OpenLanesReported += delegate(int[] open) { Trace.Add("lanes" + RoundScene.Text(open)); };
            PlaySceneControllerB.LaneClosed += delegate(int lane) { Trace.Add("closed(" + lane + ")"); };
        }

        public static string LaneTimerEnds()
        {
            PlaySceneControllerB c = (PlaySceneControllerB)RoundScene.Part("controller");
            c.OnLaneTimerFinished(c.laneTimer, null);
            return RoundScene.F(c.laneTimer.Duration) + " ms " + c.laneTimer.intervalCount;
        }

        // The signals of the second set that hold handlers: "lanes", "closed", "blast".
        public static string SignalsHeld()
        {
            List<string> held = new List<string>();
            if (PlaySet.B.openLanesReported != null)
                held.Add("lanes");
            if (PlaySet.B.laneClosed != null)
                held.Add("closed");
            if (PlaySet.B.blastTriggered != null)
                held.Add("blast");
            return string.Join(" ", held.ToArray());
        }

        // The player turns the level selector to a state.
        public static string Select(int index)
        {
            PlaySceneControllerB c = (PlaySceneControllerB)RoundScene.Part("controller");
            c.levelSelector.SetState(index);
            return c.levelLabel.Text;
        }

        // Where the crosser is, and whether it rolls.
        public static string Crosser()
        {
            RollingCrosserB crosser = (RollingCrosserB)RoundScene.Part("crosser");
            return RoundScene.Text(crosser.mover.position) + (crosser.rolling ? " rolling" : " at rest");
        }

        public static string Pool()
        {
            return RoundScene.Text(((PlaySceneControllerB)RoundScene.Part("controller")).projectilePool);
        }
    }
}
