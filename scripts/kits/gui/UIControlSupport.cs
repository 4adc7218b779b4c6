using OrvexEngine;

// What the two control bases share step for step: the label made on demand,
// corner points carried between local spaces, container claims, collider
// and transition copies, and the set-up and tear-down that involve the UI
// manager.
public static class UIControlSupport
{
    // An engine object that was destroyed counts as none.
    public static bool Alive(object thing)
    {
        if (thing == null)
            return false;
        Object engineObject = thing as Object;
        return (object)engineObject == null || engineObject != null;
    }

    // A child text object under the control with the manager's default font,
    // or none (with a warning) when there is no manager or no default font.
    // Its Start is left to the caller, which has its own settings to give.
    public static SpriteText NewLabel(MonoBehaviour control, float offsetZ, int anchor, int alignment)
    {
        if (!UIManager.Exists())
        {
            Debug.LogWarning("Control \"" + control.name + "\" cannot show its text: there is no UIManager");
            return null;
        }
        UIManager ui = UIManager.Instance;
        if (ui.defaultFont == null)
        {
            Debug.LogWarning("Control \"" + control.name + "\" cannot show its text: the UIManager has no default font");
            return null;
        }
        GameObject go = new GameObject(UISpriteControl.TextObjectName);
        go.layer = control.gameObject.layer;
        Transform t = go.transform;
        t.parent = control.transform;
        t.localPosition = Vector3.zero;
        t.localRotation = Quaternion.identity;
        // The text builds its mesh on the filter it finds when it wakes.
        go.AddComponent(typeof(MeshFilter));
        MeshRenderer drawer = (MeshRenderer)go.AddComponent(typeof(MeshRenderer));
        drawer.sharedMaterial = ui.defaultFontMaterial;
        // Waking without a font of its own, the text takes the manager's.
        SpriteText label = (SpriteText)go.AddComponent(typeof(SpriteText));
        // Not the text component's own placeholder: a label whose font turns
        // out unusable keeps nothing rather than that.
        label.text = "";
        label.offsetZ = offsetZ;
        label.OwnerControl = control;
        label.anchor = (SpriteText.SpriteTextAnchor)anchor;
        label.alignment = (SpriteText.SpriteTextAlignment)alignment;
        label.matchScreenPixels = true;
        return label;
    }

    // The text as the label stored it.
    public static string ShowText(SpriteText label, string value)
    {
        label.Text = value;
        return label.Text;
    }

    // A copy of another control's label under this control, placed as the
    // other one is under its own; it becomes this control's label.
    public static SpriteText CopyLabel(MonoBehaviour control, SpriteText source)
    {
        GameObject copy = (GameObject)Object.Instantiate(source.gameObject);
        copy.name = UISpriteControl.TextObjectName;
        Transform t = copy.transform;
        Transform from = source.transform;
        t.parent = control.transform;
        t.localPosition = from.localPosition;
        t.localScale = from.localScale;
        t.localRotation = from.localRotation;
        SpriteText label = (SpriteText)copy.GetComponent(typeof(SpriteText));
        if (label != null)
            label.OwnerControl = control;
        return label;
    }

    // The Create factories of the kit's components: a new object of that name
    // placed there, with the component added.
    public static Component AddToNewObject(System.Type type, string objectName, Vector3 position, Quaternion rotation)
    {
        GameObject go = new GameObject(objectName);
        go.transform.position = position;
        go.transform.rotation = rotation;
        return go.AddComponent(type);
    }

    // A point of one transform's local space in another's.
    public static Vector3 IntoLocal(Transform from, Transform to, Vector3 point)
    {
        return to.worldToLocalMatrix.MultiplyPoint3x4(from.localToWorldMatrix.MultiplyPoint3x4(point));
    }

    // Walks up from the control: the container is claimed only when no other
    // container lies in between.
    public static bool ClaimContainer(IUIObject control, IUIContainer container)
    {
        if (!IsNearestContainer(control, container))
            return false;
        control.Container = container;
        return true;
    }

    // Whether the container is the first one above the claimant, whatever
    // kind of container lies in between: a control in a panel of another
    // kind inside this one belongs to the inner one.
    public static bool IsNearestContainer(IUIObject claimant, IUIContainer container)
    {
        Component holder = container as Component;
        if (holder == null)
        {
            Debug.LogError("\"" + claimant.name + "\" cannot join " +
                           (container == null ? "no container" : "\"" + container + "\"") +
                           ": a container must be a component");
            return false;
        }
        Transform target = holder.transform;
        for (Transform t = claimant.transform.parent; t != null; t = t.parent)
        {
            if (t == target)
                return true;
            if (t.gameObject.GetComponent(typeof(IUIContainer)) != null)
                return false;
        }
        return false;
    }

