using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // What a script learns about a received call or state: when it was sent
    // (the sender's clock in seconds; -1 when it sent no time), by whom, and
    // the network view it is for. The engine's layout: double, int, the view ID.
    [StructLayout(LayoutKind.Sequential)]
    public struct NetworkMessageInfo
    {
        private double m_TimeStamp;
        private NetworkPlayer m_Sender;
        private NetworkViewID m_ViewID;

        public double timestamp
        {
            get { return m_TimeStamp; }
        }

        public NetworkPlayer sender
        {
            get { return m_Sender; }
        }

        // Null when no view of that ID exists here.
        public NetworkView networkView
        {
            get { return NetworkView.Find(m_ViewID); }
        }
    }
}
