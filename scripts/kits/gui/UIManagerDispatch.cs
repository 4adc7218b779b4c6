using System.Collections.Generic;
using OrvexEngine;

// Pointer dispatch: every polled record is hit-tested through its camera,
// its control is resolved, and the control receives the record with this
// frame's action; leaves, releases outside and drag-and-drop are made here.
public partial class UIManager
{
    public struct NonUIHitInfo
    {
        public int pointerId;
        public int cameraSlot;

        public NonUIHitInfo(int pointerId, int cameraSlot)
        {
            this.pointerId = pointerId;
            this.cameraSlot = cameraSlot;
        }
    }

    public delegate void PointerListener(POINTER_INFO ptr);

    bool[] pointerEngaged = new bool[0];
    bool[] cameraUsable = new bool[0];
    NonUIHitInfo[] missList = new NonUIHitInfo[0];
    bool[] missQueued = new bool[0];
    int missCount;
    bool rayMissed;
    RaycastHit scratchHit;
    IUIObject scratchControl;
    POINTER_INFO scratchPointer;
    PointerListener missListeners;
    PointerListener pointerListeners;
    PointerListener rayPointerListeners;
    // (pointer, object) pairs already warned about, so a finger resting on a
    // bare collider does not log every frame.
    readonly HashSet<long> warnedBareColliders = new HashSet<long>();

    public void DispatchPointers()
    {
        missCount = 0;
        rayMissed = false;
        for (int i = 0; i < pointerEngaged.Length; ++i)
            pointerEngaged[i] = false;
        int cameraCount = pointerTable.GetLength(0);
        // Asked once a frame: every question to an engine object is a call
        // into the engine.
        if (cameraUsable.Length != cameraCount)
            cameraUsable = new bool[cameraCount];
        for (int c = 0; c < cameraCount; ++c)
            cameraUsable[c] = CameraUsable(c);
        for (int i = 0; i < polledCount; ++i)
        {
            int s = polledIds[i];
            for (int c = 0; c < cameraCount && c < pointerTable.GetLength(0); ++c)
            {
                if (!cameraUsable[c])
                    continue;
                DispatchRecord(ref pointerTable[c, s], c);
                if (pointerListeners != null)
                    pointerListeners(pointerTable[c, s]);
                if (pointerEngaged[s])
                    break;
            }
        }
        if (UsesRay(inputSource) && rayCameraTransform != null)
        {
            DispatchRecord(ref rayPointer, -1);
            if (rayPointerListeners != null)
                rayPointerListeners(rayPointer);
        }
        DeliverMisses();
    }

    // The control under the record's ray, through the control's own choice
    // of receiver; none for a bare collider or nothing at all.
    bool HitTest(ref POINTER_INFO record)
    {
        scratchControl = null;
        if (!Physics.Raycast(record.ray, out scratchHit, record.maxRayDistance, record.layerMask))
            return false;
        GameObject hitObject = scratchHit.collider.gameObject;
        // Just handed out by the engine, the component is alive; a control
        // that names another may name one that is gone.
        IUIObject found = hitObject.GetComponent(typeof(IUIObject)) as IUIObject;
        if (found != null)
        {
            // A control that names another reads where it was hit (a relay
            // takes the texture coordinate on its mesh).
            record.rayHit = scratchHit;
            scratchControl = found.ResolveInputTarget(ref record);
            if (!ReferenceEquals(scratchControl, found) && !Alive(scratchControl))
                scratchControl = null;
        }
        return true;
    }

    void WarnBareCollider(ref POINTER_INFO record)
    {
        if (!reportBareColliders)
            return;
        GameObject hitObject = scratchHit.collider.gameObject;
        long key = ((long)((int)record.kind * 1000 + record.id) << 32) | (uint)hitObject.GetInstanceID();
        if (warnedBareColliders.Add(key))
            Debug.LogWarning("UIManager: pointer " + record.id + " is on '" + hitObject.name +
                             "', which has a collider but no control");
    }

    // A copy of the record with another action; the record itself stays.
    void SendCopy(ref POINTER_INFO record, IUIObject to, POINTER_INFO.POINTER_ACTION action)
    {
        scratchPointer.CopyFrom(record);
        scratchPointer.action = action;
        to.ProcessPointer(scratchPointer);
    }

    // A control may destroy itself or another from its handler; what is
    // gone by the next step counts as none.
    static void DropDeadTarget(ref POINTER_INFO record)
    {
        if (record.target != null && !Alive(record.target))
            record.target = null;
    }

