using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using OrvexEngine;

namespace ScriptFieldTests
{
    public enum SmallKind : byte { None, One, Two = 200 }
    public enum WideKind { Zero, Big = 123456789 }
    public enum ShortKind : short { A, B }
    public enum LongKind : long { A, B }

    [Serializable]
    public class Inner
    {
        public int number;
        public string label;
        public Vector3 offset;
        public Transform target;
    }

    [Serializable]
    public class Outer
    {
        public Inner inner;
        public Inner[] inners;
        public List<Inner> innerList;
        public float weight;
    }

    // Every serializable field kind, with values that round trip exactly.
    public class KitchenSink : MonoBehaviour
    {
        public bool flag;
        public byte small;
        public int count;
        public float ratio;
        public double precise;
        public string title;
        public SmallKind smallKind;
        public WideKind wideKind;
        public Vector2 v2;
        public Vector3 v3;
        public Vector4 v4;
        public Rect area;
        public Quaternion turn;
        public Matrix4x4 matrix;
        public Bounds box;
        public Color tint;
        public Color32 tint32;
        public LayerMask mask;
        public AnimationCurve curve;
        public Transform target;
        public GameObject holder;
        public int[] ints;
        public float[] floats;
        public byte[] bytes;
        public bool[] flags;
        public string[] strings;
        public Vector2[] v2s;
        public Vector3[] v3s;
        public Vector4[] v4s;
        public Quaternion[] turns;
        public Matrix4x4[] matrices;
        public Color[] tints;
        public Color32[] tints32;
        public Rect[] areas;
        public LayerMask[] masks;
        public SmallKind[] smallKinds;
        public WideKind[] wideKinds;
        public Transform[] targets;
        public List<int> intList;
        public List<string> stringList;
        public List<Transform> targetList;
        public Outer outer;
        [SerializeField] private int hidden;

        public int Hidden { get { return hidden; } }

        static string F(float f) { return f.ToString("R", CultureInfo.InvariantCulture); }
        static string Id(OrvexEngine.Object o) { return (object)o == null ? "null" : o.GetInstanceID().ToString(); }

        static void Add(StringBuilder b, string name, params object[] values)
        {
            b.Append(name).Append('=');
            foreach (object v in values)
            {
                if (v is float) b.Append(F((float)v));
                else if (v is double) b.Append(BitConverter.DoubleToInt64Bits((double)v));
                else b.Append(v == null ? "null" : v.ToString());
                b.Append(',');
            }
            b.Append(';');
        }

        static string V2(Vector2 v) { return F(v.x) + " " + F(v.y); }
        static string V3(Vector3 v) { return F(v.x) + " " + F(v.y) + " " + F(v.z); }
        static string V4(Vector4 v) { return F(v.x) + " " + F(v.y) + " " + F(v.z) + " " + F(v.w); }
        static string Q(Quaternion q) { return F(q.x) + " " + F(q.y) + " " + F(q.z) + " " + F(q.w); }
        static string C(Color c) { return F(c.r) + " " + F(c.g) + " " + F(c.b) + " " + F(c.a); }
        static string C32(Color32 c) { return c.r + " " + c.g + " " + c.b + " " + c.a; }
        static string R(Rect r) { return F(r.x) + " " + F(r.y) + " " + F(r.width) + " " + F(r.height); }
        static string M(Matrix4x4 m)
        {
            StringBuilder b = new StringBuilder();
            for (int i = 0; i < 16; ++i) b.Append(F(m[i])).Append(' ');
            return b.ToString();
        }
        static string Join<T>(IList<T> list, Func<T, string> each)
        {
            if (list == null) return "null";
            StringBuilder b = new StringBuilder("[");
            foreach (T item in list) b.Append(each(item)).Append('|');
            return b.Append(']').ToString();
        }
        // Embedded zeros made visible: they must survive the round trip.
        static string S(string s) { return s == null ? "null" : s.Replace("\0", "\\0"); }
        static string I(Inner i)
        {
            return i == null ? "null" : i.number + " " + S(i.label) + " " + V3(i.offset) + " " + Id(i.target);
        }

