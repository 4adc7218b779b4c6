using System.Collections.Generic;
using System.Globalization;
using System.Text;
using OrvexEngine;

public enum Mood
{
    Calm,
    Cheerful,
    Grumpy,
}

[System.Serializable]
public class Waypoint
{
    public string label = "";
    public Vector2 point;
    public int[] steps = new int[0];
}

// Every kind of field a scene description sets, and one text of them all
// that the player's run and the in-engine build print alike.
public class FieldHolder : MonoBehaviour
{
    public int count = 1;
    public float speed = 1f;
    public double precise;
    public bool flag;
    public string title = "";
    public Mood mood = Mood.Calm;
    public Vector3 offset;
    public Quaternion turn = Quaternion.identity;
    public Color tint = new Color(1f, 1f, 1f, 1f);
    public Rect frame;
    public Waypoint home = new Waypoint();
    public Waypoint[] route;
    public List<int> scores = new List<int>();
    public GameObject target;
    public Transform anchor;
    public Camera view;
    public AudioSource voice;
    public FieldHolder partner;
    public AudioClip clip;
    public GameObject prefab;
    public Material look;
    public TextAsset notes;
    // Kept out of scene files: private, without SerializeField.
#pragma warning disable 169
    int hidden;
#pragma warning restore 169
    public static int shared;
    public readonly int fixedValue = 3;

    static string F(float value)
    {
        return value.ToString("0.###", CultureInfo.InvariantCulture);
    }

    static string V(Vector3 v)
    {
        return "(" + F(v.x) + " " + F(v.y) + " " + F(v.z) + ")";
    }

    public static string PathOf(Transform transform)
    {
        string path = transform.gameObject.name;
        for (Transform up = transform.parent; up != null; up = up.parent)
            path = up.gameObject.name + "/" + path;
        return path;
    }

    static string Named(Object value)
    {
        if (value == null)
            return "null";
        Component component = value as Component;
        if (component != null)
            return PathOf(component.transform) + ":" + value.GetType().Name;
        GameObject gameObject = value as GameObject;
        if (gameObject != null)
            return PathOf(gameObject.transform);
        return value.name + ":" + value.GetType().Name;
    }

    static string Way(Waypoint waypoint)
    {
        if (waypoint == null)
            return "null";
        StringBuilder text = new StringBuilder("{" + waypoint.label + " (" + F(waypoint.point.x) + " " + F(waypoint.point.y) + ")");
        foreach (int step in waypoint.steps)
            text.Append(" " + step);
        return text.Append("}").ToString();
    }

    public string Describe()
    {
        StringBuilder text = new StringBuilder(PathOf(transform));
        text.Append(" count=" + count + " speed=" + F(speed) + " precise=" + precise.ToString("R", CultureInfo.InvariantCulture));
        text.Append(" flag=" + flag + " title=" + title + " mood=" + mood + " offset=" + V(offset));
        text.Append(" turn=" + V(turn.eulerAngles) + " tint=(" + F(tint.r) + " " + F(tint.g) + " " + F(tint.b) + " " + F(tint.a) + ")");
        text.Append(" frame=(" + F(frame.x) + " " + F(frame.y) + " " + F(frame.width) + " " + F(frame.height) + ")");
        text.Append(" home=" + Way(home) + " route=[");
        if (route != null)
            foreach (Waypoint waypoint in route)
                text.Append(Way(waypoint));
        text.Append("] scores=[");
        foreach (int score in scores)
            text.Append(" " + score);
        text.Append(" ] target=" + Named(target) + " anchor=" + Named(anchor) + " view=" + Named(view));
        text.Append(" voice=" + Named(voice) + " partner=" + Named(partner) + " clip=" + Named(clip));
        if (clip != null)
            text.Append("/" + clip.samples + "@" + clip.frequency);
        text.Append(" prefab=" + Named(prefab));
        if (prefab != null)
            text.Append("/" + prefab.transform.childCount);
        text.Append(" look=" + Named(look) + " notes=" + Named(notes));
        if (notes != null)
            text.Append("/" + notes.text.Trim());
        return text.ToString();
    }
}
