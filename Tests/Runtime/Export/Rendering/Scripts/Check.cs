using System;
using System.Collections.Generic;
using OrvexEngine;

namespace OrvexTests
{
    // Collects the failures of one table of cases.
    internal sealed class Check
    {
        public readonly List<string> Failures = new List<string>();

        public void That(bool condition, string what)
        {
            if (!condition)
                Failures.Add(what);
        }

        public void Same<T>(T[] actual, T[] expected, string what)
        {
            if (actual == null)
            {
                Failures.Add(what + ": null");
                return;
            }
            if (actual.Length != expected.Length)
            {
                Failures.Add(what + ": " + actual.Length + " elements instead of " + expected.Length);
                return;
            }
            for (int i = 0; i < actual.Length; ++i)
            {
                if (!actual[i].Equals(expected[i]))
                {
                    Failures.Add(what + "[" + i + "]: " + actual[i] + " instead of " + expected[i]);
                    return;
                }
            }
        }

        public void Empty<T>(T[] actual, string what)
        {
            Same(actual, new T[0], what);
        }

        // The exception of the action, which must be T with an empty message
        // when `emptyMessage` is set.
        public void Throws<T>(string what, Action action, bool emptyMessage = true) where T : Exception
        {
            try
            {
                action();
                Failures.Add(what + ": no exception");
            }
            catch (T e)
            {
                if (emptyMessage && e.Message != "")
                    Failures.Add(what + ": message '" + e.Message + "'");
            }
            catch (Exception e)
            {
                Failures.Add(what + ": " + e.GetType().Name + " " + e.Message);
            }
        }

        public string[] Result()
        {
            return Failures.ToArray();
        }
    }
}
