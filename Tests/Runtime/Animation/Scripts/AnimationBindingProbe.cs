using System;
using System.Collections.Generic;
using System.Runtime.Serialization;
using OrvexEngine;

namespace OrvexTests
{
    // The script half of the animation binding tests, under the probe name
    // the binding test support calls. The tables return their failures.
    public static class BindingProbe
    {
        private sealed class Check
        {
            public readonly List<string> Failures = new List<string>();

            public void That(bool condition, string what)
            {
                if (!condition)
                    Failures.Add(what);
            }

            public void Near(float actual, float expected, string what)
            {
                if (!(Math.Abs(actual - expected) <= 1e-5f))
                    Failures.Add(what + ": " + actual.ToString("R") + " instead of " + expected.ToString("R"));
            }

            public void Key(Keyframe key, float time, float value, float inTangent, float outTangent, string what)
            {
                Near(key.time, time, what + " time");
                Near(key.value, value, what + " value");
                Near(key.inTangent, inTangent, what + " in");
                Near(key.outTangent, outTangent, what + " out");
            }

            public void Throws<T>(string what, Action action) where T : Exception
            {
                try
                {
                    action();
                    Failures.Add(what + ": no exception");
                }
                catch (T e)
                {
                    if (e.Message != "")
                        Failures.Add(what + ": message '" + e.Message + "'");
                }
                catch (Exception e)
                {
                    Failures.Add(what + ": " + e.GetType().Name);
                }
            }
        }

        private static float[] Times(AnimationCurve curve)
        {
            Keyframe[] keys = curve.keys;
            float[] times = new float[keys.Length];
            for (int i = 0; i < keys.Length; ++i)
                times[i] = keys[i].time;
            return times;
        }

        private static bool Same(float[] a, params float[] b)
        {
            if (a.Length != b.Length)
                return false;
            for (int i = 0; i < a.Length; ++i)
            {
                if (a[i] != b[i])
                    return false;
            }
            return true;
        }

        public static string[] BuildingCurves()
        {
            Check c = new Check();
            AnimationCurve linear = AnimationCurve.Linear(0, 0, 2, 4);
            c.That(linear.length == 2, "Linear has two keys");
            c.Key(linear[0], 0, 0, 0, 2, "Linear first");
            c.Key(linear[1], 2, 4, 2, 0, "Linear last");
            c.Near(linear.Evaluate(1), 2, "Linear in the middle");

            AnimationCurve ease = AnimationCurve.EaseInOut(0, 0, 1, 1);
            c.Key(ease[0], 0, 0, 0, 0, "EaseInOut first");
            c.Key(ease[1], 1, 1, 0, 0, "EaseInOut last");
            c.Near(ease.Evaluate(0.25f), 0.15625f, "EaseInOut is the smooth step");

            AnimationCurve same = AnimationCurve.Linear(1, 0, 1, 5);
            c.That(float.IsInfinity(same[0].outTangent), "Linear over no time gives an infinite slope, no exception");

            AnimationCurve empty = new AnimationCurve();
            c.That(empty.length == 0 && empty.keys.Length == 0, "a new curve has no keys");
            c.That(empty.Evaluate(3) == 0, "an empty curve evaluates to 0");

            AnimationCurve unsorted = new AnimationCurve(new Keyframe(2, 2), new Keyframe(0, 0), new Keyframe(1, 1));
            c.That(Same(Times(unsorted), 0, 1, 2), "constructed keys are sorted");
            unsorted.keys = new Keyframe[] { new Keyframe(5, 1), new Keyframe(3, 1) };
            c.That(Same(Times(unsorted), 3, 5), "set keys are sorted");
            Keyframe[] copy = unsorted.keys;
            copy[0].time = 99;
            c.That(unsorted[0].time == 3, "the keys array is a copy");
            return c.Failures.ToArray();
        }

