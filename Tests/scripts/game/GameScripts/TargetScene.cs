using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using OrvexEngine;

namespace BehaviourTests
{
    // Receives what the boss and the relays send the objects they meet;
    // each message is traced as "object:Message" or "object:Message(argument)".
    public class TargetRecorder : MonoBehaviour
    {
        void Note(string message) { Trace.Add(name + ":" + message); }
        void Note(string message, object argument) { Trace.Add(name + ":" + message + "(" + RoundScene.Text(argument) + ")"); }

        public void TouchSurface(string surface) { Note("TouchSurface", surface); }
        public void GrazeSurface(string surface) { Note("GrazeSurface", surface); }
        public void ReturnHome() { Note("ReturnHome"); }
        public void OnOneShotHit() { Note("OnOneShotHit"); }
        public void Shake(int strength) { Note("Shake", strength); }
    }

    // Traces the pose a stick message points a projectile at:
    // "Message(x,y,z)(ex,ey,ez)".
    public class StickWitness : MonoBehaviour
    {
        void Note(string message, Transform at)
        {
            Trace.Add(message + RoundScene.Text(at.position) + RoundScene.Text(at.eulerAngles));
        }

        public void StickAtWithFace(Transform at) { Note("StickAtWithFace", at); }
        public void StickAtCounted(Transform at) { Note("StickAtCounted", at); }
    }

    // A surface above a relay: what the relay sends up to it, traced as
    // TargetRecorder does. Its surface contact comes without an argument.
    public class SurfaceRecorder : MonoBehaviour
    {
        void Note(string message) { Trace.Add(name + ":" + message); }
        void Note(string message, object argument) { Trace.Add(name + ":" + message + "(" + RoundScene.Text(argument) + ")"); }

        public void Catch(GameObject caught) { Note("Catch", caught); }
        public void OnHitBy(GameObject thrown) { Note("OnHitBy", thrown); }
        public void GrazeSurface() { Note("GrazeSurface"); }
        public void OnPickupTaken() { Note("OnPickupTaken"); }
        public void OnSurfaceHit() { Note("OnSurfaceHit"); }
        public void OnSurfaceHit2() { Note("OnSurfaceHit2"); }
        public void OnSurfaceHit3() { Note("OnSurfaceHit3"); }
    }

    // The play scene's material manager with the materials the tests hand it.
    public class TestMaterials : SceneMaterialManager
    {
        public void Give(string key, Material material)
        {
            materials[key] = material;
        }
    }

    // A play scene's targets, built on RoundScene (the first set) or
    // SecondScene (with SecondSet): a pop-up target over four spots (two on
    // each side) with its sidekick (the second set's speech part), faces,
    // effects, emitters and three broken props (kinds 0 to 2), four splats,
    // and the boss (in the second set with its visit timer and defeat
    // texts, and the scene's set-up on the stage listener). The animation
    // components' clips come from the test (Animations).
    public static class TargetScene
    {
        public const int UnderListeners = 1;
        public const int NoMaterials = 2;
        public const int SecondSet = 4;

        static bool s_Second;

        static List<Animation> s_Animations = new List<Animation>();

        static T Add<T>(GameObject go) where T : Component
        {
            return RoundScene.Add<T>(go);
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
            GameObject go = Child(name, parent, Vector3.zero);
            Animation clips = Add<Animation>(go);
            s_Animations.Add(clips);
            return clips;
        }

        static ParticleEmitter Emitter(string name, Transform parent)
        {
            GameObject go = Child(name, parent, Vector3.zero);
            ParticleEmitter emitter = (ParticleEmitter)go.AddComponent("EllipsoidParticleEmitter");
            emitter.emit = false;
            RoundScene.AddPart(name, emitter);
            return emitter;
        }

        static FaceSprite Face(string name, Transform parent)
        {
            FaceSprite face = RoundScene.Sprite(name, parent);
            RoundScene.AddPart(name, face);
            return face;
        }

        // The animation components whose clips the test makes.
        public static Animation[] Animations()
        {
            return s_Animations.ToArray();
        }

