using OrvexEngine;

// The scroll position and seeking an item; adding, inserting and laying out
// items, and the scroll range the layout leaves.
public partial class UIScrollingList
{
    // The pair a range move eases the scroll position between, carried by
    // the move itself.
    sealed class RangeMove
    {
        public float from;
        public float change;
    }

    // ---- the scroll position ----

    // The content for a position, with the motion left as it is. Only a
    // list whose content reaches past its window has a range; any other
    // stays at position 0.
    public void PlaceContent(float p)
    {
        if (float.IsNaN(p))
        {
            Debug.LogWarning("Scrolling list \"" + name + "\" ignores the position NaN; it stays at " + scrollPosition);
            return;
        }
        if (contentHolder == null)
            return;
        float r = scrollRange > 0f ? scrollRange : 0f;
        if (r == 0f || float.IsInfinity(p))
            p = r == 0f ? 0f : Mathf.Clamp01(p);
        bool forward = layoutDirection != DIRECTION.BtoT_RtoL;
        if (layoutAxis == ORIENTATION.VERTICAL)
            contentHolder.transform.localPosition = Vector3.up * ((forward ? 1f : -1f) * r * p);
        else
            contentHolder.transform.localPosition = Vector3.right * ((forward ? -1f : 1f) * r * p);
        scrollPosition = p;
        UpdateShownItems();
        if (positionSlider != null)
            positionSlider.SetValueQuietly(scrollPosition);
    }

    // Every motion stops, then the content is placed.
    public void ScrollTo(float position)
    {
        smoothedSpeed = 0f;
        stepDelta = 0f;
        scrolling = false;
        seeking = false;
        PlaceContent(position);
    }

    public float ScrollPosition
    {
        get { return scrollPosition; }
        set { ScrollTo(value); }
    }

    public IUIListObject SeekTarget
    {
        get { return seekTarget; }
    }

    public float ContentLength
    {
        get { return contentLength; }
    }

    public float ScrollRange
    {
        get { return scrollRange; }
    }

    public int Count
    {
        get { return items.Count; }
    }

    // ---- seeking ----

    public void SeekItem(IUIListObject item, float scrollTime)
    {
        SeekItem(item, scrollTime, seekEasing);
    }

    public void SeekItem(int index, float scrollTime)
    {
        SeekItem(index, scrollTime, seekEasing);
    }

    public void SeekItem(int index, float scrollTime, LumoAnimation.EASING_TYPE easing)
    {
        if (index >= 0 && index < items.Count)
            SeekItem(items[index], scrollTime, easing);
    }

    // An eased scroll that brings the item's origin to the window's centre
    // as far as the range allows; the frame's update plays it.
    public void SeekItem(IUIListObject item, float scrollTime, LumoAnimation.EASING_TYPE easing)
    {
        if (!UIControlSupport.Alive(item) || !ReferenceEquals(item.List, this))
        {
            Debug.LogWarning("Scrolling list \"" + name + "\" cannot scroll to an item that is not one of its own");
            return;
        }
        if (float.IsNaN(scrollTime) || float.IsInfinity(scrollTime) || scrollTime < 0f)
        {
            Debug.LogWarning("Scrolling list \"" + name + "\" scrolls at once: " + scrollTime +
                             " seconds is no time to scroll in");
            scrollTime = 0f;
        }
        seekTarget = item;
        if (pendingItems.Count > 0)
            LayOutPending();
        Vector3 p = item.transform.localPosition;
        float along;
        if (layoutAxis == ORIENTATION.HORIZONTAL)
            along = layoutDirection == DIRECTION.TtoB_LtoR ? p.x : -p.x;
        else
            along = layoutDirection == DIRECTION.TtoB_LtoR ? -p.y : p.y;
        seekTo = scrollRange > 0f ? Mathf.Clamp01(along / scrollRange) : 0f;
        if (float.IsNaN(seekTo))
            seekTo = 0f;
        seekCurve = LumoAnimation.GetInterpolator(easing);
        seekFrom = scrollPosition;
        seekChange = seekTo - scrollPosition;
        seekDuration = scrollTime;
        seekElapsed = 0f;
        seeking = true;
        stepDelta = 0f;
        scrolling = false;
        if (seekStartedDelegate != null)
            seekStartedDelegate(seekTarget);
    }

