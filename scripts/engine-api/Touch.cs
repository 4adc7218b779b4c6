namespace OrvexEngine
{
    // One finger on the screen in this frame, as the shell's touch slots hold
    // it: positions in pixels from the bottom left, movement and time summed
    // over the frame.
    public struct Touch
    {
#pragma warning disable 0649 // written by the engine only
        private int m_FingerId;
        private Vector2 m_Position;
        private Vector2 m_PositionDelta;
        private float m_TimeDelta;
        private int m_TapCount;
        private int m_Phase;
#pragma warning restore 0649

        public int fingerId { get { return m_FingerId; } }
        public Vector2 position { get { return m_Position; } }
        public Vector2 deltaPosition { get { return m_PositionDelta; } }
        public float deltaTime { get { return m_TimeDelta; } }
        public int tapCount { get { return m_TapCount; } }
        public TouchPhase phase { get { return (TouchPhase)m_Phase; } }
    }
}