        public static string Build(TextAsset font, Material body, Material bossBody, int flags)
        {
            s_Animations.Clear();
            s_Second = (flags & SecondSet) != 0;
            if ((flags & NoMaterials) == 0)
            {
                TestMaterials materials = Add<TestMaterials>(new GameObject("Materials"));
                materials.Give(GameLiterals.TargetBodyMaterialKey, body);
                body.SetColor(GameLiterals.BodyColourProperty, Color.white);
                materials.Give(GameLiterals.BossBodyMaterialKey, bossBody);
                RoundScene.AddPart("materials", materials);
            }
            for (int i = 0; i < 4; ++i)
            {
                GameObject go = new GameObject("splat" + i);
                Add<FaceSprite>(go);
                SplatCore splat = s_Second ? (SplatCore)Add<SplatB>(go) : Add<Splat>(go);
                splat.baseX = 10f * i;
                splat.baseY = 100f;
                RoundScene.AddPart("splat" + i, splat);
            }
            BuildTarget(font, flags);
            BuildBoss(font);
            if (s_Second)
            {
                PlaySceneControllerB c = (PlaySceneControllerB)RoundScene.Part("controller");
                SceneSetupB setup = Add<SceneSetupB>(c.stageListener.gameObject);
                setup.targets = new PopUpTargetB[] { (PopUpTargetB)RoundScene.Part("target") };
                setup.boss = (BossCharacterB)RoundScene.Part("boss");
                RoundScene.AddPart("setup", setup);
            }
            return "built";
        }

        static void BuildTarget(TextAsset font, int flags)
        {
            GameObject go = new GameObject("target");
            Add<AudioSource>(go);
            PopUpTargetCore target = s_Second ? (PopUpTargetCore)Add<PopUpTargetB>(go) : Add<PopUpTarget>(go);
            RoundScene.AddPart("target", target);
            if ((flags & UnderListeners) != 0)
            {
                // The play start reaches what is under the start listener, the
                // round over what is under the second listener.
                PlaySceneCore c = (PlaySceneCore)RoundScene.Part("controller");
                c.secondListener.transform.parent = c.startListener.transform;
                go.transform.parent = c.secondListener.transform;
            }
            Transform t = go.transform;
            target.rightSprite = Face("target right face", t);
            target.leftSprite = Face("target left face", t);
            target.rightAnimation = Animated("target right body", t);
            target.leftAnimation = Animated("target left body", t);
            foreach (string side in new string[] { "right", "left" })
            {
                Animation effect = Animated("target " + side + " effect", t);
                Add<AnimationEventRelay>(effect.gameObject);
                effect.gameObject.active = false;
                if (side == "right")
                    target.rightHitEffect = effect.gameObject;
                else
                    target.leftHitEffect = effect.gameObject;
            }
            target.catchPoint = Child("target catch", t, Vector3.zero).transform;
            target.breakPoint = Child("target break", t, new Vector3(0f, 1f, 0f)).transform;
            target.dustEmitter = Emitter("target dust", t);
            target.splashEmitterA = Emitter("target splashA", t);
            target.splashEmitterB = Emitter("target splashB", t);
            target.hitSound = RoundScene.Clip("hit", 0.25f);
            target.secondHitSound = RoundScene.Clip("second hit", 0.25f);
            target.sidekickSound = RoundScene.Clip("sidekick call", 0.25f);
            target.scoreText = RoundScene.Label("target score", font);
            target.scoreText.transform.parent = t;
            target.scoreText.transform.localPosition = new Vector3(0f, 3f, 0f);
            target.scoreTextObject = target.scoreText.gameObject;
            RoundScene.AddPart("target score", target.scoreText);
            // Two spots on the first level (1 in the first set, 0 in the second).
            target.spotCountPerLevel = s_Second ? new int[] { 2, 4, 4, 4 } : new int[] { 0, 2, 4, 4, 4, 4, 4, 4 };
            target.hiddenPositions = new Vector3[] { new Vector3(-2f, -5f, 0f), new Vector3(2f, -5f, 0f),
                                                     new Vector3(-4f, -5f, 0f), new Vector3(4f, -5f, 0f) };
            target.shownPositions = new Vector3[] { new Vector3(-2f, 0f, 0f), new Vector3(2f, 0f, 0f),
                                                    new Vector3(-4f, 0f, 0f), new Vector3(4f, 0f, 0f) };
            for (int k = 0; k < 9; ++k)
                target.catchOffsets[k] = new Vector3(0f, 0.5f, 0.01f * k);
            for (int i = 0; i < 7; ++i)
                target.kindColours[i] = new Color(i / 10f, 0f, 0f, 1f);
            for (int k = 0; k < 3; ++k)
                target.brokenProps[k] = Prop("prop" + k, 10f * k);
            go.transform.position = target.hiddenPositions[0];

            GameObject sidekickObject = new GameObject("sidekick");
            Add<AudioSource>(sidekickObject);
            if (s_Second)
            {
                TargetSpeechB speech = Add<TargetSpeechB>(sidekickObject);
                speech.sprite = Face("sidekick face", sidekickObject.transform);
                speech.clips = new AudioClip[] { RoundScene.Clip("sidekick line", 5f) };
                speech.owner = (PopUpTargetB)target;
                speech.revealPositions = new Vector3[] { new Vector3(-1f, 0f, 0f), new Vector3(1f, 0f, 0f),
                                                         new Vector3(-3f, 0f, 0f), new Vector3(3f, 0f, 0f) };
                target.sidekick = speech;
                RoundScene.AddPart("sidekick", speech);
                return;
            }
            SidekickCharacter sidekick = Add<SidekickCharacter>(sidekickObject);
            sidekick.sprite = Face("sidekick face", sidekickObject.transform);
            sidekick.voiceLines = new AudioClip[] { RoundScene.Clip("sidekick line", 5f) };
            sidekick.target = (PopUpTarget)target;
            sidekick.leftStopPosition = new Vector3(-1f, 0f, 0f);
            sidekick.rightStopPosition = new Vector3(1f, 0f, 0f);
            sidekick.leftStartPosition = new Vector3(-3f, 0f, 0f);
            sidekick.rightStartPosition = new Vector3(3f, 0f, 0f);
            target.sidekick = sidekick;
            RoundScene.AddPart("sidekick", sidekick);
        }

