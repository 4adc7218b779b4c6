using System.Collections;
using System.Collections.Generic;
using OrvexEngine;

// Makes the controls of a view drawn into a render texture usable through
// the mesh that shows the texture. The UI manager's ray hits the mesh; the
// relay turns the hit's texture coordinate into a pixel of its camera, casts
// that camera's ray into the relayed view and names the control there. Every
// relayed control carries the relay's pointer handler, which rewrites each
// record the control gets into the relayed camera's terms. Optionally the
// relayed camera is kept off while nobody uses the view.
public class UIRenderTextureRelay : MonoBehaviour, IUIDraggable, IUIObject
{
    public Camera relayCamera;
    public GameObject targetRoot;
    protected List<IUIObject> targets = new List<IUIObject>();
    protected IUIContainer container;
    public int layerMask = -1;
    public float maxRayDistance = float.PositiveInfinity;
    public bool collectTargets = true;
    public bool hideWhenIdle;
    public float hideDelay;
    protected bool hidePending;

    public virtual void Awake()
    {
        MeshCollider mesh = (MeshCollider)GetComponent(typeof(MeshCollider));
        if (mesh != null)
            mesh.isTrigger = true;
        else
            Debug.LogError("UIRenderTextureRelay \"" + name + "\" has no mesh collider: its hits carry no texture coordinates");
        if (relayCamera == null)
            relayCamera = Camera.main;
        // Said once: every question without a camera answers none.
        if (relayCamera == null)
            Debug.LogError("UIRenderTextureRelay \"" + name + "\" has no camera and the scene no main camera: " +
                           "it relays nothing");
        if (collectTargets)
            CollectTargets();
    }

    public virtual void Start()
    {
        StartCoroutine(HideAfterFirstFrame());
    }

    IEnumerator HideAfterFirstFrame()
    {
        yield return new WaitForEndOfFrame();
        if (hideWhenIdle && relayCamera != null)
            relayCamera.gameObject.active = false;
    }

    public Camera RelayCamera
    {
        get { return relayCamera; }
        set { relayCamera = value; }
    }

    public GameObject TargetRoot
    {
        get { return targetRoot; }
        set
        {
            targetRoot = value;
            if (collectTargets)
                CollectTargets();
        }
    }

    public bool HidePending
    {
        get { return hidePending; }
    }

    public int TargetCount
    {
        get { return targets.Count; }
    }

    // Every control below the root, inactive ones too, carries the handler
    // once, however often this runs.
    public void CollectTargets()
    {
        foreach (IUIObject target in targets)
            if (UIControlSupport.Alive(target))
                target.RemovePointerHandler(OnTargetPointer);
        targets.Clear();
        if (targetRoot == null)
            return;
        foreach (Component found in targetRoot.GetComponentsInChildren(typeof(IUIObject), true))
        {
            IUIObject control = found as IUIObject;
            if (control == null)
                continue;
            targets.Add(control);
            control.AddPointerHandler(OnTargetPointer);
        }
    }

    public void AddTarget(IUIObject target)
    {
        if (target == null)
            return;
        targets.Add(target);
        target.AddPointerHandler(OnTargetPointer);
    }

    public void RemoveTarget(IUIObject target)
    {
        if (target == null)
            return;
        targets.Remove(target);
        target.RemovePointerHandler(OnTargetPointer);
    }

    // The pixel of the relayed camera that a hit on the mesh shows.
    Vector3 TexturePixel(RaycastHit hit)
    {
        Vector2 uv = hit.textureCoord;
        return new Vector3(uv.x * relayCamera.pixelWidth, uv.y * relayCamera.pixelHeight, 0f);
    }

    // The control under the pointer in the relayed view. The camera is on
    // only for the cast, unless it found a control to keep the view for.
    public IUIObject ResolveInputTarget(ref POINTER_INFO ptr)
    {
        if (relayCamera == null)
            return null;
        Vector3 pixel = TexturePixel(ptr.rayHit);
        GameObject view = relayCamera.gameObject;
        bool switchedOn = false;
        if (!view.active)
        {
            view.active = true;
            switchedOn = true;
        }
        IUIObject answer = null;
        RaycastHit hit;
        if (Physics.Raycast(relayCamera.ScreenPointToRay(pixel), out hit, maxRayDistance, layerMask))
            answer = hit.collider.gameObject.GetComponent(typeof(IUIObject)) as IUIObject;
        if (hideWhenIdle && answer != null && answer.ControlEnabled)
        {
            hidePending = false;
            StopAllCoroutines();
        }
        else if (switchedOn)
        {
            view.active = false;
        }
        return answer;
    }

