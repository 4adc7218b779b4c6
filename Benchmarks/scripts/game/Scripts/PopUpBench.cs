using System;
using OrvexEngine;

namespace GameBenchmarks
{
    // A face that takes its animations without frames to show.
    public class BenchFace : AtlasSprite
    {
        public override void Awake()
        {
            animationDefinitions = new AnimationDefinition[0];
            staticFrameRecord = new SpriteFrameRecord();
            base.Awake();
        }

        public override void PlayAnim(int index) { }
        public override void PlayAnim(string animName) { }
    }

    // The two sets' targets as the game's, started without the hit clips'
    // speeds (they play only in the first reaction, which the bench leaves
    // out: the sidekick's reaction carries the splats).
    public class BenchTargetA : PopUpTarget
    {
        public new void Start()
        {
            PopUpBench.Ready(this, typeof(Splat));
        }
    }

    public class BenchTargetB : PopUpTargetB
    {
        public new void Start()
        {
            PopUpBench.Ready(this, typeof(SplatB));
        }
    }

    // Twenty pop-up targets of each set with their sidekicks, projectiles and
    // six splats each set: a cycle raises every target of one set, hits each
    // with its projectile in the sidekick's reaction (voice off, effects on),
    // scores it, splats, and sinks it again.
    public static class PopUpBench
    {
        public const int Targets = 20;
        public const int Splats = 6;

        static GameObject[] s_Roots = new GameObject[2];
        static PopUpTargetCore[][] s_Targets = new PopUpTargetCore[2][];
        static Collider[][] s_Thrown = new Collider[2][];
        static PlaySceneCore[] s_Controllers = new PlaySceneCore[2];
        static TextAsset s_Font;

        public static void Ready(PopUpTargetCore target, Type splatType)
        {
            OrvexEngine.Object[] found = OrvexEngine.Object.FindObjectsOfType(splatType);
            SplatCore[] splats = new SplatCore[found.Length];
            for (int i = 0; i < found.Length; ++i)
                splats[i] = (SplatCore)found[i];
            target.splats = splats;
            target.scoreText.Text = "";
            target.state = PopUpTargetCore.Hidden;
        }

        static ParticleEmitter Emitter(string name, Transform parent)
        {
            GameObject go = BenchScene.Child(name, parent);
            ParticleEmitter emitter = (ParticleEmitter)go.AddComponent("EllipsoidParticleEmitter");
            emitter.emit = false;
            return emitter;
        }

        // Both sets' scenes; true when made.
        public static bool Make(TextAsset font)
        {
            s_Font = font;
            for (int set = 0; set < 2; ++set)
                MakeSet(set, font);
            return true;
        }