        // A two-half prop parked away from the targets and the other props,
        // its halves 0.5 apart.
        static GameObject Prop(string name, float x)
        {
            GameObject go = new GameObject(name);
            go.transform.position = new Vector3(x, -20f, 0f);
            BreakingProp prop = Add<BreakingProp>(go);
            prop.forceA = 50f;
            prop.forceB = 50f;
            prop.reassembleDelay = 2f;
            prop.restLocalPosition = new Vector3(x, -20f, 0f);
            prop.halfA = Half(name + " A", go.transform, -0.25f);
            prop.halfB = Half(name + " B", go.transform, 0.25f);
            RoundScene.AddPart(name, prop);
            return go;
        }

        static Rigidbody Half(string name, Transform parent, float x)
        {
            GameObject go = Child(name, parent, new Vector3(x, 0f, 0f));
            Add<BoxCollider>(go);
            Rigidbody body = Add<Rigidbody>(go);
            RoundScene.AddPart(name, body);
            return body;
        }

        static void BuildBoss(TextAsset font)
        {
            GameObject go = new GameObject("boss");
            Add<AudioSource>(go);
            BossCharacterCore boss = s_Second ? (BossCharacterCore)Add<BossCharacterB>(go) : Add<BossCharacter>(go);
            RoundScene.AddPart("boss", boss);
            Transform t = go.transform;
            boss.body = Animated("boss body", t);
            GameObject zone = Child("boss zone", t, Vector3.zero);
            Add<BoxCollider>(zone).isTrigger = true;
            Add<TriggerForwarder>(zone);
            boss.hitZone = zone;
            boss.marker = Child("boss marker", t, Vector3.zero);
            boss.hitWindowMarker = Child("boss window", t, Vector3.zero);
            boss.hitWindowMarker.active = false;
            boss.faceSprite = Face("boss face", t);
            boss.enterFaceAnimations = new string[8];
            boss.talkFaceAnimations = new string[8];
            for (int level = 0; level < 8; ++level)
            {
                boss.enterFaceAnimations[level] = "enter" + level;
                boss.talkFaceAnimations[level] = "talk" + level;
            }
            boss.voiceSet1 = new string[] { "Voices/set1" };
            boss.voiceSet2 = new string[] { "Voices/set2" };
            boss.voiceSet3 = new string[] { "Voices/set3" };
            boss.voiceSet4 = new string[] { "Voices/set4" };
            boss.voiceSet5 = new string[] { "Voices/set5" };
            boss.voiceSet6 = new string[] { "Voices/set6" };
            // Pose 0 at the height that puts the marker high, pose 1 above it.
            boss.poseAPositions = new Vector2[] { new Vector2(-3f, 12f) };
            boss.poseBPositions = new Vector2[] { new Vector2(3f, 12.5f) };
            for (int i = 0; i < 7; ++i)
                boss.tagColours[i] = new Color(0f, i / 10f, 0f, 1f);
            boss.hitEmitterA = Emitter("boss emitterA", t);
            boss.hitEmitterB = Emitter("boss emitterB", t);
            boss.hitListener = RoundScene.Recorder("bossListener");
            RoundScene.Add<TargetRecorder>(boss.hitListener);
            boss.scoreText = RoundScene.Label("boss score", font);
            boss.scoreText.transform.parent = t;
            boss.scoreTextObject = boss.scoreText.gameObject;
            RoundScene.AddPart("boss score", boss.scoreText);
            if (!s_Second)
                return;
            // Visits every 12 real seconds, without end.
            BossCharacterB second = (BossCharacterB)boss;
            second.visitTimer = Add<BriskTimer>(Child("boss timer", t, Vector3.zero));
            second.visitTimer.SetupTimer(12000f, 0, false);
            second.defeatScoreTextA = RoundScene.Label("boss defeat A", font);
            second.defeatScoreTextA.transform.parent = t;
            second.defeatScoreObjectA = second.defeatScoreTextA.gameObject;
            RoundScene.AddPart("boss defeat A", second.defeatScoreTextA);
            second.defeatScoreTextB = RoundScene.Label("boss defeat B", font);
            second.defeatScoreTextB.transform.parent = t;
            second.defeatScoreObjectB = second.defeatScoreTextB.gameObject;
            RoundScene.AddPart("boss defeat B", second.defeatScoreTextB);
        }

