using System;
using System.Collections.Generic;
using OrvexEngine;

namespace BehaviourTests
{
    // Receives what the catchers, crossers and the guest send scene objects;
    // each message is traced as "object:Message" or "object:Message(argument)".
    public class CatcherRecorder : MonoBehaviour
    {
        void Note(string message) { Trace.Add(name + ":" + message); }
        void Note(string message, object argument) { Trace.Add(name + ":" + message + "(" + RoundScene.Text(argument) + ")"); }

        public void OnOneShotHit() { Note("OnOneShotHit"); }
        public void OnRiderLaunched(int value) { Note("OnRiderLaunched", value); }
        public void OnRiderQuiet() { Note("OnRiderQuiet"); }
        public void OnRiderVoice() { Note("OnRiderVoice"); }
        public void OnRiderReleased(int value) { Note("OnRiderReleased", value); }
    }

    // A sprite whose animations are traced in order with the messages, as
    // "object:Animation".
    public class TracedSprite : FaceSprite
    {
        public override void PlayAnim(string animName)
        {
            base.PlayAnim(animName);
            Trace.Add(name + ":" + animName);
        }
    }

    // The pose the catcher's stick message points a projectile at:
    // "StickAtCountedAlt(x,y,z)(ex,ey,ez)".
    public class CatchWitness : MonoBehaviour
    {
        public void StickAtCountedAlt(Transform at)
        {
            Trace.Add("StickAtCountedAlt" + RoundScene.Text(at.position) + RoundScene.Text(at.eulerAngles));
        }
    }

    // An effect's copy says where it was made.
    public class EffectWitness : MonoBehaviour
    {
        public void Awake() { Trace.Add(name + " at " + RoundScene.Text(transform.position)); }
    }

    // The first play scene's catchers, crossers, guest and overlays, built on
    // RoundScene (its commentator answers the guest's four lines): a rolling
    // crosser whose wheel turns under its root; a flying crosser with its
    // rider; the main basket, enabled from level 2; the bonus basket and the
    // guest over four spots; the bonus catcher, whose done listener is the
    // fade overlay; a drifting target; the results panel. The animation
    // components' clips and the effects' lengths come from the test.
    public static class CatcherScene
    {
        public const int AdEditionGroups = 1;
        // The second set's catchers on the second scene (built before).
        public const int SecondSet = 2;

        static bool s_Second;
        static PlaySet s_Set = PlaySet.A;

        static List<Animation> s_Animations = new List<Animation>();
        static List<ParticleSystem> s_Effects = new List<ParticleSystem>();

        static T Add<T>(GameObject go) where T : Component
        {
            return RoundScene.Add<T>(go);
        }

        static GameObject Recorder(string name)
        {
            GameObject go = new GameObject(name);
            Add<CatcherRecorder>(go);
            return go;
        }

        static GameObject Child(string name, Transform parent, Vector3 local)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            go.transform.localPosition = local;
            RoundScene.AddPart(name, go.transform);
            return go;
        }

        static Animation Animated(string name, Transform parent)
        {
            Animation clips = Add<Animation>(Child(name, parent, Vector3.zero));
            s_Animations.Add(clips);
            return clips;
        }

        static ParticleSystem Effect(string name, Transform parent, float clipSeconds)
        {
            GameObject go = Child(name, parent, Vector3.zero);
            ParticleSystem effect = Add<ParticleSystem>(go);
            Add<AudioSource>(go).clip = RoundScene.Clip(name + " sound", clipSeconds);
            s_Effects.Add(effect);
            RoundScene.AddPart(name, effect);
            return effect;
        }

        static ParticleEmitter Emitter(string name, Transform parent)
        {
            ParticleEmitter emitter = (ParticleEmitter)Child(name, parent, Vector3.zero).AddComponent("EllipsoidParticleEmitter");
            emitter.emit = false;
            RoundScene.AddPart(name, emitter);
            return emitter;
        }