    // ---- adding ----

    public void AddItem(IUIListObject item)
    {
        AddItem(item, null);
    }

    public void AddItem(IUIListObject item, string text)
    {
        InsertItem(item, items.Count, text, false);
    }

    public void AddItem(GameObject obj)
    {
        IUIListObject item = obj == null ? null : (IUIListObject)obj.GetComponent(typeof(IUIListObject));
        if (item == null)
        {
            Debug.LogWarning("Scrolling list \"" + name + "\" cannot add \"" + (obj == null ? "nothing" : obj.name) +
                             "\": it has no list item component");
            return;
        }
        AddItem(item);
    }

    public IUIListObject CreateItem(GameObject prefab)
    {
        return CreateItem(prefab, items.Count, null, false);
    }

    public IUIListObject CreateItem(GameObject prefab, string text)
    {
        return CreateItem(prefab, items.Count, text, false);
    }

    public void InsertItem(IUIListObject item, int position)
    {
        InsertItem(item, position, null, false);
    }

    public void InsertItem(IUIListObject item, int position, bool animate)
    {
        InsertItem(item, position, null, animate);
    }

    public void InsertItem(IUIListObject item, int position, string text)
    {
        InsertItem(item, position, text, false);
    }

    public IUIListObject CreateItem(GameObject prefab, int position)
    {
        return CreateItem(prefab, position, null, false);
    }

    public IUIListObject CreateItem(GameObject prefab, int position, bool animate)
    {
        return CreateItem(prefab, position, null, animate);
    }

    public IUIListObject CreateItem(GameObject prefab, int position, string text)
    {
        return CreateItem(prefab, position, text, false);
    }

    // A new item under the content holder at the position (clamped into the
    // list). An item in the middle, or an animated insertion, lays the whole
    // list out again; an appended one goes after the last.
    public void InsertItem(IUIListObject item, int position, string text, bool animate)
    {
        if (!UIControlSupport.Alive(item))
        {
            Debug.LogWarning("Scrolling list \"" + name + "\" was given no item to add");
            return;
        }
        if (ReferenceEquals(item.List, this) && Holds(item))
        {
            Debug.LogWarning("Scrolling list \"" + name + "\" already holds \"" + item.name + "\"; it is not added again");
            return;
        }
        animateThisLayout = animate && position < items.Count;
        animateRangeChange = animate;
        Initialize();
        Start();
        GameObject go = item.gameObject;
        if (activateAdded && !go.active)
            go.SetActiveRecursively(true);
        if (!gameObject.active)
            go.SetActiveRecursively(false);
        go.layer = gameObject.layer;
        if (container != null)
            container.AddChild(go);
        Transform t = item.transform;
        t.parent = contentHolder.transform;
        t.localRotation = Quaternion.identity;
        t.localScale = Vector3.one;
        t.localPosition = Vector3.zero;
        item.List = this;
        if (text != null)
            item.Text = text;
        position = Mathf.Clamp(position, 0, items.Count);
        if (hideOutside)
        {
            item.Hide(true);
            if (!item.Managed)
                go.SetActiveRecursively(false);
        }
        item.Index = position;
        pendingItems.Add(item);
        if (position == items.Count)
        {
            items.Add(item);
            shownItems.Add(item);
        }
        else
        {
            insertedMidList = true;
            items.Insert(position, item);
            InsertShown(item);
        }
        if (layoutOnAdd)
            LayOutPending();
    }

    bool Holds(IUIListObject item)
    {
        foreach (IUIListObject held in items)
            if (ReferenceEquals(held, item))
                return true;
        return false;
    }

