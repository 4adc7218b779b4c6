using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The stream OnSerializeNetworkView writes a network view's state into or
    // reads it from: the same calls in both directions. Floats, vectors and
    // rotations take the largest change that still counts as no change
    // (maxDelta); an unchanged value costs one bit in delta-compressed views.
    // Valid only during the call it is handed to.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class BitStream
    {
        internal IntPtr packerPtr;

        internal BitStream()
        {
        }

        public extern bool isReading
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public bool isWriting
        {
            get { return !isReading; }
        }

        public void Serialize(ref bool value)
        {
            Serializeb(ref value);
        }

        public void Serialize(ref byte value)
        {
            Serializec(ref value);
        }

        public void Serialize(ref int value)
        {
            Serializei(ref value);
        }

        public void Serialize(ref uint value)
        {
            Serializeu(ref value);
        }

        public void Serialize(ref float value)
        {
            Serialize(ref value, 0.00001F);
        }

        public void Serialize(ref float value, float maxDelta)
        {
            Serializef(ref value, maxDelta);
        }

        public void Serialize(ref Vector3 value)
        {
            Serialize(ref value, 0.00001F);
        }

        public void Serialize(ref Vector3 value, float maxDelta)
        {
            Serializev(ref value, maxDelta);
        }

        public void Serialize(ref Quaternion value)
        {
            Serialize(ref value, 0.00001F);
        }

        public void Serialize(ref Quaternion value, float maxDelta)
        {
            Serializeq(ref value, maxDelta);
        }

        public void Serialize(ref NetworkViewID value)
        {
            Serializen(ref value);
        }

        public void Serialize(ref NetworkPlayer value)
        {
            int index = value.index;
            Serializei(ref index);
            value = new NetworkPlayer(index);
        }

        // The length goes first, then the bytes.
        public void Serialize(ref byte[] value)
        {
            int length = value == null ? 0 : value.Length;
            Serializei(ref length);
            Internal_SerializeBlock(ref value, length);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Serializeb(ref bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Serializec(ref byte value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Serializei(ref int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Serializeu(ref uint value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Serializef(ref float value, float maxDelta);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Serializev(ref Vector3 value, float maxDelta);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Serializeq(ref Quaternion value, float maxDelta);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Serializen(ref NetworkViewID value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Internal_SerializeBlock(ref byte[] value, int length);
    }
}
