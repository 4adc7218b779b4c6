using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using OrvexEngine;

namespace BehaviourTests
{
    // Named tween paths made in code, looked up as the behaviours do.
    public static class TweenPathProbe
    {
        static TweenPath NewPath(string name, float firstX)
        {
            GameObject go = new GameObject("path " + name);
            TweenPath path = (TweenPath)go.AddComponent(typeof(TweenPath));
            path.enabled = false;
            path.pathName = name;
            path.nodes = new List<Vector3> { new Vector3(firstX, 0f, 0f), new Vector3(firstX, 1f, 0f) };
            path.enabled = true;
            return path;
        }

        static string First(string name)
        {
            Vector3[] points = TweenPath.GetPath(name);
            return points == null ? "null" : RoundScene.F(points[0].x) + "/" + points.Length;
        }

        // Lookups of each name, space-separated, under the culture given.
        public static string Lookups(string pathName, string names, string culture)
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo(culture);
            try
            {
                NewPath(pathName, 3f);
                List<string> found = new List<string>();
                foreach (string name in names.Split(' '))
                    found.Add(First(name));
                // The culture's own folding, to show what the lookup must not use.
                return string.Join(" ", found.ToArray()) + " | " + pathName.ToLower();
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }

        // A change to the points handed out reaches neither the path nor the next lookup.
        public static string CopiesOut()
        {
            TweenPath path = NewPath("Arc", 1f);
            Vector3[] points = TweenPath.GetPath("arc");
            points[0] = new Vector3(9f, 9f, 9f);
            return First("arc") + " " + RoundScene.F(path.nodes[0].x);
        }

        // Two paths of one folded name: the first enabled holds it until it
        // is disabled itself.
        public static string SameName()
        {
            TweenPath first = NewPath("Loop", 1f);
            TweenPath second = NewPath("LOOP", 2f);
            string text = First("loop");
            second.enabled = false;
            text += " " + First("loop");
            first.enabled = false;
            text += " " + First("loop");
            second.enabled = true;
            return text + " " + First("loop");
        }
    }
}