        static void MakeSet(int set, TextAsset font)
        {
            bool second = set == 1;
            GameObject root = new GameObject(second ? "Second" : "First");
            s_Roots[set] = root;
            GameObject controllerObject = BenchScene.Child("Controller", root.transform);
            PlaySceneCore controller;
            if (second)
            {
                BenchControllerB b = (BenchControllerB)controllerObject.AddComponent(typeof(BenchControllerB));
                b.bonusBlock = int.MaxValue;
                controller = b;
            }
            else
            {
                BenchController a = (BenchController)controllerObject.AddComponent(typeof(BenchController));
                a.levelThresholds = new float[] { 1e9f, 1e9f };
                a.midBarSent = true;
                a.halfBarShown = true;
                a.barFull = true;
                a.level = 1;
                controller = a;
            }
            controller.scoreText = BenchScene.Label("Score", root.transform, font);
            controller.oneShotSent = true;
            controller.effectsOn = true;
            s_Controllers[set] = controller;

            for (int i = 0; i < Splats; ++i)
            {
                GameObject go = BenchScene.Child("Splat" + i, root.transform);
                go.AddComponent(typeof(BenchFace));
                SplatCore splat = (SplatCore)go.AddComponent(second ? typeof(SplatB) : typeof(Splat));
                splat.baseX = 10f * i;
                splat.baseY = 100f;
            }

            s_Targets[set] = new PopUpTargetCore[Targets];
            s_Thrown[set] = new Collider[Targets];
            for (int i = 0; i < Targets; ++i)
            {
                GameObject go = BenchScene.Child("Target" + i, root.transform);
                go.AddComponent(typeof(AudioSource));
                PopUpTargetCore target = (PopUpTargetCore)go.AddComponent(second ? typeof(BenchTargetB)
                                                                                  : typeof(BenchTargetA));
                Transform t = go.transform;
                target.rightSprite = BenchScene.Add<BenchFace>("Right face", t);
                target.leftSprite = BenchScene.Add<BenchFace>("Left face", t);
                target.catchPoint = BenchScene.Child("Catch", t).transform;
                target.breakPoint = BenchScene.Child("Break", t).transform;
                target.dustEmitter = Emitter("Dust", t);
                target.splashEmitterA = Emitter("SplashA", t);
                target.splashEmitterB = Emitter("SplashB", t);
                target.scoreText = BenchScene.Label("Target score", t, font);
                target.scoreTextObject = target.scoreText.gameObject;
                target.spotCountPerLevel = new int[] { 2, 2 };
                float x = 2f * i - Targets;
                target.hiddenPositions = new Vector3[] { new Vector3(x, -5f, 0f) };
                target.shownPositions = new Vector3[] { new Vector3(x, 0f, 0f) };
                go.transform.position = target.hiddenPositions[0];
                target.stopped = true;

                GameObject sidekickObject = BenchScene.Child("Sidekick", t);
                sidekickObject.AddComponent(typeof(AudioSource));
                BenchFace face = BenchScene.Add<BenchFace>("Sidekick face", sidekickObject.transform);
                Vector3[] slide = { new Vector3(-1f, 0f, 0f), new Vector3(1f, 0f, 0f), new Vector3(-3f, 0f, 0f),
                                    new Vector3(3f, 0f, 0f) };
                if (second)
                {
                    TargetSpeechB speech = (TargetSpeechB)sidekickObject.AddComponent(typeof(TargetSpeechB));
                    speech.sprite = face;
                    speech.owner = (PopUpTargetB)target;
                    speech.revealPositions = slide;
                    target.sidekick = speech;
                }
                else
                {
                    SidekickCharacter sidekick = (SidekickCharacter)sidekickObject.AddComponent(typeof(SidekickCharacter));
                    sidekick.sprite = face;
                    sidekick.target = (PopUpTarget)target;
                    sidekick.leftStopPosition = slide[0];
                    sidekick.rightStopPosition = slide[1];
                    sidekick.leftStartPosition = slide[2];
                    sidekick.rightStartPosition = slide[3];
                    target.sidekick = sidekick;
                }
                s_Targets[set][i] = target;

                GameObject thrown = BenchScene.Child("Thrown" + i, root.transform);
                thrown.active = false;
                thrown.AddComponent(typeof(BoxCollider));
                ((Rigidbody)thrown.AddComponent(typeof(Rigidbody))).isKinematic = true;
                thrown.AddComponent(typeof(AudioSource));
                ProjectileCore p = (ProjectileCore)thrown.AddComponent(second ? typeof(ProjectileB) : typeof(Projectile));
                p.face = BenchScene.Add<BenchFace>("Thrown face", thrown.transform);
                p.points = new int[] { 100, 100 };
                thrown.active = true;
                s_Thrown[set][i] = (Collider)thrown.GetComponent(typeof(Collider));
            }
        }

        // One set's scene runs, its controller the set's, the other is
        // switched off with its objects, as are other benchmarks' scenes (not
        // the kits' managers), so that a frame measures the targets only.
        // Both are made again when another benchmark's level load took them.
        public static bool Run(bool second)
        {
            if (!BenchScene.Alive(s_Roots[0], s_Roots[1], s_Controllers[0], s_Controllers[1]))
                Make(s_Font);
            BenchScene.SwitchOffOthers(true, s_Roots);
            BenchScene.RunSide(s_Roots[0], s_Roots[1], !second);
            BenchScene.TakeSet(s_Controllers[second ? 1 : 0]);
            return true;
        }

        // Every target of the set rises from its spot in the sidekick's reaction.
        public static void Raise(bool second)
        {
            foreach (PopUpTargetCore target in s_Targets[second ? 1 : 0])
            {
                target.reaction = PopUpTargetCore.CallsSidekick;
                target.AppearAt(0);
            }
        }

        // Every standing target of the set is hit by its projectile; the hits.
        public static int Hit(bool second)
        {
            int set = second ? 1 : 0;
            int hits = 0;
            for (int i = 0; i < Targets; ++i)
            {
                PopUpTargetCore target = s_Targets[set][i];
                if (target.state != PopUpTargetCore.Exposed)
                    continue;
                s_Thrown[set][i].gameObject.active = true;
                target.OnTriggerEnter(s_Thrown[set][i]);
                hits += 1;
            }
            return hits;
        }

        // "score s, n hidden" for the set: its score, and how many of its
        // targets are back in hiding at their spot.
        public static string Report(bool second)
        {
            int set = second ? 1 : 0;
            int hidden = 0;
            foreach (PopUpTargetCore target in s_Targets[set])
            {
                if (target.state == PopUpTargetCore.Hidden &&
                    (target.transform.position - target.hiddenPositions[0]).sqrMagnitude < 1e-6f)
                    hidden += 1;
            }
            return "score " + s_Controllers[set].score + ", " + hidden + " hidden";
        }

        public static long Memory(int unused)
        {
            return GC.GetTotalMemory(false);
        }
    }
}