    // What a relayed control is about to act on, seen from the relayed
    // camera: its pixel, its movement from the previous ray's pixel (the
    // wheel kept), its rays and its hit.
    public void OnTargetPointer(ref POINTER_INFO ptr)
    {
        if (relayCamera == null)
            return;
        hidePending = false;
        StopAllCoroutines();
        ptr.position = TexturePixel(ptr.rayHit);
        Vector3 previous = ptr.position;
        float wheel = ptr.delta.z;
        Collider own = collider;
        RaycastHit before;
        if (ptr.previousRay.direction.sqrMagnitude > 0f && own != null &&
            own.Raycast(ptr.previousRay, out before, ptr.maxRayDistance))
        {
            previous = TexturePixel(before);
            ptr.delta = ptr.position - previous;
        }
        else
        {
            ptr.delta = Vector3.zero;
        }
        ptr.delta.z = wheel;
        ptr.ray = relayCamera.ScreenPointToRay(ptr.position);
        ptr.previousRay = relayCamera.ScreenPointToRay(previous);
        ptr.camera = relayCamera;
        ptr.maxRayDistance = maxRayDistance;
        ptr.layerMask = layerMask;
        Physics.Raycast(ptr.ray, out ptr.rayHit, maxRayDistance, layerMask);
        if (!hideWhenIdle)
            return;
        switch (ptr.action)
        {
        case POINTER_INFO.POINTER_ACTION.LEAVE:
        case POINTER_INFO.POINTER_ACTION.UP_OUTSIDE:
            StartCoroutine(DelayedHide());
            break;
        case POINTER_INFO.POINTER_ACTION.CLICK:
            if (!StillOnTarget(ref ptr))
                StartCoroutine(DelayedHide());
            break;
        }
    }

    bool StillOnTarget(ref POINTER_INFO ptr)
    {
        Component target = ptr.target as Component;
        if (!UIControlSupport.Alive(target))
            return false;
        Collider box = target.collider;
        RaycastHit hit;
        return box != null && box.Raycast(ptr.ray, out hit, maxRayDistance);
    }

    public void ShowRelayedView()
    {
        if (relayCamera == null || relayCamera.gameObject.active)
            return;
        relayCamera.gameObject.active = true;
        StartCoroutine(DelayedHide());
    }

    // Ends the idle handling for good.
    public void KeepVisible()
    {
        if (relayCamera == null)
            return;
        gameObject.active = true;
        relayCamera.gameObject.active = true;
        hidePending = false;
        StopAllCoroutines();
        hideWhenIdle = false;
    }

    public IEnumerator DelayedHide()
    {
        hidePending = true;
        if (hideDelay > 0f)
            yield return new WaitForSeconds(hideDelay);
        else
            yield return null;
        yield return new WaitForEndOfFrame();
        if (hidePending && relayCamera != null)
            relayCamera.gameObject.active = false;
    }

    // ---- IUIObject: the relay itself takes no input ----

    public bool ControlEnabled { get { return false; } set { } }
    public bool ReleaseOnDisable { get { return false; } set { } }

    public IUIContainer Container
    {
        get { return container; }
        set { container = value; }
    }

    public bool ClaimContainer(IUIContainer candidate)
    {
        return UIControlSupport.ClaimContainer(this, candidate);
    }

    public bool TakesFocus { get { return false; } }
    public void ProcessPointer(POINTER_INFO ptr) { }
    public void SetPointerHandler(PointerHandler handler) { }
    public void AddPointerHandler(PointerHandler handler) { }
    public void RemovePointerHandler(PointerHandler handler) { }
    public void SetChangeHandler(ChangeHandler handler) { }
    public void AddChangeHandler(ChangeHandler handler) { }
    public void RemoveChangeHandler(ChangeHandler handler) { }

    // ---- IUIDraggable: inert ----

    public object Data { get { return null; } set { } }
    public bool IsDraggable { get { return false; } set { } }
    public LayerMask DropMask { get { return -1; } set { } }
    public bool IsDragging { get { return false; } set { } }
    public GameObject DropTarget { get { return null; } set { } }
    public bool DropHandled { get { return false; } set { } }
    public float DragOffset { get { return 0f; } set { } }
    public int DragReturnEasing { get { return 0; } set { } }
    public float DragReturnDuration { get { return 0f; } set { } }
    public void FollowPointer(POINTER_INFO ptr) { }
    public void AbortDrag() { }
    public void ReceiveDragDrop(LumoDragDropParams parms) { }
    public void AddDragDropHandler(DragDropHandler handler) { }
    public void RemoveDragDropHandler(DragDropHandler handler) { }
    public void SetDragDropHandler(DragDropHandler handler) { }
    public void SetSecondaryDropHandler(DragDropHandler handler) { }
    public void AddSecondaryDropHandler(DragDropHandler handler) { }
    public void RemoveSecondaryDropHandler(DragDropHandler handler) { }
    public DragDropHandler GetSecondaryDropHandler() { return null; }
}
