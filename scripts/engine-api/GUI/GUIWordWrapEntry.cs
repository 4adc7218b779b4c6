namespace OrvexEngine
{
    // A layout entry for word-wrapped text: its height is measured for the
    // width the width pass gave it.
    internal sealed class GUIWordWrapEntry : GUILayoutEntry
    {
        internal GUIContent content;
        internal float forcedMinHeight;
        internal float forcedMaxHeight;

        public GUIWordWrapEntry(GUIStyle style, GUIContent content, GUILayoutOption[] options)
            : base(0, 0, 0, 0, style)
        {
            this.content = new GUIContent(content);
            ApplyOptions(options);
            forcedMinHeight = minHeight;
            forcedMaxHeight = maxHeight;
        }

        public override void ComputeWidth()
        {
            if (minWidth != 0 && maxWidth != 0)
                return;
            float min, max;
            style.CalcMinMaxWidth(content, out min, out max);
            if (minWidth == 0)
                minWidth = min;
            if (maxWidth == 0)
                maxWidth = max;
        }

        public override void ComputeHeight()
        {
            if (forcedMinHeight != 0 && forcedMaxHeight != 0)
                return;
            float h = style.CalcHeight(content, rect.width);
            minHeight = forcedMinHeight != 0 ? forcedMinHeight : h;
            maxHeight = forcedMaxHeight != 0 ? forcedMaxHeight : h;
        }
    }
}