    public void DispatchRecord(ref POINTER_INFO record, int cameraIndex)
    {
        DropDeadTarget(ref record);
        if (record.target != null && record.target is IUIDraggable && ((IUIDraggable)record.target).IsDragging)
        {
            DragUpdate(ref record);
        }
        else
        {
            switch (record.action)
            {
                case POINTER_INFO.POINTER_ACTION.IDLE:
                case POINTER_INFO.POINTER_ACTION.HOVER_MOVE:
                    DispatchIdle(ref record, cameraIndex);
                    break;
                case POINTER_INFO.POINTER_ACTION.DOWN:
                    DispatchPress(ref record, cameraIndex);
                    break;
                case POINTER_INFO.POINTER_ACTION.UP:
                case POINTER_INFO.POINTER_ACTION.CLICK:
                    DispatchRelease(ref record, cameraIndex);
                    break;
                case POINTER_INFO.POINTER_ACTION.DRAG_MOVE:
                    DispatchDrag(ref record, cameraIndex);
                    break;
            }
        }
        DropDeadTarget(ref record);
        if (record.target != null && record.id >= 0 && record.id < pointerEngaged.Length)
            pointerEngaged[record.id] = true;
    }

    void DispatchIdle(ref POINTER_INFO record, int cameraIndex)
    {
        if (HitTest(ref record))
        {
            record.rayHit = scratchHit;
            if (scratchControl == null)
            {
                QueueMiss(record.id, cameraIndex);
                WarnBareCollider(ref record);
            }
            if (record.pressed)
            {
                if (record.target != null && !inputBlocked)
                    record.target.ProcessPointer(record);
                return;
            }
            if (inputBlocked)
                return;
            if (record.target != null && record.target != scratchControl)
            {
                SendCopy(ref record, record.target, POINTER_INFO.POINTER_ACTION.LEAVE);
                DropDeadTarget(ref record);
            }
            record.target = scratchControl;
            if (scratchControl != null)
            {
                record.action = POINTER_INFO.POINTER_ACTION.HOVER_MOVE;
                scratchControl.ProcessPointer(record);
            }
            return;
        }
        record.rayHit = default(RaycastHit);
        if (record.target != null)
        {
            if (!record.pressed)
                record.action = POINTER_INFO.POINTER_ACTION.LEAVE;
            record.target.ProcessPointer(record);
        }
        if (!record.pressed)
            record.target = null;
    }

    void DispatchPress(ref POINTER_INFO record, int cameraIndex)
    {
        if (HitTest(ref record))
        {
            record.rayHit = scratchHit;
            if (scratchControl == null)
            {
                QueueMiss(record.id, cameraIndex);
                WarnBareCollider(ref record);
            }
            if (record.target != null && record.target != scratchControl && !inputBlocked)
            {
                SendCopy(ref record, record.target, POINTER_INFO.POINTER_ACTION.LEAVE);
                DropDeadTarget(ref record);
            }
        }
        else
        {
            record.rayHit = default(RaycastHit);
            scratchControl = null;
        }
        if (inputBlocked)
        {
            if (record.target != null)
                SendCopy(ref record, record.target, POINTER_INFO.POINTER_ACTION.UP_OUTSIDE);
            record.target = null;
        }
        else
        {
            record.target = scratchControl;
        }

        bool rayKind = record.kind == POINTER_INFO.POINTER_KIND.RAY_POINTER;
        if (record.target != null)
        {
            if (!inputBlocked)
                record.target.ProcessPointer(record);
            DropDeadTarget(ref record);
            if (record.target != null && record.target != FocusControl && (!rayKind || rayCanFocus))
                SetFocus(record.target);
        }
        else if (!rayKind || rayCanFocus)
        {
            // A press on nothing ends the typing; the ray pointer's presses
            // only do when they may also give the focus.
            SetFocus(null);
        }
    }

