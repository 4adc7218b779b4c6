using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;
using OrvexEngine;

namespace BehaviourTests
{
    // Automatic layout from an OnGUI body: the scenario named by `scenario`
    // makes its requests in every event; the rectangles handed out in the
    // repaint pass are kept in order for the test to read.
    public class LayoutProbe : MonoBehaviour
    {
        public static string scenario = "";
        public static readonly List<Rect> rects = new List<Rect>();

        delegate void Scenario();

        static readonly Dictionary<string, Scenario> kScenarios = new Dictionary<string, Scenario> {
            { "EmptyGroup", EmptyGroup },
            { "Margins", Margins },
            { "Fraction", Fraction },
            { "Stretch", Stretch },
            { "Halves", Halves },
            { "RootNarrow", () => Keep(GUILayoutUtility.GetRect(50, 10, Plain(true))) },
            { "RootWide", () => Keep(GUILayoutUtility.GetRect(5000, 10, Plain(true))) },
            { "Used", Used },
            { "Spaces", Spaces },
            { "Area", Area },
            { "Hostile", Hostile },
        };

        public static void Reset(string name)
        {
            scenario = name;
            rects.Clear();
        }

        // x y width height of every kept rectangle, one per line.
        public static string Rects()
        {
            StringBuilder text = new StringBuilder();
            foreach (Rect r in rects)
                text.AppendFormat(CultureInfo.InvariantCulture, "{0} {1} {2} {3}\n", r.x, r.y, r.width, r.height);
            return text.ToString();
        }

        // How many scripts' layout caches the GUI keeps.
        public static int CachedLayouts()
        {
            FieldInfo table = typeof(GUILayoutUtility).GetField("s_StoredLayouts", BindingFlags.NonPublic | BindingFlags.Static);
            return ((System.Collections.ICollection)table.GetValue(null)).Count;
        }

        void OnGUI()
        {
            kScenarios[scenario]();
        }

        static void Keep(Rect r)
        {
            if (Event.current.type == EventType.Repaint)
                rects.Add(r);
        }

        // A style with no margins, padding or font of its own.
        static GUIStyle Plain(bool stretch)
        {
            GUIStyle style = new GUIStyle();
            style.stretchWidth = stretch;
            return style;
        }

        static GUIStyle WithMargin(int left, int right)
        {
            GUIStyle style = Plain(false);
            style.margin = new RectOffset(left, right, 0, 0);
            return style;
        }

        // Options the public makers do not offer (minimum sizes, weights
        // other than 1, spacing), by their kind codes.
        static GUILayoutOption Option(int kind, object value)
        {
            Type kindType = typeof(GUILayoutOption).Assembly.GetType("OrvexEngine.GUILayoutOptionKind");
            return (GUILayoutOption)Activator.CreateInstance(typeof(GUILayoutOption),
                BindingFlags.NonPublic | BindingFlags.Instance, null,
                new object[] { Enum.ToObject(kindType, kind), value }, CultureInfo.InvariantCulture);
        }

        // An empty group measures to its padding whatever its options: the
        // next control starts right after it on either axis.
        static void EmptyGroup()
        {
            GUIStyle padded = Plain(false);
            RectOffset padding = padded.padding;
            padding.left = 3;
            padding.right = 5;
            padding.top = 7;
            padding.bottom = 11;
            GUILayout.BeginVertical(GUIContent.none, padded, GUILayout.Height(50));
            GUILayout.EndVertical();
            Keep(GUILayoutUtility.GetRect(10, 10, Plain(false)));
            GUILayout.BeginHorizontal();
            GUILayout.BeginVertical(GUIContent.none, padded, GUILayout.Width(50));
            GUILayout.EndVertical();
            Keep(GUILayoutUtility.GetRect(10, 10, Plain(false)));
            GUILayout.EndHorizontal();
        }

        // Right margin 4 then left margin 10: a gap of 10 plus the spacing; a
        // space between them adds its width and no margin.
        static void Margins()
        {
            GUILayout.BeginHorizontal(GUIContent.none, GUIStyle.none, Option(13, 3));
            Keep(GUILayoutUtility.GetRect(20, 10, WithMargin(0, 4)));
            Keep(GUILayoutUtility.GetRect(20, 10, WithMargin(10, 0)));
            GUILayout.EndHorizontal();
            GUILayout.BeginHorizontal();
            Keep(GUILayoutUtility.GetRect(20, 10, WithMargin(0, 4)));
            GUILayout.Space(5);
            Keep(GUILayoutUtility.GetRect(20, 10, WithMargin(10, 0)));
            GUILayout.EndHorizontal();
        }