        public static string[] EditingCurves()
        {
            Check c = new Check();
            AnimationCurve curve = new AnimationCurve(new Keyframe(0, 0), new Keyframe(2, 2));
            c.That(curve.AddKey(1, 5) == 1, "AddKey(1, 5) lands in the middle");
            c.Key(curve[0], 0, 0, 5, 5, "smoothed first");
            c.Key(curve[1], 1, 5, 1, 1, "smoothed middle");
            c.Key(curve[2], 2, 2, -3, -3, "smoothed last");
            c.That(curve.AddKey(1, 7) == -1, "AddKey on a taken time");
            c.That(curve.AddKey(new Keyframe(1, 9)) == -1, "AddKey(Keyframe) on a taken time");
            c.That(curve.AddKey(new Keyframe(float.NaN, 9)) == -1, "AddKey with a NaN time");
            c.That(curve.AddKey(new Keyframe(float.PositiveInfinity, 9)) == -1, "AddKey with an infinite time");
            c.That(curve.AddKey(new Keyframe(3, 1, 7, 8)) == 3, "AddKey(Keyframe) at the end");
            c.Key(curve[3], 3, 1, 7, 8, "the slopes as given");

            c.That(curve.MoveKey(1, new Keyframe(2.000005f, 42)) == 1, "MoveKey next to a neighbour");
            c.Key(curve[1], 1, 42, 0, 0, "the moved key keeps its time");
            c.That(curve.MoveKey(1, new Keyframe(float.NaN, 1)) == -1, "MoveKey to a NaN time");
            c.That(curve.length == 4, "a refused move loses nothing");
            c.That(curve.MoveKey(1, new Keyframe(2.5f, 42)) == 2, "MoveKey between the last two");

            curve.RemoveKey(0);
            c.That(Same(Times(curve), 2, 2.5f, 3), "RemoveKey");
            curve.SmoothTangents(1, 0);
            // (42 - 2) / 0.5 and (1 - 42) / 0.5, weighed equally.
            c.Near(curve[1].inTangent, -1, "SmoothTangents with weight 0 averages");
            c.Near(curve[1].outTangent, -1, "SmoothTangents sets both slopes");

            WrapMode[,] modes = { { WrapMode.Once, WrapMode.HoldAtEnd }, { WrapMode.Default, WrapMode.HoldAtEnd },
                                  { WrapMode.Loop, WrapMode.Loop }, { WrapMode.PingPong, WrapMode.PingPong } };
            for (int i = 0; i < modes.GetLength(0); ++i)
            {
                curve.preWrapMode = modes[i, 0];
                curve.postWrapMode = modes[i, 0];
                c.That(curve.preWrapMode == modes[i, 1] && curve.postWrapMode == modes[i, 1],
                       modes[i, 0] + " reads back as " + modes[i, 1]);
            }

            AnimationCurve looped = new AnimationCurve(new Keyframe(0, 0), new Keyframe(1, 1));
            looped.postWrapMode = WrapMode.Loop;
            c.Near(looped.Evaluate(10.25f), 0.15625f, "Evaluate loops");
            return c.Failures.ToArray();
        }

        public static string[] BadIndexes()
        {
            Check c = new Check();
            AnimationCurve curve = new AnimationCurve(new Keyframe(0, 0));
            foreach (int index in new int[] { -1, 1 })
            {
                string at = "[" + index + "]";
                c.Throws<IndexOutOfRangeException>("MoveKey" + at, delegate { curve.MoveKey(index, new Keyframe(5, 5)); });
                c.Throws<IndexOutOfRangeException>("RemoveKey" + at, delegate { curve.RemoveKey(index); });
                c.Throws<IndexOutOfRangeException>("SmoothTangents" + at, delegate { curve.SmoothTangents(index, 0); });
                c.Throws<IndexOutOfRangeException>("indexer" + at, delegate { Keyframe k = curve[index]; });
            }
            c.That(curve.length == 1 && curve[0].time == 0, "nothing changed");
            return c.Failures.ToArray();
        }

        // A curve object whose engine curve was never made.
        public static string[] CurvesWithoutTheirEngineCurve()
        {
            Check c = new Check();
            AnimationCurve curve = (AnimationCurve)FormatterServices.GetUninitializedObject(typeof(AnimationCurve));
            c.Throws<NullReferenceException>("Evaluate", delegate { curve.Evaluate(1); });
            c.Throws<NullReferenceException>("length", delegate { int n = curve.length; });
            c.Throws<NullReferenceException>("keys", delegate { Keyframe[] k = curve.keys; });
            c.Throws<NullReferenceException>("keys =", delegate { curve.keys = new Keyframe[0]; });
            c.Throws<NullReferenceException>("AddKey", delegate { curve.AddKey(1, 1); });
            c.Throws<NullReferenceException>("AddKey(Keyframe)", delegate { curve.AddKey(new Keyframe(1, 1)); });
            c.Throws<NullReferenceException>("MoveKey", delegate { curve.MoveKey(0, new Keyframe(1, 1)); });
            c.Throws<NullReferenceException>("RemoveKey", delegate { curve.RemoveKey(0); });
            c.Throws<NullReferenceException>("SmoothTangents", delegate { curve.SmoothTangents(0, 0); });
            c.Throws<NullReferenceException>("indexer", delegate { Keyframe k = curve[0]; });
            c.Throws<NullReferenceException>("preWrapMode", delegate { WrapMode m = curve.preWrapMode; });
            c.Throws<NullReferenceException>("postWrapMode =", delegate { curve.postWrapMode = WrapMode.Loop; });
            return c.Failures.ToArray();
        }

        public static int KeepsUsableKeys()
        {
            AnimationCurve curve = new AnimationCurve(new Keyframe(float.NaN, 1), new Keyframe(0, 0),
                                                      new Keyframe(1, float.NaN), new Keyframe(2, 2));
            return curve.length;
        }

        public static float ClipLength(AnimationClip clip)
        {
            return clip.length;
        }
    }
}
