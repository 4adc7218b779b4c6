using System.Collections.Generic;
using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // The music players and the cameras on their own, without a round.
    public static class StageProbe
    {
        static string F(float v) { return v.ToString("0.####", CultureInfo.InvariantCulture); }

        static string R(Rect r) { return "(" + F(r.x) + "," + F(r.y) + "," + F(r.width) + "," + F(r.height) + ")"; }

        // Track per level for the three sets' tables, levels 0 to 6.
        public static string Tracks()
        {
            List<string> rows = new List<string>();
            foreach (int[] table in new int[][] { MusicPlayerCore.FirstSetTrackLevels, MusicPlayerCore.SecondSetTrackLevels,
                                                  MusicPlayerCore.ThirdSetTrackLevels })
            {
                string row = "";
                for (int level = 0; level < 7; ++level)
                    row += MusicPlayerCore.TrackOf(table, level);
                rows.Add(row);
            }
            return string.Join(" ", rows.ToArray());
        }

        public static string Viewport(float referenceWidth, float referenceHeight, float width, float height)
        {
            return R(LetterboxCamera.Viewport(referenceWidth / referenceHeight, width, height));
        }

        // A camera object with a behaviour of the class; its aspect before the
        // behaviour starts, in the trace.
        public static string NewCamera(string name, string behaviour, bool withCamera)
        {
            GameObject go = new GameObject(name);
            if (withCamera)
            {
                Camera camera = (Camera)go.AddComponent(typeof(Camera));
                Trace.Add("aspect " + F(camera.aspect));
            }
            go.AddComponent(behaviour);
            return name;
        }

        public static string Aspect(string name)
        {
            return F(GameObject.Find(name).camera.aspect);
        }

        public static string Depth(string name)
        {
            return F(GameObject.Find(name).camera.depth);
        }

        public static void SetDepth(string name, float depth)
        {
            GameObject.Find(name).camera.depth = depth;
        }

        // A second set's music player on an object of its own.
        public static string NewSecondSetMusic()
        {
            GameObject go = new GameObject("Music2");
            go.AddComponent(typeof(AudioSource));
            MusicPlayer2 music = (MusicPlayer2)go.AddComponent(typeof(MusicPlayer2));
            return (MusicPlayer2.Instance == music && PlaySet.B.music == music) ? "registered" : "not registered";
        }
    }
}
