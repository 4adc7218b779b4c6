using OrvexEngine;

// The frame's motion (a glide that loses speed to friction and springs back
// from the ends, or an eased scroll to an item), the pointer entry, drags,
// the wheel, release and snapping, selection and clicks.
public partial class UIScrollingList
{
    // An overscroll loses this many seconds' worth of itself a second.
    const float kSpringSeconds = 0.166f;
    const float kStopSpeed = 0.0001f;
    const float kRestEnd = 1.001f;
    const float kFarDistance = 100000000f;

    // ---- the frame ----

    public virtual void Update()
    {
        if (pendingItems.Count > 0)
            LayOutPending();
        float now = Time.realtimeSinceStartup;
        frameDelta = now - lastRealTime;
        lastRealTime = now;
        sampleClock += frameDelta;
        Transform t = transform;
        Vector3 position = t.position;
        Quaternion rotation = t.rotation;
        Vector3 scale = t.lossyScale;
        if (position != lastWorldPosition || rotation != lastWorldRotation || scale != lastWorldScale)
        {
            lastWorldPosition = position;
            lastWorldRotation = rotation;
            lastWorldScale = scale;
            UpdateWindowRect();
            if (reclipOnMove)
                UpdateShownItems();
        }
        if (runningMoves.Count > 0)
            UpdateShownItems();
        if (!released && sampleClock >= speedSampleInterval)
        {
            smoothedSpeed = Mathf.Lerp(smoothedSpeed, stepDelta, speedSmoothing);
            stepDelta = 0f;
            sampleClock = speedSampleInterval > 0f ? sampleClock % speedSampleInterval : 0f;
        }
        if (scrolling && released && !seeking)
            Glide();
        else if (seeking)
            PlaySeek();
    }

    // One frame of coasting. Past an end, the overscroll shrinks by its
    // share of the spring time that the frame took (the whole of it in a
    // frame longer than that), and the speed fades the further out it is.
    // Content without range has nowhere to coast.
    void Glide()
    {
        if (!(scrollRange > 0f))
        {
            stepDelta = 0f;
            scrolling = false;
            PlaceContent(0f);
            return;
        }
        stepDelta -= stepDelta * coastFriction;
        float spring = Mathf.Clamp01(frameDelta / kSpringSeconds);
        if (scrollPosition < 0f)
        {
            scrollPosition -= scrollPosition * spring;
            stepDelta *= Mathf.Clamp01(1f + scrollPosition / overdragRoom);
        }
        else if (scrollPosition > 1f)
        {
            scrollPosition -= (scrollPosition - 1f) * spring;
            stepDelta *= Mathf.Clamp01(1f - (scrollPosition - 1f) / overdragRoom);
        }
        if (float.IsNaN(stepDelta))
            stepDelta = 0f;
        if (Mathf.Abs(stepDelta) < kStopSpeed)
        {
            stepDelta = 0f;
            if (scrollPosition > -kStopSpeed && scrollPosition < kStopSpeed)
                scrollPosition = Mathf.Clamp01(scrollPosition);
        }
        PlaceContent(scrollPosition + stepDelta);
        if (scrollPosition >= 0f && scrollPosition <= kRestEnd && stepDelta == 0f)
            scrolling = false;
    }

    void PlaySeek()
    {
        seekElapsed += frameDelta;
        if (seekElapsed >= seekDuration)
        {
            seeking = false;
            scrollPosition = seekTo;
        }
        else
        {
            scrollPosition = seekCurve(seekElapsed, seekFrom, seekChange, seekDuration);
        }
        PlaceContent(scrollPosition);
    }

    // ---- pointers ----