    // Marked as forwarded, to the container when it takes pointers.
    public static void Forward(IUIContainer container, ref POINTER_INFO ptr)
    {
        IUIObject receiver = container as IUIObject;
        if (!Alive(receiver))
            return;
        ptr.forwardedByControl = true;
        receiver.ProcessPointer(ptr);
    }

    public static void MoveLabelBetween(IUIContainer from, IUIContainer to, SpriteText label)
    {
        if (label == null)
            return;
        if (from != null)
            from.RemoveChild(label.gameObject);
        if (to != null)
            to.AddChild(label.gameObject);
    }

    // The manager's drag defaults for the settings still unset.
    public static void TakeDragDefaults(ref float dragOffset, ref int dragReturnEasing, ref float dragReturnDuration)
    {
        if (!Application.isPlaying || !UIManager.Exists())
            return;
        UIManager ui = UIManager.Instance;
        if (dragReturnEasing == -1)
            dragReturnEasing = ui.dragReturnEasingDefault;
        if (dragReturnDuration == -1f)
            dragReturnDuration = ui.dragReturnDurationDefault;
        if (float.IsNaN(dragOffset))
            dragOffset = ui.dragOffsetDefault;
    }

    // A control dragged now follows its new drag offset at once.
    public static void FollowAtOnce(IUIObject control, UIDragHelper helper)
    {
        if (!helper.IsDragging || !UIManager.Exists())
            return;
        POINTER_INFO ptr;
        UIManager.Instance.GetPointerFor(control, out ptr);
        if (ptr.target != null)
            helper.FollowPointer(ptr);
    }

    // A disabled control stops its animations where they are and, when asked
    // to, is dropped by the pointers that hold it.
    public static void Disabled(MonoBehaviour control, bool detarget)
    {
        if (!Application.isPlaying)
            return;
        if (LumoAnimationManager.Exists)
        {
            LumoAnimationManager.Instance.Stop(control.gameObject);
            LumoAnimationManager.Instance.Stop(control);
        }
        if (detarget && UIManager.Exists())
            UIManager.Instance.DetargetControl((IUIObject)control);
    }

    public static string GetStateLabelToShow(IUIControl control, int state, bool hasLabel)
    {
        string label = control.GetStateLabel(state);
        if (label == UISpriteControl.KEEP_TEXT || (string.IsNullOrEmpty(label) && !hasLabel))
            return null;
        return label ?? "";
    }

    // Transition lists from another control: new lists cloned from the
    // source's, or the source's settings copied into the lists there are.
    public static LumoTransitionList[] CopyTransitions(LumoTransitionList[] from, LumoTransitionList[] to, bool deep)
    {
        if (deep)
        {
            if (from == null)
                return to;
            LumoTransitionList[] made = new LumoTransitionList[from.Length];
            for (int i = 0; i < made.Length; ++i)
            {
                made[i] = new LumoTransitionList();
                if (from[i] != null)
                    from[i].CloneTo(made[i], true);
            }
            return made;
        }
        if (from != null && to != null)
        {
            for (int i = 0; i < from.Length && i < to.Length; ++i)
                if (from[i] != null && to[i] != null)
                    from[i].CopyTo(to[i], true);
        }
        return to;
    }

    // A collider of the same kind as the other one's.
    public static Collider AddColliderLike(GameObject go, Collider source)
    {
        if (source is BoxCollider)
            return (Collider)go.AddComponent(typeof(BoxCollider));
        if (source is SphereCollider)
            return (Collider)go.AddComponent(typeof(SphereCollider));
        if (source is MeshCollider)
            return (Collider)go.AddComponent(typeof(MeshCollider));
        if (source is CapsuleCollider)
            return (Collider)go.AddComponent(typeof(CapsuleCollider));
        return null;
    }

    // Shape and trigger flag, only between colliders of exactly one type.
    public static void CopyCollider(Collider from, Collider to)
    {
        if (from == null || to == null || from.GetType() != to.GetType())
            return;
        BoxCollider box = to as BoxCollider;
        SphereCollider sphere = to as SphereCollider;
        CapsuleCollider capsule = to as CapsuleCollider;
        MeshCollider mesh = to as MeshCollider;
        if (box != null)
        {
            box.center = ((BoxCollider)from).center;
            box.size = ((BoxCollider)from).size;
        }
        else if (sphere != null)
        {
            sphere.center = ((SphereCollider)from).center;
            sphere.radius = ((SphereCollider)from).radius;
        }
        else if (capsule != null)
        {
            CapsuleCollider other = (CapsuleCollider)from;
            capsule.center = other.center;
            capsule.radius = other.radius;
            capsule.height = other.height;
            capsule.direction = other.direction;
        }
        else if (mesh != null)
        {
            MeshCollider other = (MeshCollider)from;
            mesh.smoothSphereCollisions = other.smoothSphereCollisions;
            mesh.convex = other.convex;
            mesh.sharedMesh = other.sharedMesh;
        }
        else
        {
            return;
        }
        to.isTrigger = from.isTrigger;
    }
}
