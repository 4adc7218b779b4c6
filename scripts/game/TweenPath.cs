using System.Collections.Generic;
using OrvexEngine;

// A named list of points placed in a scene, for the tween engine's path
// tweens. Every enabled path registers under its name, folded to lower case
// in the invariant culture (so that a name with an 'I' finds its path on any
// device language); the first enabled path of a name holds it until it is
// disabled. A lookup hands out a copy of the points.
public class TweenPath : MonoBehaviour
{
    // Not readonly: a fresh run (and a test's reset) starts it empty again.
    static Dictionary<string, TweenPath> s_Paths = new Dictionary<string, TweenPath>();

    public string pathName = "";
    public List<Vector3> nodes = new List<Vector3> { Vector3.zero, Vector3.zero };
    public string initialName = "";
    public Color pathColour = new Color(0f, 1f, 1f, 1f);
    public int nodeCount;
    public bool initialized;
    public bool pathVisible = true;

    static string KeyOf(string name)
    {
        return (name ?? "").ToLowerInvariant();
    }

    public void OnEnable()
    {
        string key = KeyOf(pathName);
        if (!s_Paths.ContainsKey(key))
            s_Paths.Add(key, this);
    }

    // Only the path that holds the name gives it up: disabling a second path
    // of the same name leaves the first one found.
    public void OnDisable()
    {
        string key = KeyOf(pathName);
        TweenPath holder;
        if (s_Paths.TryGetValue(key, out holder) && ReferenceEquals(holder, this))
            s_Paths.Remove(key);
    }

    public void OnDrawGizmosSelected()
    {
        if (pathVisible && nodes != null && nodes.Count > 0)
            Tween.DrawCurvedPathAsGizmos(nodes.ToArray(), pathColour);
    }

    public static Vector3[] GetPath(string name)
    {
        TweenPath path;
        if (s_Paths.TryGetValue(KeyOf(name), out path) && path)
            return path.nodes == null ? new Vector3[0] : path.nodes.ToArray();
        Debug.Log(GameLiterals.PathNotFoundLog + name);
        return null;
    }
}
