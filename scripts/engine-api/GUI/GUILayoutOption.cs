namespace OrvexEngine
{
    // What a layout option sets on the entry or group it is given to.
    internal enum GUILayoutOptionKind
    {
        fixedWidth = 0,
        fixedHeight = 1,
        minWidth = 2,
        maxWidth = 3,
        minHeight = 4,
        maxHeight = 5,
        stretchWidth = 6,
        stretchHeight = 7,
        // 8 to 12 carry no behaviour.
        alignStart = 8,
        alignMiddle = 9,
        alignEnd = 10,
        alignJustify = 11,
        equalSize = 12,
        spacing = 13
    }

    // A layout request attached to a control: a size limit, a stretch weight
    // or a group's spacing. Sizes are boxed floats, weights and spacing boxed
    // integers; the wrong box type fails with an invalid cast when applied.
    public sealed class GUILayoutOption
    {
        internal object value;
        internal GUILayoutOptionKind kind;

        internal GUILayoutOption(GUILayoutOptionKind kind, object value)
        {
            this.value = value;
            this.kind = kind;
        }
    }
}