        static Renderer Marker(string name, Transform parent)
        {
            Renderer marker = Add<MeshRenderer>(Child(name, parent, new Vector3(0f, 2f, 0f)));
            marker.enabled = false;
            RoundScene.AddPart(name, marker);
            return marker;
        }

        static SpriteText Label(string name, Transform parent, TextAsset font)
        {
            SpriteText text = RoundScene.Label(name, font);
            text.transform.parent = parent;
            text.transform.localPosition = Vector3.zero;
            RoundScene.AddPart(name, text);
            return text;
        }

        static Texture Picture(string name)
        {
            Texture2D picture = new Texture2D(2, 2);
            picture.name = name;
            return picture;
        }

        static Texture[] Pictures(string name)
        {
            return new Texture[] { Picture(name + "a"), Picture(name + "b") };
        }

        public static Animation[] Animations()
        {
            return s_Animations.ToArray();
        }

        public static ParticleSystem[] Effects()
        {
            return s_Effects.ToArray();
        }

        // Materials: the basket's face renderer's, its second face, the
        // overlay's shared one.
        public static string Build(TextAsset font, Material face, Material secondFace, Material overlay, int flags)
        {
            s_Animations.Clear();
            s_Effects.Clear();
            s_Second = (flags & SecondSet) != 0;
            s_Set = s_Second ? PlaySet.B : PlaySet.A;
            Replies(4);
            if (!s_Second)
            {
                BuildRoller();
                BuildFlyer();
            }
            BuildBasket(font, face, secondFace);
            BuildBonusBasket(font);
            BuildGuest();
            GameObject fade = BuildFade(overlay);
            BuildCatcher(font, fade);
            if (s_Second)
            {
                BuildResultsB(font);
            }
            else
            {
                BuildDrifter();
                BuildResults(font);
            }
            return "built";
        }

        // The voice's answers to the guest's opening lines, 0.75 s each.
        static void Replies(int count)
        {
            AudioClip[] replies = new AudioClip[count];
            for (int i = 0; i < count; ++i)
                replies[i] = RoundScene.Clip("reply" + i, 0.75f);
            object voice = RoundScene.Part("voice");
            if (voice is VoicePlayerB)
                ((VoicePlayerB)voice).dialogueLines = replies;
            else
                ((Commentator)voice).guestReplyLines = replies;
        }

        static T Of<T, TFirst, TSecond>(GameObject go) where T : Component where TFirst : T where TSecond : T
        {
            return s_Second ? (T)Add<TSecond>(go) : (T)Add<TFirst>(go);
        }

        // Its lanes start at +-3 (lane A, depth 1) and +-5 (lane B, depth 2).
        static void BuildRoller()
        {
            GameObject root = new GameObject("roller");
            root.transform.position = new Vector3(0f, -20f, 0f);
            GameObject wheel = new GameObject("roller wheel");
            wheel.transform.parent = root.transform;
            wheel.transform.localPosition = Vector3.zero;
            // It wakes with its mover set.
            wheel.active = false;
            Add<AudioSource>(wheel);
            RollingCrosser roller = Add<RollingCrosser>(wheel);
            roller.mover = root.transform;
            roller.hitTarget = Recorder("rollerTarget");
            roller.laneAStartX1 = 3f;
            roller.laneAStartX2 = -3f;
            roller.laneBStartX1 = 5f;
            roller.laneBStartX2 = -5f;
            roller.laneAZ = 1f;
            roller.laneBZ = 2f;
            wheel.active = true;
            RoundScene.AddPart("roller", roller);
        }

