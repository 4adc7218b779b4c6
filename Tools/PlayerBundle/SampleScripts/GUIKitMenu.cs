using OrvexEngine;

// Level 3: the GUI kit's menu. It makes the UI manager for the level's
// camera and then each section of the menu, one below the other from the top
// of the screen; a new kind of control brings a section method of its own
// and one line in Start. Pointer presses and releases are logged.
public class GUIKitMenu : MonoBehaviour
{
    // Set a while after the card was dropped, when there is nothing more to
    // show; the director then ends the player.
    public static bool Finished;

    const float Depth = 10f;
    Camera view;
    Material sprites;
    float unit;
    float finishAt = -1f;

    void Start()
    {
        Finished = false;
        view = GameObject.Find("UI Camera").camera;
        sprites = (Material)Resources.Load("guikit/spritematerial");
        unit = Vector3.Distance(view.ScreenToWorldPoint(new Vector3(0f, 0f, Depth)),
                                view.ScreenToWorldPoint(new Vector3(0f, 1f, Depth)));
        GameObject go = new GameObject("UI");
        go.active = false;
        UIManager ui = (UIManager)go.AddComponent(typeof(UIManager));
        ui.inputSource = UIManager.INPUT_SOURCE.TOUCH_ONLY;
        ui.cameras = new UICameraEntry[] { new UICameraEntry(view, -1, 100f) };
        ui.defaultFont = (TextAsset)Resources.Load("guikit/font");
        ui.defaultFontMaterial = (Material)Resources.Load("guikit/fontmaterial");
        go.active = true;
        ui.AddPointerListener(LogPresses);

        Title("GUI KIT");
        DragAndDropSection();
        Debug.Log("GUI kit menu: " + FindObjectsOfType(typeof(UISpriteControl)).Length + " controls");
    }

    void Update()
    {
        if (finishAt >= 0f && Time.time >= finishAt)
        {
            finishAt = -1f;
            Finished = true;
        }
    }

    static void LogPresses(POINTER_INFO ptr)
    {
        if (ptr.action == POINTER_INFO.POINTER_ACTION.DOWN || ptr.action == POINTER_INFO.POINTER_ACTION.UP ||
            ptr.action == POINTER_INFO.POINTER_ACTION.CLICK)
            Debug.Log("GUI kit menu: pointer " + ptr.id + " " + ptr.action + " on " +
                      (ptr.target == null ? "nothing" : ptr.target.name));
    }

    // A control of the size in pixels of the camera's screen, centred at a
    // point given as a share of the screen's width and height.
    T Place<T>(string name, float x, float y, float depth, float width, float height, Color colour)
        where T : UISpriteControl
    {
        GameObject go = new GameObject(name);
        go.transform.position = view.ScreenToWorldPoint(new Vector3(x * view.pixelWidth, y * view.pixelHeight, depth));
        T control = (T)go.AddComponent(typeof(T));
        control.renderCamera = view;
        control.anchor = SpriteAnchor.MiddleCenter;
        float scale = unit * depth / Depth;
        control.Setup(width * scale, height * scale, sprites);
        control.Start();
        control.SetUVs(new Rect(0f, 0f, 1f, 1f));
        control.SetColor(colour);
        return control;
    }

    void Title(string text)
    {
        Place<MenuPlate>("Title", 0.5f, 0.9f, Depth, 440f, 70f, new Color(0.25f, 0.3f, 0.45f, 1f)).Text = text;
    }

    // A card to drag onto a zone; the zone takes it and says so along its
    // bottom, which the card leaves to be seen.
    void DragAndDropSection()
    {
        MenuDropZone zone = Place<MenuDropZone>("Drop zone", 0.5f, 0.25f, Depth + 2f, 400f, 160f,
                                                new Color(0.15f, 0.5f, 0.45f, 1f));
        zone.Text = "DROP HERE";
        // Nearer the camera than the zone's own quad, so that it is drawn
        // after it, and measured again there.
        if (zone.spriteText != null)
        {
            zone.spriteText.transform.localPosition = new Vector3(0f, -36f * unit * (Depth + 2f) / Depth, -1f);
            zone.spriteText.SetCamera(view);
        }
        zone.menu = this;
        MenuPlate card = Place<MenuPlate>("Card", 0.5f, 0.6f, Depth, 280f, 100f, new Color(0.85f, 0.45f, 0.2f, 1f));
        card.Text = "DRAG ME";
        card.IsDraggable = true;
    }

    public void Dropped()
    {
        finishAt = Time.time + 1.5f;
    }
}

// A plain labelled plate: one look, a box at Start, drags logged.
public class MenuPlate : UISpriteControl
{
    AnimationDefinition[] states = new AnimationDefinition[] { new AnimationDefinition("plate") };

    public override AnimationDefinition[] AnimationDefinitions { get { return states; } set { states = value; } }
    public override LumoTransitionList[] Transitions { get { return null; } set { } }

    public override void Start()
    {
        base.Start();
        AddCollider();
    }

    void OnDragDropEvent(LumoDragDropParams parms)
    {
        if (parms.eventKind != LumoDragDropEvent.DRAG_MOVED)
            Debug.Log("GUI kit menu: " + name + " " + parms.eventKind);
    }
}

// Takes whatever is dropped on it and shows that it did.
public class MenuDropZone : MenuPlate
{
    public GUIKitMenu menu;

    void OnDragDropEvent(LumoDragDropParams parms)
    {
        if (parms.eventKind != LumoDragDropEvent.DRAG_RELEASED)
            return;
        ((IUIDraggable)parms.draggedObject).DropHandled = true;
        Text = "DROPPED";
        Debug.Log("GUI kit menu: " + parms.draggedObject.name + " dropped on the " + name);
        if (menu != null)
            menu.Dropped();
    }
}
