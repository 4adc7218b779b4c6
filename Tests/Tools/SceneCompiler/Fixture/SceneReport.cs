using System.Collections.Generic;
using System.Globalization;
using OrvexEngine;

// The scene as the player has it, logged line by line once it started: every
// object with its transform, every field holder's fields, the resources the
// scene's files name, the atlas's cells; then on to the next level by name,
// and a quit after the last.
public class SceneReport : MonoBehaviour
{
    public string[] levels = new string[0];
    public int framesPerLevel = 3;
    int frames;
    int next;

    static string F(float value)
    {
        return value.ToString("0.###", CultureInfo.InvariantCulture);
    }

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    void Start()
    {
        Report();
    }

    void OnLevelWasLoaded(int level)
    {
        frames = 0;
        Report();
    }

    public static List<string> Lines()
    {
        List<string> lines = new List<string>();
        List<string> objects = new List<string>();
        foreach (Object found in FindObjectsOfType(typeof(Transform)))
        {
            Transform t = (Transform)found;
            // A loaded prefab's objects stay inactive; they are no objects of the scene.
            if (!t.gameObject.active)
                continue;
            objects.Add("object " + FieldHolder.PathOf(t) + " at (" + F(t.localPosition.x) + " " + F(t.localPosition.y) +
                        " " + F(t.localPosition.z) + ") scale " + F(t.localScale.x));
        }
        objects.Sort(System.StringComparer.Ordinal);
        lines.AddRange(objects);
        List<string> holders = new List<string>();
        foreach (Object found in FindObjectsOfType(typeof(FieldHolder)))
        {
            if (((FieldHolder)found).gameObject.active)
                holders.Add("fields " + ((FieldHolder)found).Describe());
        }
        holders.Sort(System.StringComparer.Ordinal);
        lines.AddRange(holders);
        return lines;
    }

    void Report()
    {
        Debug.Log("level " + Application.loadedLevelName);
        foreach (string line in Lines())
            Debug.Log(line);
        AudioClip pop = (AudioClip)Resources.Load("sounds/pop", typeof(AudioClip));
        Debug.Log("resource sounds/pop " + (pop == null ? "missing" : pop.samples + "@" + pop.frequency));
        GameObject balloon = (GameObject)Resources.Load("Balloon", typeof(GameObject));
        Debug.Log("resource Balloon " + (balloon == null ? "missing" : balloon.name + "/" + balloon.transform.childCount));
        Texture2D cells = (Texture2D)Resources.Load("atlases/cells", typeof(Texture2D));
        Debug.Log("resource atlases/cells " + (cells == null ? "missing" : CellColours(cells)));
    }

    // The colour at the middle of each of the first four cells of 16 pixels,
    // eight to a row from the top left.
    public static string CellColours(Texture2D cells)
    {
        Color[] pixels = cells.GetPixels();
        string text = cells.width + "x" + cells.height;
        for (int cell = 0; cell < 4; ++cell)
        {
            int x = cell * 16 + 8;
            int y = cells.height - 8;
            Color32 c = pixels[y * cells.width + x];
            text += " #" + c.r.ToString("X2") + c.g.ToString("X2") + c.b.ToString("X2") + c.a.ToString("X2");
        }
        return text;
    }

    void Update()
    {
        if (++frames < framesPerLevel)
            return;
        frames = 0;
        if (next < levels.Length)
            Application.LoadLevel(levels[next++]);
        else
            Application.Quit();
    }
}