    // Into the shown list after the item before it, when that one is shown.
    void InsertShown(IUIListObject item)
    {
        if (shownItems.Count == 0)
        {
            shownItems.Add(item);
            return;
        }
        int index = item.Index;
        if (index <= 0)
            return;
        int k = shownItems.IndexOf(items[index - 1]);
        if (k >= 0)
            shownItems.Insert(k + 1, item);
        else if (shownItems[0].Index < index)
            shownItems.Add(item);
        else
            shownItems.Insert(0, item);
    }

    // A copy of the prefab made into an item: drawn by the list's sprite
    // manager when it has one.
    public IUIListObject CreateItem(GameObject prefab, int position, string text, bool animate)
    {
        IUIListObject model = prefab == null ? null : (IUIListObject)prefab.GetComponent(typeof(IUIListObject));
        if (model == null)
        {
            Debug.LogWarning("Scrolling list \"" + name + "\" cannot make an item of \"" +
                             (prefab == null ? "nothing" : prefab.name) + "\": it has no list item component");
            return null;
        }
        model.RenderCamera = renderCamera;
        GameObject made;
        if (spriteManager != null && !model.IsContainer)
        {
            SpriteRoot sprite = spriteManager.CreateSprite(prefab, Vector3.zero, Quaternion.identity);
            made = sprite == null ? null : sprite.gameObject;
        }
        else
        {
            made = (GameObject)Object.Instantiate(prefab);
            if (spriteManager != null && made != null)
            {
                foreach (Component part in made.GetComponentsInChildren(typeof(SpriteRoot), true))
                    spriteManager.AddSprite((SpriteRoot)part);
            }
        }
        IUIListObject item = made == null ? null : (IUIListObject)made.GetComponent(typeof(IUIListObject));
        if (item == null)
            return null;
        InsertItem(item, position, text, animate);
        return item;
    }

    // ---- laying out ----

    // What was added since the last layout: the whole list when an item went
    // into the middle or the layout animates, else after the last item.
    void LayOutPending()
    {
        if (insertedMidList || animateThisLayout)
            RelayoutMeasured();
        else
            LayoutPendingItems();
        insertedMidList = false;
        pendingItems.Clear();
    }

    // The across-the-list coordinate of an item: its edge on the window's
    // edge, or its origin on the centre line.
    float CrossPlacement(IUIListObject item)
    {
        float w = windowWorldSize.x, h = windowWorldSize.y;
        bool horizontal = layoutAxis == ORIENTATION.HORIZONTAL;
        switch (crossAlignment)
        {
        case ALIGNMENT.LEFT_TOP:
            return horizontal ? h * 0.5f - item.TopLeftEdge.y : -w * 0.5f - item.TopLeftEdge.x;
        case ALIGNMENT.RIGHT_BOTTOM:
            return horizontal ? -h * 0.5f - item.BottomRightEdge.y : w * 0.5f - item.BottomRightEdge.x;
        default:
            return 0f;
        }
    }

    float LengthOf(IUIListObject item)
    {
        return layoutAxis == ORIENTATION.HORIZONTAL ? item.BottomRightEdge.x - item.TopLeftEdge.x
                                                     : item.TopLeftEdge.y - item.BottomRightEdge.y;
    }

    Vector3 AlongAndAcross(float along, float across)
    {
        return layoutAxis == ORIENTATION.HORIZONTAL ? new Vector3(along, across, 0f) : new Vector3(across, along, 0f);
    }