    void DispatchRelease(ref POINTER_INFO record, int cameraIndex)
    {
        if (HitTest(ref record))
        {
            record.rayHit = scratchHit;
            if (scratchControl == null)
                QueueMiss(record.id, cameraIndex);
        }
        else
        {
            record.rayHit = default(RaycastHit);
        }
        if (scratchControl != record.target)
        {
            // The control the press began on is told it ended elsewhere,
            // click or not: a click belongs to the control it started on
            // only when it also ends there.
            if (record.target != null)
                SendCopy(ref record, record.target, POINTER_INFO.POINTER_ACTION.UP_OUTSIDE);
            MarkEngaged(record.id);
            if (!inputBlocked)
                record.target = scratchControl;
            if (Alive(scratchControl) && record.action != POINTER_INFO.POINTER_ACTION.CLICK && !inputBlocked)
                scratchControl.ProcessPointer(record);
        }
        else if (record.target != null)
        {
            record.target.ProcessPointer(record);
            MarkEngaged(record.id);
        }
        if (record.kind == POINTER_INFO.POINTER_KIND.TOUCH_POINTER)
            record.target = null;
    }

    void DispatchDrag(ref POINTER_INFO record, int cameraIndex)
    {
        if (HitTest(ref record))
        {
            record.rayHit = scratchHit;
            if (record.target == null)
                QueueMiss(record.id, cameraIndex);
        }
        else
        {
            record.rayHit = default(RaycastHit);
        }
        if (record.target == null || inputBlocked)
            return;
        record.target.ProcessPointer(record);
        DropDeadTarget(ref record);
        IUIDraggable draggable = record.target as IUIDraggable;
        if (draggable != null && draggable.IsDraggable && !record.clickPending && record.target.ControlEnabled)
        {
            draggable.ReceiveDragDrop(new LumoDragDropParams(LumoDragDropEvent.DRAG_STARTED, record.target, record));
            if (Alive(record.target))
                draggable.FollowPointer(record);
        }
    }

    void MarkEngaged(int id)
    {
        if (id >= 0 && id < pointerEngaged.Length)
            pointerEngaged[id] = true;
    }

    void DragUpdate(ref POINTER_INFO record)
    {
        IUIDraggable dragged = (IUIDraggable)record.target;
        Transform own = record.target.transform;
        dragged.FollowPointer(record);
        if (!Alive(record.target))
            return;
        int dropMask = dragged.DropMask;
        RaycastHit[] hits = Physics.RaycastAll(record.ray, record.maxRayDistance, record.layerMask & dropMask);
        if (OnlySelf(hits, own) && record.id >= 0)
        {
            for (int c = 0; c < pointerTable.GetLength(0); ++c)
            {
                if (!CameraUsable(c) || cameras[c].camera == record.camera)
                    continue;
                POINTER_INFO other = pointerTable[c, record.id];
                hits = Physics.RaycastAll(other.ray, other.maxRayDistance, other.layerMask & dropMask);
                if (!OnlySelf(hits, own))
                    break;
            }
        }
        GameObject dropTarget = null;
        float nearest = float.PositiveInfinity;
        for (int i = 0; i < hits.Length; ++i)
        {
            if (hits[i].transform == own || hits[i].distance >= nearest)
                continue;
            nearest = hits[i].distance;
            dropTarget = hits[i].collider.gameObject;
        }
        dragged.DropTarget = dropTarget;
        if (!Alive(record.target))
            return;
        switch (record.action)
        {
            case POINTER_INFO.POINTER_ACTION.IDLE:
            case POINTER_INFO.POINTER_ACTION.DRAG_MOVE:
                dragged.ReceiveDragDrop(new LumoDragDropParams(LumoDragDropEvent.DRAG_MOVED, record.target, record));
                break;
            case POINTER_INFO.POINTER_ACTION.UP:
                dragged.ReceiveDragDrop(new LumoDragDropParams(LumoDragDropEvent.DRAG_RELEASED, record.target, record));
                break;
        }
    }

    static bool OnlySelf(RaycastHit[] hits, Transform own)
    {
        return hits.Length == 0 || (hits.Length == 1 && hits[0].transform == own);
    }

    void QueueMiss(int pointerId, int cameraIndex)
    {
        if (missListeners == null)
            return;
        if (cameraIndex == -1)
        {
            rayMissed = true;
            return;
        }
        if (pointerId < 0 || pointerId >= missQueued.Length || pointerEngaged[pointerId] || missQueued[pointerId])
            return;
        missQueued[pointerId] = true;
        missList[missCount++] = new NonUIHitInfo(pointerId, cameraIndex);
    }

    void DeliverMisses()
    {
        if (missListeners == null)
            return;
        for (int i = 0; i < missCount; ++i)
        {
            NonUIHitInfo miss = missList[i];
            missQueued[miss.pointerId] = false;
            if (!pointerEngaged[miss.pointerId] && miss.cameraSlot < pointerTable.GetLength(0))
                missListeners(pointerTable[miss.cameraSlot, miss.pointerId]);
        }
        missCount = 0;
        if (rayMissed)
            missListeners(rayPointer);
    }

