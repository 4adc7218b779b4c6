using System.Runtime.CompilerServices;

namespace BenchmarkScripts
{
    // Loops that run inside the runtime, so that each measured call is one
    // managed-to-engine (or managed-to-managed) call and nothing else.
    public class Probe
    {
        private static int s_Updates;

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void EmptyCall();

        [MethodImpl(MethodImplOptions.NoInlining)]
        private static void EmptyManaged()
        {
        }

        // A frame's touches read as scripts read them: the array, or the count
        // and one GetTouch each; both add up the positions.
        public static float ReadTouchesArray(int frames)
        {
            float sum = 0.0f;
            for (int frame = 0; frame < frames; ++frame)
            {
                OrvexEngine.Touch[] touches = OrvexEngine.Input.touches;
                for (int i = 0; i < touches.Length; ++i)
                    sum += touches[i].position.x;
            }
            return sum;
        }

        public static float ReadTouchesOneByOne(int frames)
        {
            float sum = 0.0f;
            for (int frame = 0; frame < frames; ++frame)
            {
                int count = OrvexEngine.Input.touchCount;
                for (int i = 0; i < count; ++i)
                    sum += OrvexEngine.Input.GetTouch(i).position.x;
            }
            return sum;
        }

        public static int CallEmptyInternal(int count)
        {
            for (int i = 0; i < count; ++i)
                EmptyCall();
            return count;
        }

        public static int CallEmptyManaged(int count)
        {
            for (int i = 0; i < count; ++i)
                EmptyManaged();
            return count;
        }

        // The engine resolves the object and makes a new string of its name.
        public static int CallGetNameInternal(OrvexEngine.Object target, int count)
        {
            int length = 0;
            for (int i = 0; i < count; ++i)
                length += target.name.Length;
            return length;
        }

        public static int CallGetNameManaged(NamedThing target, int count)
        {
            int length = 0;
            for (int i = 0; i < count; ++i)
                length += target.Name.Length;
            return length;
        }

        public static int CallGetNameManagedCopy(NamedThing target, int count)
        {
            int length = 0;
            for (int i = 0; i < count; ++i)
                length += target.NameCopy.Length;
            return length;
        }

        // An internal call with the shape of Transform.INTERNAL_get_position
        // (receiver, value by address) that does nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void EmptyVectorCall(object self, out OrvexEngine.Vector3 value);

        public static int CallEmptyVectorInternal(object target, int count)
        {
            OrvexEngine.Vector3 value;
            float sum = 0f;
            for (int i = 0; i < count; ++i)
            {
                EmptyVectorCall(target, out value);
                sum += value.x;
            }
            return (int)sum;
        }

        // transform.position: resolve the transform, walk its parents, copy
        // the vector out.
        public static int CallGetPosition(OrvexEngine.Transform target, int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; ++i)
                sum += target.position.x;
            return (int)sum;
        }

        // transform.position = v: resolve, store and send the change message.
        public static int CallSetPosition(OrvexEngine.Transform target, int count)
        {
            OrvexEngine.Vector3 position = new OrvexEngine.Vector3(0f, 1f, 2f);
            for (int i = 0; i < count; ++i)
            {
                position.x = i;
                target.position = position;
            }
            return count;
        }

        // What the update lists call once per behaviour and frame.
        public void Update()
        {
            ++s_Updates;
        }
    }

    // The managed twin of an engine object with a name.
    public class NamedThing
    {
        private string m_Name = "Benchmark";

        public string Name
        {
            [MethodImpl(MethodImplOptions.NoInlining)]
            get { return m_Name; }
        }

        // A new string each call, as the engine's getter makes one.
        public string NameCopy
        {
            [MethodImpl(MethodImplOptions.NoInlining)]
            get { return new string(m_Name.ToCharArray()); }
        }
    }
}