        // At home at (0, 20, 0); the level's speed is the level, its rider's
        // value ten times it. Level 1 starts at +-2 (depth 5), later ones at
        // +-6 (depth 8).
        static void BuildFlyer()
        {
            GameObject go = new GameObject("flyer");
            go.transform.position = new Vector3(0f, 20f, 0f);
            Add<AudioSource>(go);
            FlyingCrosser flyer = Add<FlyingCrosser>(go);
            flyer.speeds = new float[8];
            flyer.riderValues = new int[8];
            for (int level = 0; level < 8; ++level)
            {
                flyer.speeds[level] = level;
                flyer.riderValues[level] = 10 * level;
            }
            flyer.lowXA = 2f;
            flyer.lowXB = -2f;
            flyer.lowZ = 5f;
            flyer.highXA = 6f;
            flyer.highXB = -6f;
            flyer.highZ = 8f;
            GameObject rider = Recorder("rider");
            rider.transform.parent = go.transform;
            rider.transform.localPosition = new Vector3(0f, -1f, 0f);
            flyer.rider = rider;
            RoundScene.AddPart("rider", rider.transform);
            GameObject effect = new GameObject("flyer effect");
            effect.transform.position = new Vector3(0f, -50f, 0f);
            Add<EffectWitness>(effect);
            flyer.hitEffect = effect;
            RoundScene.AddPart("flyer", flyer);
        }

        // Enabled from level 2; paces between -3 and 3 at 1 unit a second in
        // level 2 and 0 in level 3; holds 3 game seconds.
        static void BuildBasket(TextAsset font, Material face, Material secondFace)
        {
            GameObject go = new GameObject("basket");
            go.transform.position = new Vector3(0f, -2f, 0f);
            go.active = false;
            Add<AudioSource>(go);
            MainBasketCore basket = Of<MainBasketCore, MainBasket, MainBasketB>(go);
            Transform t = go.transform;
            basket.catchPoint = Child("basket catch", t, new Vector3(0f, 0.5f, 0f)).transform;
            basket.bodyAnimation = Animated("basket body", t);
            basket.extraAnimation = Animated("basket extra", t);
            basket.levelEnabled = new bool[] { false, false, true, true, true, true, true, true };
            basket.entryXs = new float[] { 1.5f };
            basket.speeds = new float[] { 0f, 0f, 1f, 0f, -1f, 1f, 1f, 1f };
            basket.patrolXs = new float[] { -3f, 3f };
            basket.holdEmitter = Emitter("basket sparkles", t);
            Renderer faceRenderer = Add<MeshRenderer>(Child("basket face", t, Vector3.zero));
            faceRenderer.sharedMaterial = face;
            basket.faceRenderer = faceRenderer;
            basket.faceMaterial = secondFace;
            basket.tag1Faces = Pictures("tag1");
            basket.tag2Faces = Pictures("tag2");
            basket.tag3Faces = Pictures("tag3");
            basket.tag4Faces = Pictures("tag4");
            basket.tag5Faces = Pictures("tag5");
            basket.tag6Faces = Pictures("tag6");
            basket.tag7Face = Picture("tag7");
            basket.tag8Faces = Pictures("tag8");
            basket.tag9Faces = Pictures("tag9");
            basket.catchSound = RoundScene.Clip("basket catch", 30f);
            basket.extraSound = RoundScene.Clip("basket extra", 30f);
            basket.scoreText = Label("basket score", t, font);
            basket.scorePopup = basket.scoreText.gameObject;
            basket.startX = -10f;
            basket.holdDuration = 3f;
            basket.pointsFactor = 1;
            go.active = true;
            RoundScene.AddPart("basket", basket);
        }

        // Four spots, each with its object; holds 2 game seconds.
        static void BuildBonusBasket(TextAsset font)
        {
            GameObject go = new GameObject("bonusBasket");
            go.transform.position = BonusBasketCore.Parked;
            go.active = false;
            Add<AudioSource>(go);
            BonusBasketCore basket = Of<BonusBasketCore, BonusBasket, BonusTargetB>(go);
            Transform t = go.transform;
            basket.basketPositions = new Vector3[4];
            basket.effectPositions = new Vector3[4];
            basket.spotObjects = new Component[4];
            for (int i = 0; i < 4; ++i)
            {
                basket.basketPositions[i] = new Vector3(2f * i, -1f, 0f);
                basket.effectPositions[i] = new Vector3(2f * i, -0.5f, 0f);
                GameObject spot = Child("spot" + i, null, new Vector3(2f * i, -1.5f, 0f));
                spot.active = false;
                basket.spotObjects[i] = spot.transform;
            }
            basket.effect = Effect("bonus effect", null, 0.5f);
            basket.marker = Marker("bonus marker", t);
            basket.catchPoint = Child("bonus catch", t, new Vector3(0f, 0.25f, 0f)).transform;
            basket.catchSound = RoundScene.Clip("bonus catch", 30f);
            basket.scoreText = Label("bonus score", t, font);
            basket.scorePopup = basket.scoreText.gameObject;
            basket.holdDuration = 2f;
            basket.pointsFactor = 1;
            go.active = true;
            RoundScene.AddPart("bonusBasket", basket);
        }

