using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using OrvexEngine;

// The stage loader of the third kind of play scene. At start it reads the
// stage configuration, picks one alternative stage file per stage at random,
// reads them, makes one target object per entry, configures each from its
// entry, and raises StageBuilt. The controller and the targets read the
// stage lists through the static instance.
//
// The data files are read as hostile (StageXml): any file that breaks a rule
// is one logged error naming the file, nothing is built, and the load is
// recorded as failed; nothing escapes Start. The outcome is kept in
// buildState, so that a controller whose Start runs after the loader's still
// learns it: the scene's Start order does not matter.
public class BalloonPopConfig : MonoBehaviour
{
    public const int BuildPending = 0;
    public const int BuildDone = 1;
    public const int BuildFailed = 2;

    public static BalloonPopConfig instance;

    public TextAsset configFile;
    public StageConfig config;
    public StringReader configReader;
    public StageFile[] stageFiles;
    public StageObjects[] stageObjects;
    public int[] chosenVariants;
    private string stageKey = "";
    public GameObject kind0Prefab;
    public GameObject kind1Prefab;
    public GameObject kind2Prefab;
    public GameObject kind3Prefab;
    public GameObject kind4Prefab;
    public GameObject kind5Prefab;
    public GameObject kind7Prefab;
    public GameObject kind8Prefab;

    // BuildPending until Start has run, then BuildDone or BuildFailed.
    public int buildState;

    public event EventHandler<BalloonPopConfigEventArgs> StageBuilt;
    // Raised instead of StageBuilt when the stages could not be built; the
    // error is already logged.
    public event EventHandler<BalloonPopConfigEventArgs> StageBuildFailed;

    // The file being read, named in the error when it breaks a rule.
    string currentFile;

    public string StageKey
    {
        get { return stageKey; }
        set { stageKey = value; }
    }

    public void Awake()
    {
        instance = this;
    }

    public void Start()
    {
        BuildFromConfiguration();
    }

    // Reads every file before making any object, so that a file that fails
    // leaves nothing half built.
    public void BuildFromConfiguration()
    {
        if (buildState != BuildPending)
            return;
        try
        {
            ReadConfiguration();
            ReadStageFiles();
            BuildStages();
        }
        catch (Exception e)
        {
            Fail(e);
            return;
        }
        buildState = BuildDone;
        Debug.Log(string.Format(CultureInfo.InvariantCulture, GameLiterals.StagesBuiltLog, stageKey, TargetCount()));
        RaiseStageBuilt();
    }

    public void ReadConfiguration()
    {
        currentFile = configFile ? configFile.name : GameLiterals.StageNoConfigName;
        if (!configFile)
            throw new StageDataException(0, null, GameLiterals.StageDataNoText);
        configReader = new StringReader(configFile.text);
        try
        {
            config = new StageConfig().Load(configReader);
        }
        finally
        {
            configReader.Close();
        }
        stageFiles = new StageFile[config.stageCount];
        chosenVariants = new int[config.stageCount];
        StringBuilder key = new StringBuilder();
        for (int i = 0; i < config.stageCount; ++i)
        {
            chosenVariants[i] = OrvexEngine.Random.Range(1, config.variantCounts[i] + 1);
            if (i > 0)
                key.Append(GameLiterals.StageKeySeparator);
            key.Append(Decimal(i + 1)).Append(GameLiterals.PathNameSeparator).Append(Decimal(chosenVariants[i]));
        }
        stageKey = key.ToString();
    }

    public void ReadStageFiles()
    {
        for (int i = 0; i < config.stageCount; ++i)
            ReadStageFile(i);
        Resources.UnloadUnusedAssets();
    }

    public void ReadStageFile(int stageIndex)
    {
        string path = GameLiterals.StageFilePathPrefix + Decimal(stageIndex + 1) + GameLiterals.PathNameSeparator +
                      Decimal(chosenVariants[stageIndex]);
        currentFile = path;
        TextAsset asset = Resources.Load(path) as TextAsset;
        if (!asset)
            throw new StageDataException(0, null, GameLiterals.StageDataMissingFile);
        using (StringReader reader = new StringReader(asset.text))
        {
            stageFiles[stageIndex] = new StageFile();
            stageFiles[stageIndex] = stageFiles[stageIndex].Load(reader);
        }
    }