    // Appended items, each one gap after its predecessor, the others left
    // where they are.
    public void LayoutPendingItems()
    {
        float added = 0f;
        float w = windowWorldSize.x, h = windowWorldSize.y;
        float endGap = (gapAtEnds ? gapWorld : 0f) + endMarginWorld;
        bool horizontal = layoutAxis == ORIENTATION.HORIZONTAL;
        bool forward = layoutDirection == DIRECTION.TtoB_LtoR;
        foreach (IUIListObject entry in pendingItems)
        {
            if (!UIControlSupport.Alive(entry))
                continue;
            int i = entry.Index;
            if (i < 0 || i >= items.Count || !ReferenceEquals(items[i], entry))
                continue;
            entry.FindOuterEdges();
            entry.UpdateCollider();
            Vector2 tl = entry.TopLeftEdge, br = entry.BottomRightEdge;
            IUIListObject previous = i > 0 ? items[i - 1] : null;
            if (previous != null && !UIControlSupport.Alive(previous))
                previous = null;
            float along;
            if (previous == null)
            {
                if (horizontal)
                    along = forward ? -w * 0.5f - tl.x + endGap : w * 0.5f - br.x - endGap;
                else
                    along = forward ? h * 0.5f - tl.y - endGap : -h * 0.5f - br.y + endGap;
            }
            else
            {
                Vector3 p = previous.transform.localPosition;
                Vector2 ptl = previous.TopLeftEdge, pbr = previous.BottomRightEdge;
                if (horizontal)
                    along = forward ? p.x + pbr.x + gapWorld - tl.x : p.x + ptl.x - gapWorld - br.x;
                else
                    along = forward ? p.y + pbr.y - gapWorld - tl.y : p.y + ptl.y + gapWorld - br.y;
            }
            entry.transform.localPosition = AlongAndAcross(along, CrossPlacement(entry));
            added += LengthOf(entry) + (i > 0 ? gapWorld : 0f);
        }
        UpdateScrollRange(added);
        UpdateShownItems();
        pendingItems.Clear();
    }

    public void Relayout()
    {
        Relayout(false);
    }

    public void RelayoutMeasured()
    {
        Relayout(true);
    }

    // The whole list from its near end, with gaps between the items (and at
    // the ends when asked). An animated layout slides the items already
    // placed, while the new ones take their places at once; the slides hold
    // the input lock until the last ends. With the game's time stopped no
    // slide would ever end, so every item takes its place at once.
    void Relayout(bool remeasure)
    {
        CutMovesShort();
        bool slide = animateThisLayout && Time.timeScale > 0f;
        float w = windowWorldSize.x, h = windowWorldSize.y;
        float g = gapAtEnds ? gapWorld : 0f;
        bool horizontal = layoutAxis == ORIENTATION.HORIZONTAL;
        bool forward = layoutDirection == DIRECTION.TtoB_LtoR;
        float cursor;
        if (horizontal)
            cursor = forward ? -w * 0.5f + g + endMarginWorld : w * 0.5f - g - endMarginWorld;
        else
            cursor = forward ? h * 0.5f - g - endMarginWorld : -h * 0.5f + g + endMarginWorld;
        // Towards the far end: right for left-to-right, up for bottom-to-top.
        float toFar = horizontal == forward ? 1f : -1f;
        contentLength = 0f;
        int laid = 0;
        LumoAnimation.Interpolator curve = slide ? LumoAnimation.GetInterpolator(moveEasing) : null;
        for (int i = 0; i < items.Count; ++i)
        {
            IUIListObject item = items[i];
            if (!UIControlSupport.Alive(item))
                continue;
            if (remeasure)
            {
                item.FindOuterEdges();
                item.UpdateCollider();
            }
            Vector2 tl = item.TopLeftEdge, br = item.BottomRightEdge;
            float edge = forward ? (horizontal ? tl.x : tl.y) : (horizontal ? br.x : br.y);
            Vector3 place = AlongAndAcross(cursor - edge, CrossPlacement(item));
            if (slide && !pendingItems.Contains(item))
                runningMoves.Add(LocalPositionAnimation.Do(item.gameObject, LumoAnimation.ANIM_MODE.To, place, curve,
                                                           moveTime, moveDelay, null, MoveFinished));
            else
                item.transform.localPosition = place;
            float step = LengthOf(item) + gapWorld;
            contentLength += step;
            cursor += toFar * step;
            item.Index = i;
            ++laid;
        }
        // Gaps lie between items only, as when they are appended: the ends'
        // gaps belong to the range.
        if (laid > 0)
            contentLength -= gapWorld;
        UpdateScrollRange(0f);
        UpdateShownItems();
        if (runningMoves.Count > 0)
            HoldInput();
        animateThisLayout = false;
        insertedMidList = false;
        pendingItems.Clear();
    }