    // A press that travelled farther than the drag distance is no click;
    // the handlers see the record as the list will use it.
    public virtual void ProcessPointer(POINTER_INFO ptr)
    {
        if (!controlEnabled)
        {
            if (container != null)
                UIControlSupport.Forward(container, ref ptr);
            return;
        }
        if ((ptr.position - ptr.pressPosition).sqrMagnitude > dragDistance * dragDistance)
        {
            ptr.clickPending = false;
            if (ptr.action == POINTER_INFO.POINTER_ACTION.CLICK)
                ptr.action = POINTER_INFO.POINTER_ACTION.UP;
        }
        else
        {
            ptr.clickPending = true;
        }
        if (pointerHandler != null)
            pointerHandler(ref ptr);
        switch (ptr.action)
        {
        case POINTER_INFO.POINTER_ACTION.IDLE:
            if (ptr.pressed)
                OnContentDragged(ptr);
            break;
        case POINTER_INFO.POINTER_ACTION.DRAG_MOVE:
            if (!ptr.clickPending)
                OnContentDragged(ptr);
            break;
        case POINTER_INFO.POINTER_ACTION.UP:
        case POINTER_INFO.POINTER_ACTION.CLICK:
        case POINTER_INFO.POINTER_ACTION.UP_OUTSIDE:
            OnPointerReleased(ptr);
            break;
        }
        if (wheelScale != 0f && ptr.delta.z != 0f && ptr.kind != POINTER_INFO.POINTER_KIND.RAY_POINTER)
            ApplyWheel(ptr.delta.z);
        if (container != null)
            UIControlSupport.Forward(container, ref ptr);
    }

    // The content follows the finger on the holder's plane, held back more
    // and more once it is pulled past an end. Nothing moves when the list
    // has no range, or when either ray misses the plane.
    public void OnContentDragged(POINTER_INFO ptr)
    {
        if (!draggable || !controlEnabled)
            return;
        seeking = false;
        if (Mathf.Approximately(ptr.delta.sqrMagnitude, 0f) || contentHolder == null)
        {
            stepDelta = 0f;
            return;
        }
        released = false;
        if (!(scrollRange > 0f))
        {
            stepDelta = 0f;
            return;
        }
        Transform holder = contentHolder.transform;
        Plane plane = new Plane(holder.forward * -1f, holder.position);
        float now, before;
        if (!plane.Raycast(ptr.ray, out now) || !plane.Raycast(ptr.previousRay, out before))
        {
            stepDelta = 0f;
            return;
        }
        dragMoved = true;
        Transform own = transform;
        Vector3 delta = own.InverseTransformPoint(ptr.ray.origin + ptr.ray.direction * now) -
                        own.InverseTransformPoint(ptr.previousRay.origin + ptr.previousRay.direction * before);
        stepDelta = layoutAxis == ORIENTATION.VERTICAL ? delta.y / scrollRange : -delta.x / scrollRange;
        // Reversed lists turn the step first, so that the end it is held
        // back at is the end it goes past.
        if (layoutDirection == DIRECTION.BtoT_RtoL)
            stepDelta = -stepDelta;
        float n = scrollPosition + stepDelta;
        if (n > 1f)
            stepDelta *= Mathf.Clamp01(1f - (n - 1f) / overdragRoom);
        else if (n < 0f)
            stepDelta *= Mathf.Clamp01(1f + n / overdragRoom);
        if (float.IsNaN(stepDelta))
            stepDelta = 0f;
        PlaceContent(scrollPosition + stepDelta);
        scrolling = true;
    }

    // A wheel step stops every motion and stays within the ends.
    public void ApplyWheel(float amount)
    {
        if (float.IsNaN(amount) || float.IsInfinity(amount))
        {
            Debug.LogWarning("Scrolling list \"" + name + "\" ignores a wheel step of " + amount);
            return;
        }
        if (layoutDirection == DIRECTION.BtoT_RtoL)
            amount = -amount;
        ScrollTo(scrollRange > 0f ? Mathf.Clamp01(scrollPosition - amount * wheelScale / scrollRange) : 0f);
    }

