using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // The third kind's scene with its real parts (flag Full): the hand, three
    // thrown objects of kinds 0, 1 and 2 ("p1" to "p3" once the queue has
    // named them), the results screen and an announcer with every line; and
    // the probes of the flights, the hits and the results.
    public static partial class StageScene
    {
        static void BuildFullParts(TextAsset font, Material fontMaterial)
        {
            PlaySceneControllerC c = (PlaySceneControllerC)Part("controller");

            GameObject presenterObject = new GameObject("Presenter");
            ObjectPresenter presenter = Add<ObjectPresenter>(presenterObject);
            presenter.restPosition = new Vector3(0f, -5f, 0f);
            presenter.presentPosition = new Vector3(0f, -3f, 0f);
            presenter.presentTime = 0.5f;
            for (int k = 0; k < 9; ++k)
                presenter.holdOffsets[k] = new Vector3(0f, 0.1f * k, 0f);
            s_Parts["presenter"] = presenter;
            c.queueListener = presenterObject;

            GameObject home = c.throwableSets[1];
            for (int i = home.transform.childCount - 1; i >= 0; --i)
                OrvexEngine.Object.DestroyImmediate(home.transform.GetChild(i).gameObject);
            for (int i = 0; i < 3; ++i)
            {
                GameObject go = new GameObject("p");
                go.transform.parent = home.transform;
                go.transform.position = new Vector3(i, 0f, 10f);
                go.tag = GameLiterals.ProjectileTags[i];
                Add<BoxCollider>(go);
                Add<Rigidbody>(go).isKinematic = true;
                Add<AudioSource>(go);
                SimpleProjectile p = Add<SimpleProjectile>(go);
                FaceSprite face = Add<FaceSprite>(new GameObject("p" + (i + 1) + " face"));
                face.transform.parent = go.transform;
                s_Parts["p" + (i + 1) + "face"] = face;
                p.face = face;
                p.forceScaleX = 10f;
                p.forceScaleY = 20f;
                p.forceScaleZ = 30f;
                p.spinScale = 4f;
                p.throwSound = RoundScene.Clip("throw", 0.2f);
                p.randomLineNames = new string[] { "Voices/NoSuchLine" };
                go.active = false;
                s_Parts["p" + (i + 1)] = p;
            }

            GameObject resultsObject = new GameObject("Results");
            ResultsScreen results = Add<ResultsScreen>(resultsObject);
            results.ResetScoring();
            results.scoreText = Label("Score", font, fontMaterial);
            results.bestScoreText = Label("Best", font, fontMaterial);
            results.hitsText = Label("Hits", font, fontMaterial);
            results.missesText = Label("Misses", font, fontMaterial);
            results.shotsText = Label("Shots", font, fontMaterial);
            results.hitRatioText = Label("HitRatio", font, fontMaterial);
            results.accuracyText = Label("Accuracy", font, fontMaterial);
            results.stageHitTexts = new SpriteText[] { Label("StageHits1", font, fontMaterial),
                                                       Label("StageHits2", font, fontMaterial) };
            results.stageMissTexts = new SpriteText[] { Label("StageMisses1", font, fontMaterial),
                                                        Label("StageMisses2", font, fontMaterial) };
            results.statusText = Label("Status", font, fontMaterial);
            results.shareButtons = new GameObject("ShareButtons");
            results.leaderboardButton = new GameObject("LeaderboardButton");
            for (int i = 0; i < 5; ++i)
                results.extraObjects[i] = new GameObject("resultsExtra" + i);
            s_Parts["results"] = results;
            c.resultsTarget = resultsObject;

            object voicePart;
            if (s_Parts.TryGetValue("announcer", out voicePart))
            {
                Announcer voice = (Announcer)voicePart;
                voice.face = Sprite("announcerFace");
                voice.results = results;
                // Lines the tests find playing are long; the tests end them.
                for (int k = 0; k < 9; ++k)
                    voice.kindLines[k] = RoundScene.Clip("kind" + k, 5f);
                voice.comments = new AudioClip[] { RoundScene.Clip("comment0", 5f), RoundScene.Clip("comment1", 5f) };
                voice.verdictLines = new AudioClip[] { RoundScene.Clip("poor", 5f), RoundScene.Clip("middle", 5f),
                                                       RoundScene.Clip("good", 5f) };
                voice.newBestLine = RoundScene.Clip("newBest", 5f);
            }
        }

        static Vector3 V(string text)
        {
            string[] xyz = text.Split(',');
            return new Vector3(float.Parse(xyz[0], CultureInfo.InvariantCulture),
                               float.Parse(xyz[1], CultureInfo.InvariantCulture),
                               float.Parse(xyz[2], CultureInfo.InvariantCulture));
        }

        // A named path of points "x,y,z;x,y,z;...", registered as the scene's are.
        public static void AddPath(string name, string points)
        {
            GameObject go = new GameObject("path " + name);
            go.active = false;
            TweenPath path = Add<TweenPath>(go);
            path.pathName = name;
            path.nodes = new List<Vector3>();
            foreach (string point in points.Split(';'))
                path.nodes.Add(V(point));
            go.active = true;
        }

        // The path name of each code 0 to 7 for the variant, space-separated.
        public static string PathNames(int variant)
        {
            List<string> names = new List<string>();
            for (int code = 0; code <= 7; ++code)
                names.Add(FlyingTarget.PathName(code, variant));
            return string.Join(" ", names.ToArray());
        }

        static GameObject TargetObject(int stageNumber, int index)
        {
            BalloonPopConfig loader = (BalloonPopConfig)Part("loader");
            return loader.stageObjects[stageNumber - 1].objects[index];
        }

        static FlyingTarget TargetOf(int stageNumber, int index)
        {
            return TargetObject(stageNumber, index).GetComponent<FlyingTarget>();
        }

        // A target's world position, active flag and tween count.
        public static string Target(int stageNumber, int index)
        {
            GameObject go = TargetObject(stageNumber, index);
            return RoundScene.Text(go.transform.position) + " " + (go.active ? "on" : "off") + " " + Tween.Count(go);
        }

        public static string Shadow(int stageNumber, int index)
        {
            Transform shadow = TargetOf(stageNumber, index).shadow.transform;
            return RoundScene.Text(shadow.position) + " " + RoundScene.F(shadow.localScale.x);
        }

        // The target tagged as a projectile kind.
        public static void Tag(int stageNumber, int index, int kind)
        {
            TargetObject(stageNumber, index).tag = GameLiterals.ProjectileTags[kind];
        }

        public static void DestroyShadow()
        {
            OrvexEngine.Object.Destroy(TargetOf(1, 0).shadow);
        }

        // The shadow of a target placed at a height, as the flight's update
        // puts it: its scale and world position.
        public static string ShadowAt(float height)
        {
            FlyingTarget target = TargetOf(1, 0);
            target.transform.position = new Vector3(3f, height, 7f);
            Hashtable steps = new Hashtable();
            steps[GameLiterals.TweenParamsKeyShadow] = target.shadow;
            steps[GameLiterals.TweenParamsKeyObject] = target.gameObject;
            target.SendMessage(GameLiterals.FlightUpdateMethod, steps);
            Transform shadow = target.shadow.transform;
            return RoundScene.F(shadow.localScale.x) + " " + RoundScene.Text(shadow.position);
        }

        // The target's hit zone reports a hit, as the physics step would when
        // a thrown object enters it.
        public static void Hit(int stageNumber, int index)
        {
            HitReporterC zone = TargetObject(stageNumber, index).GetComponentInChildren<HitReporterC>();
            TargetOf(stageNumber, index).OnHit(zone);
        }

        // A part's collider enters the target's hit zone, as in a physics step.
        public static void Enter(int stageNumber, int index, string part)
        {
            HitReporterC zone = TargetObject(stageNumber, index).GetComponentInChildren<HitReporterC>();
            zone.SendMessage("OnTriggerEnter", ((Component)Part(part)).collider);
        }

        // The target under a parent standing elsewhere, turned, at a local pose.
        public static void Reparent(int stageNumber, int index)
        {
            GameObject parent = new GameObject("StageRoot");
            parent.transform.position = new Vector3(10f, 0f, 0f);
            Transform t = TargetObject(stageNumber, index).transform;
            t.parent = parent.transform;
            t.localPosition = new Vector3(1f, 2f, 3f);
            t.localRotation = Quaternion.Euler(0f, 0f, 90f);
        }

        // The pop effects made so far: each clone's world position and z angle.
        public static string Pops()
        {
            List<string> pops = new List<string>();
            foreach (GameObject go in (GameObject[])OrvexEngine.Object.FindObjectsOfType(typeof(GameObject)))
            {
                if (go.name == "Pop(Clone)")
                    pops.Add(RoundScene.Text(go.transform.position) + "@" + RoundScene.F(go.transform.eulerAngles.z));
            }
            return string.Join(" ", pops.ToArray());
        }

        // The third kind's boss on an object holding its animation, with a
        // source and a score text, kept as "boss"; it starts next frame.
        public static string MakeBoss(GameObject go)
        {
            Add<AudioSource>(go);
            BossCharacterC boss = Add<BossCharacterC>(go);
            boss.body = go.animation;
            GameObject label = new GameObject("BossScore");
            boss.scoreText = Add<SpriteText>(label);
            s_Parts["boss"] = boss;
            return boss.bodyMaterial ? boss.bodyMaterial.name : "none";
        }

        // A part of the tests' own making, kept under a name.
        public static void Keep(string name, Component part)
        {
            s_Parts[name] = part;
        }

        // The hand takes an object of each projectile tag, then an untagged
        // one, while at rest: per object "kind:local position", then the
        // kind it ends on.
        public static string PresentTags()
        {
            ObjectPresenter presenter = (ObjectPresenter)Part("presenter");
            List<string> held = new List<string>();
            List<string> tags = new List<string>(GameLiterals.ProjectileTags);
            tags.Add("Untagged");
            foreach (string tag in tags)
            {
                Tween.Stop(presenter.gameObject);
                presenter.transform.position = presenter.restPosition;
                GameObject go = new GameObject("tagged");
                go.tag = tag;
                go.transform.position = new Vector3(5f, 5f, 5f);
                presenter.OnCurrentObject(go);
                held.Add(presenter.kindIndex + ":" + RoundScene.Text(go.transform.localPosition));
                OrvexEngine.Object.DestroyImmediate(go);
            }
            Tween.Stop(presenter.gameObject);
            return string.Join(" ", held.ToArray());
        }

        // The controller's current target, by name.
        public static string Current()
        {
            FlyingTarget current = ((PlaySceneControllerC)Part("controller")).currentTarget;
            return current ? current.name : "none";
        }

        // The thrown object's pose, "position under parent".
        public static string Pose(string part)
        {
            Transform t = ((Component)Part(part)).transform;
            return RoundScene.Text(t.position) + " under " + (t.parent ? t.parent.name : "none");
        }

        public static void StopAudio(string part)
        {
            ((Component)Part(part)).audio.Stop();
        }

        // The announcer's clip, flags and face, and its speaker's name.
        public static string Voice()
        {
            Announcer voice = (Announcer)Part("announcer");
            List<string> said = new List<string>();
            for (int k = 0; k < voice.kindSaid.Length; ++k)
            {
                if (voice.kindSaid[k])
                    said.Add(k.ToString());
            }
            return RoundScene.Text(voice.currentClip) + " " + (voice.speaking ? "speaking" : "silent") + " said[" +
                   string.Join(",", said.ToArray()) + "] " + (voice.speakerPending ? "pending " : "") +
                   ((FaceSprite)voice.face).Drain();
        }

        public static string Verdict(float ratio)
        {
            return Announcer.VerdictOf(ratio).ToString();
        }

        // The results screen's texts: score, best, hits, misses, shots, hit
        // ratio, accuracy, then each stage's hits/misses.
        public static string ResultTexts()
        {
            ResultsScreen r = (ResultsScreen)Part("results");
            List<string> texts = new List<string> { r.scoreText.Text, r.bestScoreText.Text, r.hitsText.Text,
                                                    r.missesText.Text, r.shotsText.Text, r.hitRatioText.Text,
                                                    r.accuracyText.Text };
            for (int i = 0; i < r.stageHitTexts.Length; ++i)
                texts.Add(r.stageHitTexts[i].Text + "/" + r.stageMissTexts[i].Text);
            return string.Join("|", texts.ToArray());
        }

        // The round's counters as the results screen reads them.
        public static void SetRound(int targets, int hits, float shots)
        {
            PlaySceneControllerC c = (PlaySceneControllerC)Part("controller");
            c.targetTotal = targets;
            c.hits = hits;
            c.misses = targets - hits;
            c.shots = shots;
        }

        public static string Best()
        {
            string key = GameLiterals.ThirdSetBestScorePreference;
            return PlayerPrefs.HasKey(key) ? PlayerPrefs.GetInt(key).ToString() : "none";
        }

        public static void SetBest(int best)
        {
            if (best < 0)
                PlayerPrefs.DeleteKey(GameLiterals.ThirdSetBestScorePreference);
            else
                PlayerPrefs.SetInt(GameLiterals.ThirdSetBestScorePreference, best);
        }

        // The service managers of the bindings, answering as the native side would.
        public static void Answer(string manager, string method, string argument)
        {
            GameObject go = GameObject.Find(manager);
            if (!go)
            {
                go = new GameObject(manager);
                go.AddComponent(manager);
            }
            go.SendMessage(method, argument);
        }
    }
}
