using System.Collections.Generic;
using System.IO;
using System.Xml;
using OrvexEngine;

namespace GameBenchmarks
{
    // A stage load of the third kind: the game's loader from its Start's
    // work to its stage-built event, against a hand-written XmlReader parse
    // of the same files making the same instantiations and configurations.
    public static class StageBench
    {
        static TextAsset s_Config;
        static GameObject[] s_Prefabs;
        static BalloonPopConfig s_Loader;
        static List<GameObject> s_Made = new List<GameObject>();
        static int s_Built;

        static readonly XmlReaderSettings s_Settings = NewSettings();

        static XmlReaderSettings NewSettings()
        {
            XmlReaderSettings settings = new XmlReaderSettings();
            settings.DtdProcessing = DtdProcessing.Prohibit;
            settings.XmlResolver = null;
            settings.IgnoreComments = true;
            settings.IgnoreWhitespace = true;
            return settings;
        }

        // The eight kind prefabs (none for kind 6): targets with a countdown, far below the scene.
        public static void Prepare(TextAsset config)
        {
            s_Config = config;
            s_Prefabs = new GameObject[9];
            for (int kind = 0; kind < 9; ++kind)
            {
                if (kind == 6)
                    continue;
                GameObject go = new GameObject("prefab" + kind);
                go.transform.position = new Vector3(kind, -1000f, 0f);
                BriskTimer timer = (BriskTimer)go.AddComponent(typeof(BriskTimer));
                FlyingTarget target = (FlyingTarget)go.AddComponent(typeof(FlyingTarget));
                target.timer = timer;
                s_Prefabs[kind] = go;
            }
        }

        // The prefabs switched on again (other benchmarks' scenes switch off
        // every scene but their own, and a switched-off prefab makes
        // switched-off targets), or made again when another benchmark's
        // level load took them.
        public static void Keep()
        {
            for (int kind = 0; kind < 9; ++kind)
            {
                if (kind != 6 && !s_Prefabs[kind])
                {
                    Prepare(s_Config);
                    break;
                }
            }
            for (int kind = 0; kind < 9; ++kind)
            {
                if (kind != 6)
                    s_Prefabs[kind].SetActiveRecursively(true);
            }
        }

        // The loader as the scene holds it, before its Start.
        public static void MakeLoader()
        {
            GameObject go = new GameObject("Loader");
            s_Loader = (BalloonPopConfig)go.AddComponent(typeof(BalloonPopConfig));
            s_Loader.configFile = s_Config;
            s_Loader.kind0Prefab = s_Prefabs[0];
            s_Loader.kind1Prefab = s_Prefabs[1];
            s_Loader.kind2Prefab = s_Prefabs[2];
            s_Loader.kind3Prefab = s_Prefabs[3];
            s_Loader.kind4Prefab = s_Prefabs[4];
            s_Loader.kind5Prefab = s_Prefabs[5];
            s_Loader.kind7Prefab = s_Prefabs[7];
            s_Loader.kind8Prefab = s_Prefabs[8];
            s_Loader.StageBuilt += OnBuilt;
        }

        static void OnBuilt(object sender, BalloonPopConfigEventArgs args)
        {
            s_Built += 1;
        }

        // The loader's Start: every file read, every target made, the event raised.
        public static int Load()
        {
            s_Loader.BuildFromConfiguration();
            foreach (StageObjects stage in s_Loader.stageObjects)
                s_Made.AddRange(stage.objects);
            return s_Made.Count;
        }

        // The same files read straight, the same targets made.
        public static int HandLoad()
        {
            List<int> variants = new List<int>();
            int stageCount = 0;
            using (XmlReader reader = XmlReader.Create(new StringReader(s_Config.text), s_Settings))
            {
                while (!reader.EOF)
                {
                    if (reader.NodeType == XmlNodeType.Element && reader.Name == "int")
                        variants.Add(XmlConvert.ToInt32(reader.ReadElementContentAsString()));
                    else if (reader.NodeType == XmlNodeType.Element && reader.Name == "stageCount")
                        stageCount = XmlConvert.ToInt32(reader.ReadElementContentAsString());
                    else
                        reader.Read();
                }
            }
            int offset = 0;
            for (int stage = 1; stage <= stageCount; ++stage)
            {
                int variant = OrvexEngine.Random.Range(1, variants[stage - 1] + 1);
                TextAsset file = (TextAsset)Resources.Load("Stages/stage" + stage + "_" + variant);
                offset = ReadStage(file.text, stage, offset);
            }
            s_Built += 1;
            return s_Made.Count;
        }

        static int ReadStage(string text, int stage, int offset)
        {
            int pathCode = 0, pathVariant = 0, kind = 0, entry = 0;
            float flightTime = 0f, waitTime = 0f;
            using (XmlReader reader = XmlReader.Create(new StringReader(text), s_Settings))
            {
                while (!reader.EOF)
                {
                    if (reader.NodeType == XmlNodeType.EndElement && reader.Name == "TargetEntry")
                    {
                        offset -= 4;
                        entry += 1;
                        Make(stage, entry, offset, kind, pathCode, flightTime, waitTime, pathVariant);
                        reader.Read();
                        continue;
                    }
                    if (reader.NodeType != XmlNodeType.Element)
                    {
                        reader.Read();
                        continue;
                    }
                    switch (reader.Name)
                    {
                        case "pathCode":
                            pathCode = XmlConvert.ToInt32(reader.ReadElementContentAsString());
                            break;
                        case "flightTime":
                            flightTime = XmlConvert.ToSingle(reader.ReadElementContentAsString());
                            break;
                        case "waitTime":
                            waitTime = XmlConvert.ToSingle(reader.ReadElementContentAsString());
                            break;
                        case "pathVariant":
                            pathVariant = XmlConvert.ToInt32(reader.ReadElementContentAsString());
                            break;
                        case "kind":
                            kind = reader.ReadElementContentAsString()[4] - '0';
                            break;
                        default:
                            reader.Read();
                            break;
                    }
                }
            }
            return offset;
        }

        static void Make(int stage, int entry, int offset, int kind, int pathCode, float flightTime, float waitTime,
                         int pathVariant)
        {
            GameObject made = (GameObject)Object.Instantiate(s_Prefabs[kind]);
            made.transform.position = made.transform.position + new Vector3(0f, offset, 0f);
            made.name = "Stage" + stage + "_target" + entry;
            ((FlyingTarget)made.GetComponent(typeof(FlyingTarget)))
                .Configure(new object[] { pathCode, flightTime, waitTime, pathVariant });
            s_Made.Add(made);
        }

        // Everything a load made, and the loader, gone.
        public static void Clear()
        {
            foreach (GameObject made in s_Made)
                Object.DestroyImmediate(made);
            s_Made.Clear();
            if (s_Loader)
                Object.DestroyImmediate(s_Loader.gameObject);
            s_Loader = null;
        }

        public static int Built()
        {
            return s_Built;
        }
    }
}