    // Queries and taking pointers away ------------------------------------

    void PollIfDue()
    {
        if (lastPolledFrame != Time.frameCount)
            Update();
    }

    public bool IsPointerOverUI(int id)
    {
        PollIfDue();
        if (id == -1)
            return Alive(rayPointer.target);
        if (pointerEngaged.Length == 0)
            return false;
        return pointerEngaged[Mathf.Clamp(id, 0, pointerEngaged.Length - 1)];
    }

    public bool IsAnyPointerOverUI()
    {
        PollIfDue();
        if (Alive(rayPointer.target))
            return true;
        for (int i = 0; i < pointerEngaged.Length; ++i)
            if (pointerEngaged[i])
                return true;
        return false;
    }

    public void GetPointerFor(IUIObject control, out POINTER_INFO ptr)
    {
        ptr = new POINTER_INFO();
        if (cameras == null || control == null)
            return;
        for (int i = 0; i < polledCount; ++i)
        {
            int s = polledIds[i];
            for (int c = 0; c < pointerTable.GetLength(0); ++c)
            {
                if (!CameraUsable(c) || pointerTable[c, s].target == null)
                    continue;
                if (pointerTable[c, s].target == control)
                {
                    ptr = pointerTable[c, s];
                    return;
                }
                break;
            }
        }
        if (rayPointer.target == control)
            ptr = rayPointer;
    }

    public void GetPointer(int id, int cameraIndex, out POINTER_INFO ptr)
    {
        ptr = new POINTER_INFO();
        if (cameras == null || cameraIndex < 0 || cameraIndex >= pointerTable.GetLength(0) || id < 0 ||
            id >= pointerCount)
            return;
        for (int i = 0; i < polledCount; ++i)
        {
            if (polledIds[i] == id)
            {
                ptr = pointerTable[cameraIndex, id];
                return;
            }
        }
    }

    public void ReleasePointer(int id)
    {
        if (id < 0 || id >= pointerTable.GetLength(1))
            return;
        for (int c = 0; c < pointerTable.GetLength(0); ++c)
        {
            if (!CameraUsable(c))
                continue;
            ReleaseRecord(ref pointerTable[c, id]);
        }
    }

    void ReleaseRecord(ref POINTER_INFO record)
    {
        DropDeadTarget(ref record);
        if (record.target == null)
            return;
        IUIObject old = record.target;
        scratchPointer.CopyFrom(record);
        scratchPointer.clickPending = false;
        scratchPointer.action = POINTER_INFO.POINTER_ACTION.UP_OUTSIDE;
        record.target = null;
        old.ProcessPointer(scratchPointer);
    }

    public void ReleaseOtherPointers(int id)
    {
        for (int i = 0; i < polledCount; ++i)
            if (polledIds[i] != id)
                ReleasePointer(polledIds[i]);
    }

    // Every record and the ray pointer, before the table is rebuilt.
    void ReleaseAllTargets()
    {
        for (int c = 0; c < pointerTable.GetLength(0); ++c)
            for (int s = 0; s < pointerTable.GetLength(1); ++s)
                ReleaseRecord(ref pointerTable[c, s]);
        ReleaseRecord(ref rayPointer);
    }

    public void RetargetPointers(IUIObject old, IUIObject replacement)
    {
        if (cameras == null)
            return;
        for (int i = 0; i < polledCount; ++i)
        {
            int s = polledIds[i];
            for (int c = 0; c < pointerTable.GetLength(0); ++c)
                if (CameraUsable(c) && pointerTable[c, s].target == old)
                    pointerTable[c, s].target = replacement;
        }
        if (rayPointer.target == old)
            rayPointer.target = replacement;
    }

    public void DetargetControl(IUIObject control)
    {
        RetargetPointers(control, null);
    }

    public void AddMissListener(PointerListener listener) { missListeners += listener; }
    public void RemoveMissListener(PointerListener listener) { missListeners -= listener; }
    public void SetMissListener(PointerListener listener) { missListeners = listener; }
    public void AddPointerListener(PointerListener listener) { pointerListeners += listener; }
    public void RemovePointerListener(PointerListener listener) { pointerListeners -= listener; }
    public void AddRayPointerListener(PointerListener listener) { rayPointerListeners += listener; }
    public void RemoveRayPointerListener(PointerListener listener) { rayPointerListeners -= listener; }
}