    // Running moves end at once at their targets, without their handler.
    void CutMovesShort()
    {
        if (runningMoves.Count == 0)
            return;
        LumoAnimation[] cut = runningMoves.ToArray();
        runningMoves.Clear();
        extentMove = null;
        foreach (LumoAnimation move in cut)
        {
            move.Completed = null;
            move.EndNow();
        }
        ReleaseInput();
    }

    // The completed call of every move the list starts. A slide stopped
    // early (its item switched off as it left the window) still leaves the
    // item at its place.
    void MoveFinished(LumoAnimation move)
    {
        runningMoves.Remove(move);
        if (ReferenceEquals(move, extentMove))
        {
            RangeMove pair = move.TransitionLink as RangeMove;
            extentMove = null;
            if (pair != null)
                PlaceContent(pair.from + pair.change);
        }
        else
        {
            LocalPositionAnimation slide = move as LocalPositionAnimation;
            if (slide != null && slide.subjectTransform != null)
                slide.subjectTransform.localPosition = slide.end;
        }
        if (runningMoves.Count == 0)
            ReleaseInput();
    }

    void HoldInput()
    {
        if (holdingInput || !lockInputWhileMoving || !UIManager.Exists())
            return;
        UIManager.Instance.BlockInput();
        holdingInput = true;
    }

    void ReleaseInput()
    {
        if (!holdingInput)
            return;
        holdingInput = false;
        if (UIManager.Exists())
            UIManager.Instance.UnblockInput();
    }

    // The content grew or shrank by the change: the range follows, and the
    // position changes so that what is in view stays there. A content that
    // fits the window has no range: it rests at position 0.
    public void UpdateScrollRange(float change)
    {
        float oldRange = scrollRange;
        float ends = (gapAtEnds ? 2f * gapWorld : 0f) + 2f * endMarginWorld;
        contentLength += change;
        float length = layoutAxis == ORIENTATION.HORIZONTAL ? windowWorldSize.x : windowWorldSize.y;
        scrollRange = contentLength + ends - length;
        bool ranged = scrollRange > 0f && !float.IsInfinity(scrollRange);
        overdragRoom = ranged ? length / scrollRange * 0.5f : 0f;
        float p = ranged && oldRange > 0f ? oldRange * scrollPosition / scrollRange : 0f;
        if (float.IsNaN(p) || float.IsInfinity(p))
            p = 0f;
        if (animateRangeChange && p > 1f && Time.timeScale > 0f)
            StartRangeMove(p);
        else
            PlaceContent(Mathf.Clamp01(p));
        animateRangeChange = false;
    }

    // Eases the position from p to the end over the move time. The move is
    // of the list's own object by nothing; its curve places the content.
    void StartRangeMove(float p)
    {
        if (extentMove != null)
        {
            LumoAnimation old = extentMove;
            runningMoves.Remove(old);
            extentMove = null;
            old.Completed = null;
            old.EndNow();
        }
        RangeMove pair = new RangeMove();
        pair.from = p;
        pair.change = 1f - p;
        LocalPositionAnimation move = LocalPositionAnimation.Do(gameObject, LumoAnimation.ANIM_MODE.By, Vector3.zero,
                                                                RangeMoveCurve, moveTime, moveDelay, null,
                                                                MoveFinished);
        move.TransitionLink = pair;
        extentMove = move;
        runningMoves.Add(move);
        // Shown at its start until the move's first step.
        PlaceContent(p);
    }

    // Called for each component of each step: the position follows the
    // move's easing, the object stays where it is.
    float RangeMoveCurve(float t, float b, float c, float d)
    {
        RangeMove pair = extentMove == null ? null : extentMove.TransitionLink as RangeMove;
        if (pair != null)
            PlaceContent(LumoAnimation.GetInterpolator(moveEasing)(t, pair.from, pair.change, d));
        return b;
    }

    // ---- enabling ----

    public virtual void OnEnable()
    {
        if (!Application.isPlaying)
            return;
        gameObject.SetActiveRecursively(true);
        if (relayoutOnEnable && started)
            RelayoutMeasured();
        UpdateShownItems();
    }
}