        // Four spots; opening lines 0 to 3 of 1 s, one closing line of 1 s,
        // a burst sound of 1 s.
        static void BuildGuest()
        {
            GameObject go = new GameObject("guest");
            go.transform.position = GuestCharacterCore.Parked;
            Add<AudioSource>(go);
            GuestCharacterCore guest = Of<GuestCharacterCore, GuestCharacter, GuestCharacterB>(go);
            guest.effect = Effect("guest effect", null, 1f);
            guest.marker = Marker("guest marker", go.transform);
            GameObject face = new GameObject("guest");
            face.transform.parent = go.transform;
            guest.guestSprite = Add<TracedSprite>(face);
            RoundScene.AddPart("guest face", guest.guestSprite);
            guest.guestPositions = new Vector3[4];
            guest.effectPositions = new Vector3[4];
            for (int i = 0; i < 4; ++i)
            {
                guest.guestPositions[i] = new Vector3(2f * i, 3f, 0f);
                guest.effectPositions[i] = new Vector3(2f * i, 3.5f, 0f);
            }
            guest.openingLines = new AudioClip[4];
            for (int i = 0; i < 4; ++i)
                guest.openingLines[i] = RoundScene.Clip("open" + i, 1f);
            guest.closingLines = new AudioClip[] { RoundScene.Clip("close0", 1f) };
            RoundScene.AddPart("guest", guest);
        }

        // Fades in and out over 1 game second each.
        static GameObject BuildFade(Material overlay)
        {
            GameObject go = new GameObject("fade");
            go.active = false;
            FadeOverlayCore fade = Of<FadeOverlayCore, FadeOverlay, ScreenFlashB>(go);
            GameObject quad = Child("fade quad", go.transform, Vector3.zero);
            Add<MeshRenderer>(quad).sharedMaterial = overlay;
            fade.overlayObject = quad;
            fade.fadeInTime = 1f;
            fade.fadeOutTime = 1f;
            go.active = true;
            RoundScene.AddPart("fade", fade);
            return go;
        }

        // Its catch offsets move the catch point up by a tenth of the kind.
        static void BuildCatcher(TextAsset font, GameObject fade)
        {
            GameObject go = new GameObject("catcher");
            go.transform.position = new Vector3(5f, 0f, 0f);
            go.active = false;
            Add<AudioSource>(go);
            BonusCatcherCore catcher = Of<BonusCatcherCore, BonusCatcher, BonusCatcherB>(go);
            // Worth the level, as the first set's.
            if (s_Second)
                ((BonusCatcherB)catcher).levelPoints = new int[] { 0, 1, 2, 3, 4, 5, 6, 7 };
            Transform t = go.transform;
            catcher.body = Animated("catcher body", t);
            catcher.catchZone = Child("catcher zone", t, Vector3.zero);
            catcher.meterSprite = RoundScene.Sprite("catcher meter", t);
            RoundScene.AddPart("catcher meter", catcher.meterSprite);
            catcher.doneListener = fade;
            catcher.catchPoint = Child("catcher point", t, Vector3.zero).transform;
            foreach (string sound in new string[] { "notReady", "charge", "catchVoice", "release", "finish", "open", "close" })
            {
                AudioClip clip = RoundScene.Clip(sound, sound == "catchVoice" ? 1.5f : 30f);
                typeof(BonusCatcherCore).GetField(sound == "catchVoice" ? sound : sound + "Sound").SetValue(catcher, clip);
            }
            for (int k = 0; k < 9; ++k)
                catcher.catchOffsets[k] = new Vector3(0f, 0.1f * k, 0f);
            catcher.scoreText = Label("catcher score", t, font);
            catcher.scoreTextObject = catcher.scoreText.gameObject;
            go.active = true;
            RoundScene.AddPart("catcher", catcher);
        }