        // The two face talkers: the front end's, with a line per service
        // family, and an idle voice, their faces recording.
        public static void MakeTalkers()
        {
            GameObject talkerObject = new GameObject("talker");
            Add<AudioSource>(talkerObject);
            MenuTalker talker = Add<MenuTalker>(talkerObject);
            talker.face = Face("talker face", talkerObject.transform);
            talker.linePaths = new string[] { "Voices/Family0", "Voices/Family1", "Voices/Family2", "Voices/Family3" };
            RoundScene.AddPart("talker", talker);
            GameObject idlerObject = new GameObject("idler");
            Add<AudioSource>(idlerObject);
            IdleVoice idler = Add<IdleVoice>(idlerObject);
            idler.face = Face("idler face", idlerObject.transform);
            idler.linePaths = new string[] { "Voices/Idle", "Voices/Unused" };
            RoundScene.AddPart("idler", idler);
        }

        public static void SetSidekickLines(string names)
        {
            SidekickCharacter sidekick = (SidekickCharacter)RoundScene.Part("sidekick");
            if (names.Length == 0)
            {
                sidekick.voiceLines = new AudioClip[0];
                return;
            }
            string[] each = names.Split(',');
            sidekick.voiceLines = new AudioClip[each.Length];
            for (int i = 0; i < each.Length; ++i)
                sidekick.voiceLines[i] = each[i] == "null" ? null : RoundScene.Clip(each[i], 5f);
        }

        public static void SetFamily(int family)
        {
            SocialHelper.Instance.deviceFamily = family;
        }

        // A frame-rate display, with its screen text or without.
        public static void MakeFrameRate(bool withText)
        {
            GameObject go = new GameObject("fps");
            if (withText)
                Add<GUIText>(go);
            RoundScene.AddPart("fps", Add<FrameRateDisplay>(go));
        }

        public static bool FrameRateEnabled()
        {
            return ((FrameRateDisplay)RoundScene.Part("fps")).enabled;
        }

        public static GUIText FrameRateText()
        {
            return (GUIText)((Component)RoundScene.Part("fps")).GetComponent(typeof(GUIText));
        }