        // Children of 10..50 and 20..40 in a row of 45: t = (45 - 30) / 60.
        static void Fraction()
        {
            GUILayout.BeginHorizontal(GUILayout.Width(45));
            Keep(GUILayoutUtility.GetRect(10, 10, Plain(false), GUILayout.MaxWidth(50)));
            Keep(GUILayoutUtility.GetRect(20, 10, Plain(false), GUILayout.MaxWidth(40)));
            GUILayout.EndHorizontal();
        }

        // 60 beyond the maxima shared by weights 1 and 3.
        static void Stretch()
        {
            GUILayout.BeginHorizontal(GUILayout.Width(100));
            Keep(GUILayoutUtility.GetRect(10, 10, Plain(false), Option(6, 1)));
            Keep(GUILayoutUtility.GetRect(10, 10, Plain(false), Option(6, 3)));
            Keep(GUILayoutUtility.GetRect(20, 10, Plain(false)));
            GUILayout.EndHorizontal();
        }

        // 2.5 and 3.5 wide children: sizes and positions round to even.
        static void Halves()
        {
            foreach (float width in new float[] { 5, 7 })
            {
                GUILayout.BeginHorizontal(GUILayout.Width(width));
                Keep(GUILayoutUtility.GetRect(0, 10, Plain(false), GUILayout.ExpandWidth(true)));
                Keep(GUILayoutUtility.GetRect(0, 10, Plain(false), GUILayout.ExpandWidth(true)));
                GUILayout.EndHorizontal();
            }
        }

        // Once the event is used, requests get the dummy rectangle and a group
        // can still be opened.
        static void Used()
        {
            Rect first = GUILayoutUtility.GetRect(10, 10, Plain(false));
            if (Event.current.type != EventType.Repaint)
                return;
            rects.Add(first);
            Event.current.Use();
            rects.Add(GUILayoutUtility.GetRect(20, 20, Plain(false)));
            GUILayout.BeginVertical();
            rects.Add(GUILayoutUtility.GetRect(20, 20, Plain(false)));
            GUILayout.EndVertical();
        }

        // Space(10) takes height in a column and width in a row; a flexible
        // space outweighs a stretching control 10000 to 1.
        static void Spaces()
        {
            Keep(GUILayoutUtility.GetRect(10, 10, Plain(false)));
            GUILayout.Space(10);
            Keep(GUILayoutUtility.GetRect(10, 10, Plain(false)));
            GUILayout.BeginHorizontal(GUILayout.Width(10031));
            Keep(GUILayoutUtility.GetRect(10, 10, Plain(false)));
            GUILayout.Space(10);
            Keep(GUILayoutUtility.GetRect(0, 10, Plain(false), GUILayout.ExpandWidth(true)));
            GUILayout.FlexibleSpace();
            Keep(GUILayoutUtility.GetRect(10, 10, Plain(false)));
            GUILayout.EndHorizontal();
        }

        // Null contents, a request without a style, and sizes that are no
        // numbers or endless, among sound requests: the last one is kept.
        // (A control drawn with no style throws, as the GUI calls do.)
        static void Hostile()
        {
            GUILayout.Label((string)null);
            GUILayout.Button((GUIContent)null);
            GUILayoutUtility.GetRect((GUIContent)null, (GUIStyle)null);
            GUILayoutUtility.GetRect(float.NaN, float.NaN, Plain(false));
            GUILayoutUtility.GetRect(float.PositiveInfinity, 10, Plain(false), GUILayout.Width(float.NaN));
            GUILayout.BeginArea(new Rect(float.NaN, 0, float.PositiveInfinity, 80));
            GUILayoutUtility.GetRect(10, 10, Plain(false));
            GUILayout.EndArea();
            GUILayout.BeginHorizontal(GUILayout.Height(float.NegativeInfinity));
            GUILayout.Space(float.NaN);
            GUILayout.EndHorizontal();
            Keep(GUILayoutUtility.GetRect(10, 10, Plain(false)));
        }

        // An area places its controls in its own coordinates at its size.
        static void Area()
        {
            GUILayout.BeginArea(new Rect(40, 60, 100, 80));
            Keep(GUILayoutUtility.GetRect(10, 10, Plain(true)));
            GUILayout.EndArea();
        }
    }
}
