namespace OrvexEngine
{
    // What a scroll view keeps under its control ID between events. A
    // position set here (wheel, scroll-to) reaches the caller through apply
    // in the next GUI.BeginScrollView of that view.
    internal sealed class ScrollViewState
    {
        public Rect position;
        public Rect visibleRect;
        public Vector2 scrollPosition;
        public bool apply;
        public bool scrollToPending;
        public Rect scrollTo;

        // rect is in screen coordinates. Rectangles asked for while one is
        // pending are merged into it.
        public void ScrollTo(Rect rect)
        {
            if (scrollToPending)
            {
                scrollTo = Rect.MinMaxRect(Mathf.Min(scrollTo.xMin, rect.xMin), Mathf.Min(scrollTo.yMin, rect.yMin),
                    Mathf.Max(scrollTo.xMax, rect.xMax), Mathf.Max(scrollTo.yMax, rect.yMax));
                return;
            }
            scrollToPending = true;
            scrollTo = rect;
            float vx = visibleRect.x + scrollPosition.x;
            float vy = visibleRect.y + scrollPosition.y;
            if (scrollTo.xMax > vx + visibleRect.width)
                scrollPosition.x += scrollTo.xMax - (vx + visibleRect.width);
            if (vx > scrollTo.x)
                scrollPosition.x -= vx - scrollTo.x;
            if (scrollTo.yMax > vy + visibleRect.height)
                scrollPosition.y += scrollTo.yMax - (vy + visibleRect.height);
            if (vy > scrollTo.y)
                scrollPosition.y -= vy - scrollTo.y;
            apply = true;
            scrollToPending = false;
        }
    }
}
