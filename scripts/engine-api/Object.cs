using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The script face of an engine object. The engine writes both fields when
    // it binds this object and clears the pointer when the engine object is
    // destroyed; from then on the object compares equal to null while keeping
    // its instance ID.
    [StructLayout(LayoutKind.Sequential)]
    public class Object
    {
        private int instanceID;
#pragma warning disable 0649 // written by the engine only
        // Read in place by getters that answer without an internal call.
        internal IntPtr enginePtr;
#pragma warning restore 0649

        public int GetInstanceID()
        {
            return instanceID;
        }

        public override int GetHashCode()
        {
            return instanceID;
        }

        public override bool Equals(object o)
        {
            return CompareBaseObjects(this, o as Object);
        }

        public static bool operator ==(Object x, Object y)
        {
            return CompareBaseObjects(x, y);
        }

        public static bool operator !=(Object x, Object y)
        {
            return !CompareBaseObjects(x, y);
        }

        // The "exists" test: false for null and for a destroyed object.
        public static implicit operator bool(Object exists)
        {
            return !CompareBaseObjects(exists, null);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern bool CompareBaseObjects(Object lhs, Object rhs);

        public extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public override extern string ToString();

        public static Object Instantiate(Object original)
        {
            if ((object)original == null)
                throw new ArgumentException("The thing you want to instantiate is null.");
            return Internal_CloneSingle(original);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Object Internal_CloneSingle(Object data);

        public static Object Instantiate(Object original, Vector3 position, Quaternion rotation)
        {
            if ((object)original == null)
                throw new ArgumentException("The object you want to instantiate at a position is null.");
            return INTERNAL_CALL_Internal_InstantiateSingle(original, ref position, ref rotation);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Object INTERNAL_CALL_Internal_InstantiateSingle(Object data, ref Vector3 pos, ref Quaternion rot);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Destroy(Object obj, float t);

        // Keeps the object, and what it references, alive across plain level loads.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DontDestroyOnLoad(Object target);

        public static void Destroy(Object obj)
        {
            Destroy(obj, 0.0f);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyImmediate(Object obj, bool allowDestroyingAssets);

        public static void DestroyImmediate(Object obj)
        {
            DestroyImmediate(obj, false);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfType(Type type);

        public static Object FindObjectOfType(Type type)
        {
            Object[] objects = FindObjectsOfType(type);
            if (objects != null && objects.Length > 0)
                return objects[0];
            return null;
        }
    }
}
