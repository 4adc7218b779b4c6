using System;
using System.Reflection;
using OrvexEngine;

namespace GUIButtonBenchmarks
{
    // 100 skin buttons in a 10 x 10 grid over a 320 x 480 screen, placed by
    // hand or through automatic layout, each labelled with one character
    // that fits inside the button's padding.
    public class ButtonBench : MonoBehaviour
    {
        public const int kButtons = 100;
        public static bool useLayout;
        static readonly string[] s_Labels = MakeLabels();
        static readonly GUILayoutOption s_Width = GUILayout.Width(24);
        static readonly GUILayoutOption s_Height = GUILayout.Height(40);

        static string[] MakeLabels()
        {
            var labels = new string[kButtons];
            const string characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
            for (int i = 0; i < kButtons; i++)
                labels[i] = characters[i % characters.Length].ToString();
            return labels;
        }

        // Where button i goes when placed by hand; the C++ side draws there too.
        public static Rect Place(int i)
        {
            return new Rect((i % 10) * 32 + 1, (i / 10) * 48 + 2, 30, 44);
        }

        public static GameObject MakeScene(int unused)
        {
            var scene = new GameObject("Buttons");
            scene.AddComponent(typeof(ButtonBench));
            return scene;
        }

        // The engine record of the default skin's button style.
        public static IntPtr ButtonStyle(int unused)
        {
            GUISkin skin = (GUISkin)typeof(GUIUtility).GetMethod("GetDefaultSkin", BindingFlags.NonPublic | BindingFlags.Static)
                .Invoke(null, null);
            return (IntPtr)typeof(GUIStyle).GetField("m_Ptr", BindingFlags.NonPublic | BindingFlags.Instance)
                .GetValue(skin.button);
        }

        void OnGUI()
        {
            if (!useLayout)
            {
                for (int i = 0; i < kButtons; i++)
                    GUI.Button(Place(i), s_Labels[i]);
                return;
            }
            GUILayout.BeginArea(new Rect(0, 0, 320, 480));
            for (int row = 0; row < 10; row++)
            {
                GUILayout.BeginHorizontal();
                for (int column = 0; column < 10; column++)
                    GUILayout.Button(s_Labels[row * 10 + column], s_Width, s_Height);
                GUILayout.EndHorizontal();
            }
            GUILayout.EndArea();
        }
    }
}