    // The last sampled drag speed is what the content coasts on.
    public void OnPointerReleased(POINTER_INFO ptr)
    {
        released = true;
        if (smoothedSpeed != 0f)
            stepDelta = smoothedSpeed;
        smoothedSpeed = 0f;
        if (snapOnRelease && dragMoved)
            SnapToNearestItem();
        dragMoved = false;
    }

    // ---- selection and clicks ----

    public void SelectItem(IUIListObject item)
    {
        if (UIControlSupport.Alive(selectedItem))
            selectedItem.Selected = false;
        selectedItem = item;
        if (UIControlSupport.Alive(item))
            item.Selected = true;
        ReportClick(item);
    }

    public void ReportClick(IUIObject item)
    {
        clickedItem = item;
        if (invokeTarget != null)
            invokeTarget.Invoke(invokeMethod, 0f);
        if (changeHandler != null)
            changeHandler(this);
    }

    // ---- snapping ----

    // To the item nearest to where a glide from the present speed would come
    // to rest, over the time that glide would take (at least the shortest
    // snap). A list without range has nowhere to snap to.
    public void SnapToNearestItem()
    {
        int count = items.Count;
        if (count == 0 || !(scrollRange > 0f))
            return;
        float rest, duration;
        if (Mathf.Approximately(stepDelta, 0f))
        {
            rest = scrollPosition;
            duration = snapMinTime;
        }
        else
        {
            rest = scrollPosition + stepDelta / coastFriction;
            float s = Mathf.Abs(stepDelta);
            duration = Time.fixedDeltaTime * (restSpeedLog - Mathf.Log(s)) / Mathf.Log((s - s * coastFriction) / s);
            // Without friction the glide never ends.
            if (float.IsNaN(duration) || float.IsInfinity(duration))
                duration = snapMinTime;
            duration = Mathf.Max(duration, snapMinTime);
        }
        if (float.IsNaN(rest) || rest >= 1f)
        {
            SeekItem(count - 1, duration);
            return;
        }
        if (rest <= 0f)
        {
            SeekItem(0, duration);
            return;
        }
        int i = (int)Mathf.Clamp((count - 1) * rest, 0f, count - 1);
        int best = i;
        float bestDistance = SnapDistance(i, rest);
        bool upwards = i + 1 < count && SnapDistance(i + 1, rest) < bestDistance;
        int stepTo = upwards ? 1 : -1;
        if (upwards)
        {
            best = i + 1;
            bestDistance = SnapDistance(best, rest);
        }
        for (int k = best + stepTo; k >= 0 && k < count; k += stepTo)
        {
            float d = SnapDistance(k, rest);
            if (!(d < bestDistance))
                break;
            best = k;
            bestDistance = d;
        }
        SeekItem(items[best], duration);
    }

    // How far the item's place is from the rest position, in scroll
    // position.
    float SnapDistance(int index, float rest)
    {
        IUIListObject item = items[index];
        if (!UIControlSupport.Alive(item))
            return kFarDistance;
        Vector3 p = item.transform.localPosition;
        bool forward = layoutDirection == DIRECTION.TtoB_LtoR;
        float sign, along;
        if (layoutAxis == ORIENTATION.VERTICAL)
        {
            sign = forward ? 1f : -1f;
            along = p.y;
        }
        else
        {
            sign = forward ? -1f : 1f;
            along = p.x;
        }
        return Mathf.Abs(rest + sign * along / scrollRange);
    }

    // ---- disabling ----

    public virtual void OnDisable()
    {
        if (!Application.isPlaying)
            return;
        if (LumoAnimationManager.Exists)
        {
            LumoAnimationManager.Instance.Stop(gameObject);
            LumoAnimationManager.Instance.Stop(this);
        }
        if (dropPointersOnDisable && UIManager.Exists())
            UIManager.Instance.DetargetControl(this);
    }

    public virtual void OnDestroy()
    {
        ReleaseInput();
    }
}
