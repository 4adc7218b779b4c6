using System;

namespace OrvexEngine
{
    // The engine's own exception: internal calls raise it by name, and the
    // module throws it too.
    [Serializable]
    public class OrvexException : SystemException
    {
        private const int Result = unchecked((int)0x80004003);
#pragma warning disable 0169 // kept for the layout; never read or written here
        private int m_Reserved;
#pragma warning restore 0169

        public OrvexException()
            : base("An Orvex runtime error occurred.")
        {
            HResult = Result;
        }

        public OrvexException(string message)
            : base(message)
        {
            HResult = Result;
        }

        public OrvexException(string message, Exception innerException)
            : base(message, innerException)
        {
        }
    }
}
