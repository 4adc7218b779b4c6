using System;
using System.Collections.Generic;
using OrvexEngine;

namespace OrvexTests
{
    // Collects the failures of one table run; the C++ half prints them.
    public sealed class MathCheck
    {
        private readonly List<string> m_Failures = new List<string>();
        private int m_Checks;

        public string[] Failures()
        {
            return m_Failures.ToArray();
        }

        public int Checks
        {
            get { return m_Checks; }
        }

        private void Fail(string name, string text)
        {
            m_Failures.Add(name + ": " + text);
        }

        public static float FromBits(int bits)
        {
            return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
        }

        public static int Bits(float value)
        {
            return BitConverter.ToInt32(BitConverter.GetBytes(value), 0);
        }

        private static string Show(float f)
        {
            return f.ToString("R") + " [0x" + Bits(f).ToString("X8") + "]";
        }

        public void True(string name, bool condition)
        {
            ++m_Checks;
            if (!condition)
                Fail(name, "expected true");
        }

        public void False(string name, bool condition)
        {
            ++m_Checks;
            if (condition)
                Fail(name, "expected false");
        }

        public void Int(string name, int actual, int expected)
        {
            ++m_Checks;
            if (actual != expected)
                Fail(name, actual + " != expected " + expected);
        }

        public void Text(string name, string actual, string expected)
        {
            ++m_Checks;
            if (actual != expected)
                Fail(name, "\"" + actual + "\" != expected \"" + expected + "\"");
        }

        // The same bits (so NaN matches NaN and -0 does not match +0).
        public void Exact(string name, float actual, float expected)
        {
            ++m_Checks;
            if (Bits(actual) != Bits(expected) && !(Single.IsNaN(actual) && Single.IsNaN(expected)))
                Fail(name, Show(actual) + " != expected " + Show(expected));
        }

        public void Near(string name, float actual, float expected, float tolerance)
        {
            ++m_Checks;
            if (!(Math.Abs(actual - expected) <= tolerance))
                Fail(name, Show(actual) + " not within " + tolerance + " of " + Show(expected));
        }

        public void Exact(string name, Vector3 actual, Vector3 expected)
        {
            Exact(name + ".x", actual.x, expected.x);
            Exact(name + ".y", actual.y, expected.y);
            Exact(name + ".z", actual.z, expected.z);
        }

        public void Near(string name, Vector3 actual, Vector3 expected, float tolerance)
        {
            Near(name + ".x", actual.x, expected.x, tolerance);
            Near(name + ".y", actual.y, expected.y, tolerance);
            Near(name + ".z", actual.z, expected.z, tolerance);
        }

        public void Exact(string name, Quaternion actual, Quaternion expected)
        {
            Exact(name + ".x", actual.x, expected.x);
            Exact(name + ".y", actual.y, expected.y);
            Exact(name + ".z", actual.z, expected.z);
            Exact(name + ".w", actual.w, expected.w);
        }

        public void Near(string name, Quaternion actual, Quaternion expected, float tolerance)
        {
            Near(name + ".x", actual.x, expected.x, tolerance);
            Near(name + ".y", actual.y, expected.y, tolerance);
            Near(name + ".z", actual.z, expected.z, tolerance);
            Near(name + ".w", actual.w, expected.w, tolerance);
        }

        public void Exact(string name, Matrix4x4 actual, Matrix4x4 expected)
        {
            for (int i = 0; i < 16; ++i)
                Exact(name + "[" + i + "]", actual[i], expected[i]);
        }

        public void Near(string name, Matrix4x4 actual, Matrix4x4 expected, float tolerance)
        {
            for (int i = 0; i < 16; ++i)
                Near(name + "[" + i + "]", actual[i], expected[i], tolerance);
        }

        // The action must throw exactly T.
        public void Throws<T>(string name, Action action) where T : Exception
        {
            ++m_Checks;
            try
            {
                action();
                Fail(name, "no exception, expected " + typeof(T).Name);
            }
            catch (Exception e)
            {
                if (e.GetType() != typeof(T))
                    Fail(name, e.GetType().Name + " thrown, expected " + typeof(T).Name);
            }
        }
    }
}