        public string Describe()
        {
            StringBuilder b = new StringBuilder();
            Add(b, "scalars", flag, small, count, ratio, precise, title ?? "null", smallKind, wideKind, hidden);
            Add(b, "math", V2(v2), V3(v3), V4(v4), R(area), Q(turn), M(matrix), V3(box.center), V3(box.extents),
                C(tint), C32(tint32), mask.value);
            Add(b, "refs", Id(target), Id(holder));
            Add(b, "arrays", Join(ints, x => x.ToString()), Join(floats, F), Join(bytes, x => x.ToString()),
                Join(flags, x => x.ToString()), Join(strings, S), Join(v2s, V2), Join(v3s, V3),
                Join(v4s, V4), Join(turns, Q), Join(matrices, M), Join(tints, C), Join(tints32, C32), Join(areas, R),
                Join(masks, x => x.value.ToString()), Join(smallKinds, x => x.ToString()),
                Join(wideKinds, x => x.ToString()), Join(targets, Id));
            Add(b, "lists", Join(intList, x => x.ToString()), Join(stringList, x => x ?? "null"),
                Join(targetList, Id));
            if (outer == null)
                Add(b, "outer", "null");
            else
                Add(b, "outer", I(outer.inner), Join(outer.inners, I), Join(outer.innerList, I), F(outer.weight));
            return b.ToString();
        }

        public void Fill(Transform t, GameObject g)
        {
            flag = true; small = 250; count = -123456; ratio = 0.1f; precise = 1.0 / 3.0; title = "héllo wörld";
            smallKind = SmallKind.Two; wideKind = WideKind.Big; hidden = 77;
            v2 = new Vector2(1.5f, -2.25f); v3 = new Vector3(3, 4, 5); v4 = new Vector4(6, 7, 8, 9);
            area = new Rect(1, 2, 30, 40); turn = new Quaternion(0.1f, 0.2f, 0.3f, 0.9f);
            matrix.m00 = 1; matrix.m10 = 2; matrix.m20 = 3; matrix.m30 = 4; matrix.m01 = 5; matrix.m11 = 6;
            matrix.m21 = 7; matrix.m31 = 8; matrix.m02 = 9; matrix.m12 = 10; matrix.m22 = 11; matrix.m32 = 12;
            matrix.m03 = -1; matrix.m13 = -2; matrix.m23 = -3; matrix.m33 = 0.5f;
            box = new Bounds(new Vector3(1, 2, 3), new Vector3(8, 10, 12));
            tint = new Color(0.25f, 0.5f, 0.75f, 1); tint32 = new Color32(1, 2, 254, 255); mask.value = 0x40000005;
            curve = new AnimationCurve(new Keyframe(1, 10, 0.5f, -0.5f), new Keyframe(0, 5));
            target = t; holder = g;
            ints = new int[] { 1, -2, 3 }; floats = new float[] { 0.5f, 1e-7f }; bytes = new byte[] { 9, 8, 7, 6, 5 };
            flags = new bool[] { true, false, true }; strings = new string[] { "a", "", "ccc", "a\0b" };
            v2s = new Vector2[] { v2 }; v3s = new Vector3[] { v3, -v3 }; v4s = new Vector4[] { v4 };
            turns = new Quaternion[] { turn }; matrices = new Matrix4x4[] { matrix, Matrix4x4.identity };
            tints = new Color[] { tint }; tints32 = new Color32[] { tint32, new Color32(5, 6, 7, 8) };
            areas = new Rect[] { area }; masks = new LayerMask[] { mask };
            smallKinds = new SmallKind[] { SmallKind.One, SmallKind.Two }; wideKinds = new WideKind[] { WideKind.Big };
            targets = new Transform[] { t, null, t };
            intList = new List<int>(8); intList.Add(4); intList.Add(5); intList.Add(6);
            stringList = new List<string> { "x", "yy" }; targetList = new List<Transform> { null, t };
            Inner first = new Inner(); first.number = 1; first.label = "one"; first.offset = v3; first.target = t;
            Inner second = new Inner(); second.number = 2; second.label = "t\0wo";
            outer = new Outer(); outer.inner = first; outer.inners = new Inner[] { second, first };
            outer.innerList = new List<Inner> { second }; outer.weight = 2.5f;
        }
    }
}