        static void BuildDrifter()
        {
            GameObject go = new GameObject("drifter");
            go.transform.position = new Vector3(4f, 6f, 0f);
            go.tag = GameLiterals.ProjectileTag5;
            Add<AudioSource>(go);
            DriftingTarget drifter = Add<DriftingTarget>(go);
            drifter.face = RoundScene.Sprite("drifter face", go.transform);
            RoundScene.AddPart("drifter face", drifter.face);
            drifter.voiceLinePaths = new string[] { "Voices/Drift1", "Voices/Drift2" };
            RoundScene.AddPart("drifter", drifter);
        }

        static void BuildResults(TextAsset font)
        {
            GameObject go = new GameObject("resultsPanel");
            go.active = false;
            ResultsPanel results = Add<ResultsPanel>(go);
            Transform t = go.transform;
            results.scoreText = Label("results score", t, font);
            results.bestText = Label("results best", t, font);
            for (int i = 0; i < 7; ++i)
                results.kindCountTexts[i] = Label("results kind" + i, t, font);
            results.accuracyText = Label("results accuracy", t, font);
            results.hitsText = Label("results hits", t, font);
            results.levelText = Label("results level", t, font);
            results.statusText = Label("results status", t, font);
            results.socialGroup = Child("social", t, Vector3.zero);
            results.leaderboardButton = Child("leaderboard", t, Vector3.zero);
            results.extraGroupA = Child("groupA", t, Vector3.zero);
            results.extraGroupB = Child("groupB", t, Vector3.zero);
            results.extraGroupC = Child("groupC", t, Vector3.zero);
            results.extraGroupD = Child("groupD", t, Vector3.zero);
            results.extraGroupE = Child("groupE", t, Vector3.zero);
            go.active = true;
            RoundScene.AddPart("resultsPanel", results);
        }

        // The second set's results screen, its parts named as the first's.
        static void BuildResultsB(TextAsset font)
        {
            GameObject go = new GameObject("resultsPanel");
            go.active = false;
            ResultsScreenB results = Add<ResultsScreenB>(go);
            Transform t = go.transform;
            results.scoreText = Label("results score", t, font);
            results.bestText = Label("results best", t, font);
            for (int i = 0; i < 7; ++i)
                results.counterTexts[i] = Label("results kind" + i, t, font);
            results.statTextA = Label("results accuracy", t, font);
            results.statTextB = Label("results hits", t, font);
            results.infoText = Label("results status", t, font);
            results.onlineObject = Child("social", t, Vector3.zero);
            results.leaderboardObject = Child("leaderboard", t, Vector3.zero);
            results.modeObjectA = Child("groupA", t, Vector3.zero);
            results.modeObjectB = Child("groupB", t, Vector3.zero);
            results.modeObjectC = Child("groupC", t, Vector3.zero);
            results.modeObjectD = Child("groupD", t, Vector3.zero);
            results.modeObjectE = Child("groupE", t, Vector3.zero);
            go.active = true;
            RoundScene.AddPart("resultsPanel", results);
        }

        // The game service's class-wide standing answer: one entry of that
        // value, or none when it is negative.
        public static void Standing(int value)
        {
            GameCenterManager manager = (GameCenterManager)OrvexEngine.Object.FindObjectOfType(typeof(GameCenterManager));
            if (!manager)
                manager = Add<GameCenterManager>(new GameObject("GameCenterManager"));
            manager.retrieveScoresForPlayerIdDidLoad(value < 0 ? "[]" : "[{\"value\":" + value + "}]");
        }

