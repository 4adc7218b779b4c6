namespace BehaviourTests
{
    public static class SwipeProbe
    {
        public static float Measure(float startY, float endY, int screenClass, int deviceClass, bool tablet, float cap)
        {
            return SwipePower.Measure(startY, endY, screenClass, deviceClass, tablet, cap);
        }
    }
}
