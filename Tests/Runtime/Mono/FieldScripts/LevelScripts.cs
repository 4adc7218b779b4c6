using System;
using System.Collections.Generic;
using OrvexEngine;

namespace ScriptFieldTests
{
    // Records in Awake what its fields hold by then.
    public class AwakeReporter : MonoBehaviour
    {
        public static List<string> seen = new List<string>();

        public int count;
        public float[] weights;
        public Transform target;
        public string label;
        public Outer outer;

        void Awake()
        {
            string weightText = weights == null ? "null" : string.Join(" ", Array.ConvertAll(weights, w => w.ToString()));
            string targetText = target == null ? "null" : target.gameObject.name;
            string innerText = outer == null || outer.inner == null ? "null" : outer.inner.label;
            seen.Add(count + "|" + weightText + "|" + targetText + "|" + label + "|" + innerText);
        }

        public static string Drain()
        {
            string all = string.Join(";", seen.ToArray());
            seen.Clear();
            return all;
        }
    }
}
