using OrvexEngine;

// Showing the run of items that meets the window and hiding the ones that
// left it. The pass starts at the item the scroll position points at and
// walks outwards, so its cost follows the number of items near the window,
// not the length of the list; the two shown lists are swapped, never made.
public partial class UIScrollingList
{
    public void UpdateShownItems()
    {
        if (contentHolder == null || items.Count == 0 || !hideOutside || !gameObject.active)
            return;
        Vector3 m = contentHolder.transform.localPosition;
        bool horizontal = layoutAxis == ORIENTATION.HORIZONTAL;
        bool forward = layoutDirection == DIRECTION.TtoB_LtoR;
        float half = (horizontal ? windowWorldSize.x : windowWorldSize.y) * 0.5f;
        float offset = horizontal ? m.x : m.y;
        // The window's sides in the holder's space, and the sense in which
        // the list runs from its near side to its far side.
        float low = -half - offset, high = half - offset;
        float toFar = horizontal == forward ? 1f : -1f;
        float nearSide = toFar > 0f ? low : high;
        float farSide = toFar > 0f ? high : low;

        int count = items.Count;
        int g = (int)((count - 1) * Mathf.Clamp01(scrollPosition));
        int first = -1;
        if (HasPassed(items[g], nearSide, toFar, horizontal, forward))
        {
            int k = g - 1;
            while (k >= 0 && HasPassed(items[k], nearSide, toFar, horizontal, forward))
                --k;
            first = k + 1;
        }
        else
        {
            for (int k = g; k < count; ++k)
            {
                if (HasPassed(items[k], nearSide, toFar, horizontal, forward))
                {
                    first = k;
                    break;
                }
            }
        }
        // Wholly past an end: what was shown stays shown.
        if (first < 0)
            return;

        IUIListObject f = items[first];
        Show(f);
        f.ClippingRect = windowRect;
        shownScratch.Add(f);
        int last = first;
        if (!HasPassed(f, farSide, toFar, horizontal, forward))
        {
            for (int i = first + 1; i < count; ++i)
            {
                IUIListObject item = items[i];
                if (!UIControlSupport.Alive(item))
                    continue;
                Show(item);
                shownScratch.Add(item);
                last = i;
                if (HasPassed(item, farSide, toFar, horizontal, forward))
                {
                    item.ClippingRect = windowRect;
                    break;
                }
                item.Clipped = false;
            }
        }
        HideLeftBehind(first, last);
        System.Collections.Generic.List<IUIListObject> swap = shownItems;
        shownItems = shownScratch;
        shownScratch = swap;
        shownScratch.Clear();
    }

    // Whether the item's edge towards the far side is at the side or past it.
    static bool HasPassed(IUIListObject item, float side, float toFar, bool horizontal, bool forward)
    {
        if (!UIControlSupport.Alive(item))
            return false;
        Vector3 p = item.transform.localPosition;
        float trailing;
        if (horizontal)
            trailing = p.x + (forward ? item.BottomRightEdge.x : item.TopLeftEdge.x);
        else
            trailing = p.y + (forward ? item.BottomRightEdge.y : item.TopLeftEdge.y);
        return (trailing - side) * toFar >= 0f;
    }

    static void Show(IUIListObject item)
    {
        GameObject go = item.gameObject;
        if (!go.active)
            go.SetActiveRecursively(true);
        item.Hide(false);
    }

    // The items shown before that are outside the new run, from either end of
    // the old list; shown ones in its middle are all inside the run.
    void HideLeftBehind(int first, int last)
    {
        int oldCount = shownItems.Count;
        if (oldCount == 0)
            return;
        if (IndexOf(shownItems[0]) > last || IndexOf(shownItems[oldCount - 1]) < first)
        {
            for (int i = 0; i < oldCount; ++i)
                HideItem(shownItems[i]);
            return;
        }
        int front = 0;
        while (front < oldCount && IndexOf(shownItems[front]) < first)
            HideItem(shownItems[front++]);
        for (int back = oldCount - 1; back >= front && IndexOf(shownItems[back]) > last; --back)
            HideItem(shownItems[back]);
    }

    static int IndexOf(IUIListObject item)
    {
        return UIControlSupport.Alive(item) ? item.Index : -1;
    }

    static void HideItem(IUIListObject item)
    {
        if (!UIControlSupport.Alive(item))
            return;
        item.Hide(true);
        if (!item.Managed)
            item.gameObject.SetActiveRecursively(false);
    }
}