    // The k-th entry of the whole configuration stands 4 k units below its
    // prefab, entries without an object counted too. An entry whose kind has
    // no prefab is logged and leaves no place in its stage's list: the
    // controller and the targets index every place.
    public void BuildStages()
    {
        currentFile = null;
        StageObjects[] built = new StageObjects[config.stageCount];
        List<GameObject> made = new List<GameObject>();
        try
        {
            int offset = 0;
            for (int i = 0; i < built.Length; ++i)
            {
                TargetEntry[] entries = stageFiles[i].entries;
                List<GameObject> objects = new List<GameObject>(entries.Length);
                for (int j = 0; j < entries.Length; ++j)
                {
                    offset -= 4;
                    GameObject target = MakeTarget(entries[j], offset);
                    if (target == null)
                        continue;
                    made.Add(target);
                    target.name = GameLiterals.StageNamePrefix + Decimal(i + 1) + GameLiterals.PathNameSeparator +
                                  GameLiterals.TweenParamsKeyObject + Decimal(j + 1);
                    objects.Add(target);
                    FlyingTarget flying = target.GetComponent<FlyingTarget>();
                    if (flying)
                        flying.Configure(entries[j].ToArgs());
                }
                built[i] = new StageObjects();
                built[i].objects = objects.ToArray();
            }
        }
        catch (Exception)
        {
            foreach (GameObject target in made)
            {
                if (target)
                    Destroy(target);
            }
            throw;
        }
        stageObjects = built;
    }

    GameObject MakeTarget(TargetEntry entry, int offset)
    {
        GameObject prefab = PrefabOf(entry.kind);
        if (!prefab)
        {
            Debug.LogError(GameLiterals.UnknownKindErrorPrefix + entry.kind);
            return null;
        }
        GameObject target = Instantiate(prefab) as GameObject;
        if (!target)
        {
            Debug.LogError(GameLiterals.UnknownKindErrorPrefix + entry.kind);
            return null;
        }
        target.transform.position = target.transform.position + new Vector3(0f, offset, 0f);
        return target;
    }

    // Kind 6 has no prefab; a kind outside the enumeration has none either.
    GameObject PrefabOf(TargetKind kind)
    {
        switch (kind)
        {
            case TargetKind.Kind0:
                return kind0Prefab;
            case TargetKind.Kind1:
                return kind1Prefab;
            case TargetKind.Kind2:
                return kind2Prefab;
            case TargetKind.Kind3:
                return kind3Prefab;
            case TargetKind.Kind4:
                return kind4Prefab;
            case TargetKind.Kind5:
                return kind5Prefab;
            case TargetKind.Kind7:
                return kind7Prefab;
            case TargetKind.Kind8:
                return kind8Prefab;
            default:
                return null;
        }
    }

    public void RaiseStageBuilt()
    {
        OnStageBuilt(new BalloonPopConfigEventArgs(gameObject));
    }

    protected virtual void OnStageBuilt(BalloonPopConfigEventArgs args)
    {
        EventHandler<BalloonPopConfigEventArgs> handlers = StageBuilt;
        if (handlers != null)
            handlers(this, args);
    }

    // One error for the whole load, naming the file; whatever was read is
    // dropped, so nothing reads half a configuration.
    void Fail(Exception e)
    {
        buildState = BuildFailed;
        stageFiles = null;
        stageObjects = null;
        string problem = e is StageDataException ? e.Message : e.GetType().Name + GameLiterals.StageDataPartSeparator + e.Message;
        Debug.LogError(GameLiterals.StageDataErrorPrefix + (currentFile ?? GameLiterals.StageBuildName) +
                       GameLiterals.StageDataFileSeparator + problem);
        EventHandler<BalloonPopConfigEventArgs> handlers = StageBuildFailed;
        if (handlers != null)
            handlers(this, new BalloonPopConfigEventArgs(gameObject));
    }

    int TargetCount()
    {
        int count = 0;
        foreach (StageObjects stage in stageObjects)
            count += stage.objects.Length;
        return count;
    }

    public void LogStages()
    {
        if (stageFiles == null)
            return;
        for (int i = 0; i < stageFiles.Length; ++i)
        {
            if (stageFiles[i] == null)
                continue;
            for (int j = 0; j < stageFiles[i].entries.Length; ++j)
                Debug.Log(GameLiterals.StageLabelPrefix + Decimal(i + 1) + GameLiterals.StageDumpEntryLabel +
                          Decimal(j + 1) + GameLiterals.StageDumpEntrySeparator + stageFiles[i].entries[j].Describe());
        }
        Debug.Log(GameLiterals.StageDumpEndLine);
    }

    static string Decimal(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }
}
