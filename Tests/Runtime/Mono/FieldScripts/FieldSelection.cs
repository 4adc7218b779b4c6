#pragma warning disable 0649 // fields only the serializer reads
using System;
using System.Collections.Generic;
using OrvexEngine;

namespace ScriptFieldTests
{
    // The example of the field layout: an int, a float array, a reference.
    public class WorkedExample : MonoBehaviour
    {
        public int count;
        public float[] weights;
        public Transform target;
    }

    public class SkippedFields : MonoBehaviour
    {
        public const int constant = 1;
        public static int shared;
        public readonly int fixedValue = 2;
        [NonSerialized] public int notSerialized;
        private int hiddenPrivate;
        protected int hiddenProtected;
        internal int hiddenInternal;
        [SerializeField] private int shownPrivate;
        [SerializeField] protected int shownProtected;
        public long wide;
        public short narrow;
        public char letter;
        public uint unsigned;
        public object anything;
        public double[] doubles;
        public Bounds[] boxes;
        public int[,] grid;
        public Dictionary<int, int> table;
        public ShortKind shortKind;
        public LongKind[] longKinds;
        public KitchenSink self;
        public int last;

        public int Sum() { return hiddenPrivate + hiddenProtected + hiddenInternal + shownPrivate + shownProtected; }
    }

    [SerializePrivateVariables]
    public class OpenBase : MonoBehaviour
    {
        private int basePrivate;
        public int basePublic;
        public int Get() { return basePrivate; }
    }

    // The attribute of the base opens the base's own private fields only.
    public class OpenDerived : OpenBase
    {
        private int derivedPrivate;
        public int derivedPublic;
        public int GetDerived() { return derivedPrivate; }
    }

    public class Reordered : MonoBehaviour
    {
        public float derivedPublic;
        public int basePublic;
    }

    public class NotMarked
    {
        public int value;
    }

    [Serializable]
    public struct MarkedStruct
    {
        public int value;
    }

    [Serializable]
    public class Link
    {
        public int depth;
        public Link self;
        public Chain next;
    }

    // Two classes that hold each other: only the depth limit ends them.
    [Serializable]
    public class Chain
    {
        public int depth;
        public ChainLink next;
        public int after;
        public int[] numbers;
    }

    [Serializable]
    public class ChainLink
    {
        public int depth;
        public Chain next;
        public int after;
        public int[] numbers;
    }

    public class NestedHolder : MonoBehaviour
    {
        public NotMarked notMarked;
        public MarkedStruct markedStruct;
        public System.Collections.ArrayList libraryClass;
        public Link link;
        public Chain chain;
        public AnimationCurve curve;
        public List<int> list;
        public Outer outer;
        public Inner[] inners;
        public List<Inner> innerList;
    }

    public class ArrayAndList : MonoBehaviour
    {
        public int[] asArray;
        public List<int> asList;
        public bool flag;
        public int after;
    }

    [Serializable]
    public class Constructed
    {
        public static int constructed;
        public int value = 41;
        [NonSerialized] public int marker;
        public Constructed() { ++constructed; }
    }

    [Serializable]
    public class Throwing
    {
        public int value = 5;
        public Throwing() { throw new InvalidOperationException("constructor refused"); }
    }

    public class ConstructedHolder : MonoBehaviour
    {
        public Constructed single;
        public Constructed[] many;
        public List<Constructed> listed;
        public Throwing throwing;
        public int tail;
    }

    // Serializes nothing: a long is no serialized kind.
    [Serializable]
    public class Empty
    {
        public long ignored;
    }

    public class EmptyHolder : MonoBehaviour
    {
        public Empty[] items = new Empty[5];
        public int tail = 9;
    }

    // The same fields as WorkedExample with one more: data written by one
    // does not fit the other.
    public class WorkedExampleGrown : MonoBehaviour
    {
        public int count;
        public float[] weights;
        public Transform target;
        public string added;
    }

    public class CurveHolder : MonoBehaviour
    {
        public AnimationCurve curve;
    }
}