        // The halves of a prop set 0.5 on either side of where a break at
        // x = 0 explodes, small enough to be apart, their homes taken again;
        // away from the other props, which would get in their way.
        public static void Spread(string prop)
        {
            BreakingProp p = (BreakingProp)RoundScene.Part(prop);
            p.transform.position = new Vector3(0f, -40f, 0f);
            foreach (Rigidbody half in new Rigidbody[] { p.halfA, p.halfB })
                ((BoxCollider)half.GetComponent(typeof(BoxCollider))).size = new Vector3(0.1f, 0.1f, 0.1f);
            p.halfA.transform.localPosition = new Vector3(-1f, 0f, 0f);
            p.halfB.transform.localPosition = Vector3.zero;
            p.Start();
        }

        static Component PartOf(string name)
        {
            return (Component)RoundScene.Part(name);
        }

        // A projectile of the round's pools (or a plain object) enters the
        // part's trigger, in flight.
        public static void Enter(string part, string visitor)
        {
            Collider collider = Visitor(visitor);
            PartOf(part).SendMessage("OnTriggerEnter", collider);
        }

        static Collider Visitor(string visitor)
        {
            object known;
            GameObject go;
            try
            {
                known = RoundScene.Part(visitor);
                go = ((Component)known).gameObject;
            }
            catch (ArgumentException)
            {
                go = GameObject.Find(visitor);
                if (!go)
                {
                    go = new GameObject(visitor);
                    Add<BoxCollider>(go);
                    RoundScene.AddPart(visitor, go.transform);
                }
            }
            go.active = true;
            return (Collider)go.GetComponent(typeof(Collider));
        }

        public static void Place(string part, float x, float y, float z)
        {
            PartOf(part).transform.position = new Vector3(x, y, z);
        }

        // The part under a new parent at a world position, where it is.
        public static void ParentAt(string part, float x, float y, float z)
        {
            GameObject parent = new GameObject("offset parent");
            parent.transform.position = new Vector3(x, y, z);
            PartOf(part).transform.parent = parent.transform;
        }

        public static string Position(string part)
        {
            return RoundScene.Text(PartOf(part).transform.position);
        }

        public static string LocalPosition(string part)
        {
            return RoundScene.Text(PartOf(part).transform.localPosition);
        }

        public static string Euler(string part)
        {
            return RoundScene.Text(PartOf(part).transform.eulerAngles);
        }

        public static Animation AnimationOf(string part)
        {
            return (Animation)PartOf(part).GetComponent(typeof(Animation));
        }

        // The projectile's stick messages, traced with the pose they point at.
        public static void Witness(string projectile)
        {
            Add<StickWitness>(PartOf(projectile).gameObject);
        }

        // The emitter parts named, for the test to read.
        public static ParticleEmitter[] Emitters(string parts)
        {
            List<ParticleEmitter> found = new List<ParticleEmitter>();
            foreach (string part in parts.Split(','))
                found.Add((ParticleEmitter)RoundScene.Part(part));
            return found.ToArray();
        }

        public static string Colour(string which)
        {
            Material material = which == "boss" ? ((BossCharacterCore)RoundScene.Part("boss")).bodyMaterial
                                                : ((PopUpTargetCore)RoundScene.Part("target")).bodyMaterial;
            return material ? RoundScene.Text(material.GetColor(GameLiterals.BodyColourProperty)) : "none";
        }

        // The splats shown: "index:scale@(x,y)" each, or "-" for a hidden one.
        public static string Splats()
        {
            List<string> shown = new List<string>();
            for (int i = 0; i < 4; ++i)
            {
                SplatCore splat = (SplatCore)RoundScene.Part("splat" + i);
                Transform t = splat.transform;
                shown.Add(splat.gameObject.active ? RoundScene.F(t.localScale.x) + "@" + RoundScene.Text(t.localPosition)
                                                  : "-");
            }
            return string.Join(" ", shown.ToArray());
        }

        // Whether each rigid body part named is kinematic.
        public static string Kinematic(string parts)
        {
            List<string> words = new List<string>();
            foreach (string part in parts.Split(','))
                words.Add(((Rigidbody)RoundScene.Part(part)).isKinematic.ToString());
            return string.Join(" ", words.ToArray());
        }

        // How often the splats were shown, together.
        public static int ShownSplats()
        {
            int shown = 0;
            for (int i = 0; i < 4; ++i)
                shown += ((SplatCore)RoundScene.Part("splat" + i)).showing;
            return shown;
        }

