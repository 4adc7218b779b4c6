using System.Collections;
using System.Runtime.CompilerServices;

namespace OrvexEngine
{
    // Plays animation clips on the hierarchy under its game object. Its
    // states can be walked with foreach; the count is read again at every
    // step, so states added during the walk are seen.
    public sealed class Animation : Behaviour, IEnumerable
    {
        public extern AnimationClip clip
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool isPlaying
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool IsPlaying(string name);

        // Mode 0 stops the other states of the same layer.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool Play(string animation, int mode);

        public bool Play(string animation)
        {
            return Play(animation, 0);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Blend(string animation, float targetWeight, float fadeLength);

        public void Blend(string animation)
        {
            Blend(animation, 1.0f, 0.3f);
        }

        public AnimationState this[string name]
        {
            get { return GetState(name); }
        }

        public IEnumerator GetEnumerator()
        {
            return new Enumerator(this);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern AnimationState GetState(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern AnimationState GetStateAtIndex(int index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern int GetStateCount();

        private sealed class Enumerator : IEnumerator
        {
            private Animation m_Outer;
            private int m_CurrentIndex = -1;

            internal Enumerator(Animation outer)
            {
                m_Outer = outer;
            }

            public object Current
            {
                get { return m_Outer.GetStateAtIndex(m_CurrentIndex); }
            }

            public bool MoveNext()
            {
                int count = m_Outer.GetStateCount();
                m_CurrentIndex++;
                return m_CurrentIndex < count;
            }

            public void Reset()
            {
                m_CurrentIndex = -1;
            }
        }
    }
}