        // A tagged object with a collider and no projectile of the set (a
        // stray collider), or with the other set's projectile.
        public static void Stray(string name, bool otherSetsProjectile)
        {
            GameObject go = new GameObject(name);
            go.tag = GameLiterals.ProjectileTag1;
            Add<BoxCollider>(go);
            if (otherSetsProjectile)
            {
                go.active = false;
                ProjectileCore p = s_Second ? (ProjectileCore)Add<Projectile>(go) : Add<ProjectileB>(go);
                p.points = new int[] { 100, 100, 100, 100, 100, 100, 100, 100 };
                p.lastSurface = "wall";
            }
            RoundScene.AddPart(name, go.transform);
        }

        // The second set's catcher's points at level 0.
        public static void FirstLevelPoints(string value)
        {
            ((BonusCatcherB)RoundScene.Part("catcher")).levelPoints[0] = int.Parse(value);
        }

        static Component PartOf(string name)
        {
            return (Component)RoundScene.Part(name);
        }

        public static Animation AnimationOf(string part)
        {
            return (Animation)PartOf(part).GetComponent(typeof(Animation));
        }

        public static AudioSource SourceOf(string part)
        {
            return PartOf(part).audio;
        }

        // The part's world position and the Euler angles of its own transform.
        public static string Pose(string part)
        {
            Transform t = PartOf(part).transform;
            return RoundScene.Text(t.position) + " " + RoundScene.Text(t.eulerAngles);
        }

        public static string LocalPosition(string part)
        {
            return RoundScene.Text(PartOf(part).transform.localPosition);
        }

        public static void ResetTurn(string part)
        {
            PartOf(part).transform.localRotation = Quaternion.identity;
        }

        public static string RollerPose()
        {
            RollingCrosser roller = (RollingCrosser)RoundScene.Part("roller");
            return RoundScene.Text(roller.mover.position) + " " + RoundScene.F(roller.transform.eulerAngles.z);
        }

        // Whether each part named (comma-separated) is active, "on" or "off".
        public static string Shown(string parts)
        {
            List<string> words = new List<string>();
            foreach (string part in parts.Split(','))
                words.Add(PartOf(part).gameObject.active ? "on" : "off");
            return string.Join(" ", words.ToArray());
        }

        public static string Renders(string part)
        {
            return ((Renderer)RoundScene.Part(part)).enabled ? "shown" : "hidden";
        }

        // The basket's face: its renderer's texture and its second face's.
        public static string Face()
        {
            MainBasketCore basket = (MainBasketCore)RoundScene.Part("basket");
            Texture first = basket.faceRenderer.sharedMaterial.mainTexture;
            Texture second = basket.faceMaterial.mainTexture;
            return (first ? first.name : "none") + " " + (second ? second.name : "none");
        }

        public static string Text(string label)
        {
            return ((SpriteText)RoundScene.Part(label)).Text;
        }

        public static string Alpha()
        {
            return RoundScene.F(((FadeOverlayCore)RoundScene.Part("fade")).overlayMaterial.color.a);
        }

        public static string Scale(string part)
        {
            return RoundScene.Text(PartOf(part).transform.localScale);
        }

        // A projectile of the round's pools, in flight: the surfaces it
        // touched, and at a place.
        public static void Fly(string projectile, string lastSurface, int changes)
        {
            ProjectileCore p = (ProjectileCore)RoundScene.Part(projectile);
            p.gameObject.active = true;
            p.lastSurface = lastSurface;
            p.surfaceChanges = changes;
            p.phase = 2;
        }

        // The bonus rule of the catchers on a projectile of the round.
        public static string Bonus(string projectile, string catcherName, string lastSurface, int changes)
        {
            ProjectileCore p = (ProjectileCore)RoundScene.Part(projectile);
            p.lastSurface = lastSurface;
            p.surfaceChanges = changes;
            return CatchBonus.Earned(p, catcherName).ToString();
        }