        public static string TagOf(int kind)
        {
            return GameLiterals.ProjectileTags[kind];
        }

        // The catch point turned about z in world space.
        public static void TurnCatchPoint(float degrees)
        {
            ((PopUpTargetCore)RoundScene.Part("target")).catchPoint.eulerAngles = new Vector3(0f, 0f, degrees);
        }

        public static void SetKind(string projectile, int kind)
        {
            ((ProjectileCore)RoundScene.Part(projectile)).kind = kind;
        }

        public static void SetTag(string projectile, string tag)
        {
            PartOf(projectile).gameObject.tag = tag;
        }

        // A splat shown for a projectile of the kind, its pop ended at once:
        // the picture it played, its scale, its offset from its place and
        // its slide's draws.
        public static string ShowSplat(int splat, int kind)
        {
            SplatCore s = (SplatCore)RoundScene.Part("splat" + splat);
            ProjectileCore p = (ProjectileCore)RoundScene.Part("p0");
            int kept = p.kind;
            p.kind = kind;
            ((FaceSprite)s.sprite).Drain();
            s.Show(p);
            p.kind = kept;
            LumoAnimationManager.Instance.End(s.gameObject);
            Vector3 at = s.transform.localPosition;
            return ((FaceSprite)s.sprite).Drain() + "|" + RoundScene.F(s.transform.localScale.x) + " " +
                   RoundScene.F(at.x - s.baseX) + " " + RoundScene.F(at.y - s.baseY) + " " + s.slideDistance + " " +
                   RoundScene.F(s.slideDelay) + " " + s.slideCurve;
        }

        // The splat's scale, height and alpha, and whether it is shown.
        public static string SplatState(int splat)
        {
            SplatCore s = (SplatCore)RoundScene.Part("splat" + splat);
            return RoundScene.F(s.transform.localScale.x) + " " + RoundScene.F(s.transform.localPosition.y) + " " +
                   RoundScene.F(s.sprite.color.a) + " " + (s.gameObject.active ? "shown" : "hidden");
        }

        public static int RunningAnimations()
        {
            return LumoAnimationManager.RunningCount;
        }

        // The boss's hit zone and markers: local positions, the window marker's state.
        public static string BossPose()
        {
            BossCharacterCore boss = (BossCharacterCore)RoundScene.Part("boss");
            return RoundScene.Text(boss.hitZone.transform.localPosition) + " " +
                   RoundScene.Text(boss.marker.transform.localPosition) + " " +
                   (boss.hitWindowMarker.active ? "window shown" : "window hidden");
        }

        public static string Lanes()
        {
            PlaySceneCore c = (PlaySceneCore)RoundScene.Part("controller");
            return (c.lane1Open ? "1" : "-") + (c.lane2OpenB ? "2b" : "-");
        }

        public static string BossInstance()
        {
            object instance = s_Second ? (object)BossCharacterB.Instance : BossCharacter.Instance;
            return (ReferenceEquals(instance, RoundScene.Part("boss")) ? "boss" : "other") + " " +
                   (ReferenceEquals((s_Second ? PlaySet.B : PlaySet.A).boss, RoundScene.Part("boss")) ? "set" : "not set");
        }

        // The part's source plays a long clip of its own.
        public static void PlayOn(string part)
        {
            AudioSource source = PartOf(part).audio;
            source.clip = RoundScene.Clip(part + " own", 5f);
            source.Play();
        }

        public static void SidekickCalls()
        {
            if (s_Second)
                PopUpTargetB.SidekickCalled += delegate { Trace.Add("SidekickCalled"); };
            else
                PopUpTarget.SidekickCalled += delegate { Trace.Add("SidekickCalled"); };
        }

        public static void EmptySidekickLines()
        {
            if (s_Second)
                ((TargetSpeechB)RoundScene.Part("sidekick")).clips = new AudioClip[0];
            else
                ((SidekickCharacter)RoundScene.Part("sidekick")).voiceLines = new AudioClip[0];
        }

        public static string Materials()
        {
            return Prop_MaterialManager.Instance == (Prop_MaterialManager)RoundScene.Part("materials") ? "scene's"
                                                                                                       : "other";
        }
    }
}