        public static void Witness(string projectile)
        {
            Add<CatchWitness>(PartOf(projectile).gameObject);
        }

        public static void SetTag(string part, string tag)
        {
            PartOf(part).gameObject.tag = tag;
        }

        // The guest's events, traced as "opened(spot)", "done" and "finished".
        public static void ListenToGuest()
        {
            s_Set.secondSpotOpened += delegate(int spot) { Trace.Add("opened(" + spot + ")"); };
            s_Set.secondSpotDone += delegate { Trace.Add("done"); };
            s_Set.basketFinished += delegate { Trace.Add("finished"); };
            s_Set.guestLine += delegate(int index, bool next) { Trace.Add("line(" + index + "," + next + ")"); };
        }

        public static void ReportLanes(string lanes)
        {
            List<int> open = new List<int>();
            if (lanes.Length > 0)
            {
                foreach (string lane in lanes.Split(','))
                    open.Add(int.Parse(lane));
            }
            s_Set.RaiseOpenLanes(open.ToArray());
        }

        public static void SpotOpened(int spot)
        {
            s_Set.RaiseSecondSpotOpened(spot);
        }

        public static void SpotDone()
        {
            s_Set.RaiseSecondSpotDone();
        }

        public static void CloseLane(int lane)
        {
            s_Set.RaiseLaneClosed(lane);
        }

        public static string GuestFlags()
        {
            GuestCharacterCore g = (GuestCharacterCore)RoundScene.Part("guest");
            List<string> set = new List<string>();
            if (g.present)
                set.Add("present");
            if (g.leavingEarly)
                set.Add("leavingEarly");
            if (g.dialogueDone)
                set.Add("dialogueDone");
            if (g.secondSpotOpened)
                set.Add("secondSpotOpened");
            if (g.secondSpotDone)
                set.Add("secondSpotDone");
            return set.Count == 0 ? "idle" : string.Join(",", set.ToArray());
        }

        public static string CanSpeak()
        {
            return ((GuestCharacterCore)RoundScene.Part("guest")).CanSpeak().ToString();
        }

        public static string Floating()
        {
            GuestCharacterCore g = (GuestCharacterCore)RoundScene.Part("guest");
            return g.markerAnimation != null && g.markerAnimation.Running ? "floating" : "still";
        }

        public static void SetCommentatorOpens(int index, bool opens)
        {
            ((GuestCharacterCore)RoundScene.Part("guest")).commentatorOpens[index] = opens;
        }

        public static void NoReplies()
        {
            Replies(0);
        }

        // The commentator leaves the scene at the frame's end.
        public static void NoCommentator()
        {
            OrvexEngine.Object.Destroy(((Component)RoundScene.Part("voice")).gameObject);
        }

        public static void ClearCommentatorOpens()
        {
            ((GuestCharacterCore)RoundScene.Part("guest")).commentatorOpens.Clear();
        }

        public static void OpeningLines(int count)
        {
            GuestCharacterCore g = (GuestCharacterCore)RoundScene.Part("guest");
            AudioClip[] lines = new AudioClip[count];
            for (int i = 0; i < count; ++i)
                lines[i] = RoundScene.Clip("open" + i, 1f);
            g.openingLines = lines;
        }

        public static string GuestInstance()
        {
            object instance = s_Second ? (object)GuestCharacterB.instance : GuestCharacter.instance;
            return (ReferenceEquals(instance, RoundScene.Part("guest")) ? "guest" : "other") + " " +
                   (ReferenceEquals(s_Set.guest, RoundScene.Part("guest")) ? "set" : "not set");
        }

        // What the set's listeners hear, by event.
        public static int Listeners()
        {
            PlaySet a = s_Set;
            int count = 0;
            foreach (Delegate d in new Delegate[] { a.lineFinished, a.openLanesReported, a.laneClosed, a.basketFinished,
                                                    a.secondSpotOpened, a.secondSpotDone })
                count += d == null ? 0 : d.GetInvocationList().Length;
            return count;
        }
    }
}
