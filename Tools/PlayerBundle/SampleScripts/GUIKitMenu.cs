using OrvexEngine;

// Level 3: the GUI kit's menu. It makes the UI manager for the level's
// camera, the title, and two screens under a panel manager, "Main" and
// "Options", each made by a method of its own from sections one below the
// other; a new kind of control brings a section method of its own and one
// line in the method of its screen. A button at the foot of each screen
// brings in the other by name: on the main screen a push button, whose
// looks are cells of one texture. Pointer presses and releases are logged.
public partial class GUIKitMenu : MonoBehaviour
{
    // Set a while after the main screen came back from the options, when
    // there is nothing more to show; the director then ends the player.
    public static bool Finished;

    const float Depth = 10f;
    const float SlideSeconds = 0.3f;
    Camera view;
    Material sprites;
    Material looks;
    float unit;
    float finishAt = -1f;
    UIPanelManager screens;
    bool visitedOptions;

    void Start()
    {
        Finished = false;
        view = GameObject.Find("UI Camera").camera;
        sprites = (Material)Resources.Load("guikit/spritematerial");
        looks = (Material)Resources.Load("guikit/looksmaterial");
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
        GameObject holder = new GameObject("Screens");
        screens = (UIPanelManager)holder.AddComponent(typeof(UIPanelManager));
        screens.deactivateHiddenPanels = true;
        screens.initialPanel = MainPanel();
        // Waits beside the screen, to the right, until it is brought in.
        OptionsPanel().transform.localPosition = new Vector3(ScreenSlide(), 0f, 0f);
        Debug.Log("GUI kit menu: " + FindObjectsOfType(typeof(UISpriteControl)).Length + " controls, " +
                  screens.transform.childCount + " screens");
    }

    UIPanel MainPanel()
    {
        UIPanel panel = NewScreen("Main", 0);
        DragAndDropSection(panel);
        OptionsButton(panel);
        return panel;
    }

    UIPanel OptionsPanel()
    {
        UIPanel panel = NewScreen("Options", 1);
        Place<MenuPlate>(panel, "Options title", 0.5f, 0.7f, Depth, 400f, 80f, new Color(0.45f, 0.3f, 0.55f, 1f)).Text =
            "OPTIONS";
        CycleToggleSection(panel);
        TextFieldSection(panel);
        ListSection(panel);
        ScreenButton(panel, "BACK", "Main");
        SliderSection(panel);
        TabSection(panel);
        return panel;
    }

    // A screen that slides in from the right going forward and from the left
    // going back, and leaves the other way; it is switched off once it left.
    UIPanel NewScreen(string name, int index)
    {
        UIPanel panel = UIPanel.Create(name, Vector3.zero);
        panel.transform.parent = screens.transform;
        panel.index = index;
        panel.toggleActiveWithTransitions = true;
        Vector3 right = new Vector3(ScreenSlide(), 0f, 0f);
        LumoTransition[] roles = panel.transitions.list;
        Slide(roles[UIPanelBase.BringInForward], right, Vector3.zero);
        Slide(roles[UIPanelBase.BringInBack], -right, Vector3.zero);
        Slide(roles[UIPanelBase.DismissForward], Vector3.zero, -right);
        Slide(roles[UIPanelBase.DismissBack], Vector3.zero, right);
        panel.AddChangeHandler(ScreenMoved);
        return panel;
    }

    // Far enough that the nearest control of the deepest section is off the
    // screen too.
    float ScreenSlide()
    {
        return 1.5f * view.pixelWidth * unit * (Depth + 2f) / Depth;
    }

    static void Slide(LumoTransition transition, Vector3 from, Vector3 to)
    {
        AnimSettings slide = transition.AddElement(LumoAnimation.ANIM_TYPE.LocalPosition);
        slide.mode = LumoAnimation.ANIM_MODE.FromTo;
        slide.vector1 = from;
        slide.vector2 = to;
        slide.duration = SlideSeconds;
        slide.easing = LumoAnimation.EASING_TYPE.QuadraticInOut;
    }

    // The foot of every screen: a button that brings in another screen.
    void ScreenButton(UIPanel panel, string label, string screen)
    {
        MenuButton button = Place<MenuButton>(panel, label + " button", 0.5f, 0.08f, Depth, 240f, 60f,
                                              new Color(0.3f, 0.35f, 0.6f, 1f));
        button.Text = label;
        button.menu = this;
        button.screen = screen;
    }

    public void BringIn(string screen)
    {
        Debug.Log("GUI kit menu: bringing in " + screen);
        screens.BringIn(screen);
    }

    void ScreenMoved(IUIObject control)
    {
        UIPanelBase panel = (UIPanelBase)control;
        if (!ReferenceEquals(screens.CurrentPanel, panel) || !panel.gameObject.active)
            return;
        Debug.Log("GUI kit menu: " + panel.name + " is shown");
        if (panel.name == "Options")
            visitedOptions = true;
        else if (visitedOptions && finishAt < 0f)
            finishAt = Time.time + 1f;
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
    // point given as a share of the screen's width and height, on a screen
    // or on none.
    T Place<T>(UIPanel panel, string name, float x, float y, float depth, float width, float height, Color colour)
        where T : UISpriteControl
    {
        GameObject go = new GameObject(name);
        if (panel != null)
            go.transform.parent = panel.transform;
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

    MenuToggle sound;

    // A toggle of the sound, which ticks on every tap.
    void CycleToggleSection(UIPanel panel)
    {
        MenuToggle toggle =
            Place<MenuToggle>(panel, "Sound toggle", 0.5f, 0.38f, Depth, 240f, 60f, MenuToggle.Looks[0]);
        toggle.toggleSound = (AudioSource)toggle.gameObject.AddComponent(typeof(AudioSource));
        toggle.toggleSound.playOnAwake = false;
        toggle.toggleSound.clip = Tick();
        toggle.invokeTarget = this;
        toggle.invokeMethod = "SoundToggled";
        sound = toggle;
    }

    // 20 ms of a fading 2 kHz tone.
    static AudioClip Tick()
    {
        const int rate = 44100;
        const float turnsPerSample = 2000f / rate;
        float[] samples = new float[rate / 50];
        for (int i = 0; i < samples.Length; ++i)
        {
            float fade = 1f - (float)i / samples.Length;
            samples[i] = 0.5f * fade * Mathf.Sin(2f * (float)System.Math.PI * turnsPerSample * i);
        }
        AudioClip clip = AudioClip.Create("Tick", samples.Length, 1, rate, false, false);
        clip.SetData(samples, 0);
        return clip;
    }

    void SoundToggled()
    {
        Debug.Log("GUI kit menu: " + sound.CurrentStateName.ToLowerInvariant());
    }

    // Frames of the looks texture: eight cells side by side, each shown
    // without its outermost texels, which blend with the neighbours.
    static AnimationDefinition[] Cells(string[] names, int[] cells)
    {
        AnimationDefinition[] made = new AnimationDefinition[names.Length];
        for (int i = 0; i < names.Length; ++i)
        {
            made[i] = new AnimationDefinition(names[i]);
            SpriteFrameRecord frame = new SpriteFrameRecord();
            frame.uvs = new Rect((8f * cells[i] + 1f) / 64f, 1f / 8f, 6f / 64f, 6f / 8f);
            made[i].frames = new SpriteFrameRecord[] { frame };
        }
        return made;
    }

    // An inactive object at a point given as a share of the screen, on a
    // screen; what is added to it wakes once its looks are given.
    GameObject Spot(UIPanel panel, string name, float x, float y)
    {
        GameObject go = new GameObject(name);
        go.active = false;
        go.transform.parent = panel.transform;
        go.transform.position = view.ScreenToWorldPoint(new Vector3(x * view.pixelWidth, y * view.pixelHeight, Depth));
        return go;
    }

    // The main screen's foot: a push button in blue, lighter under the
    // pointer, gold while pressed, that calls BringInOptions when tapped.
    void OptionsButton(UIPanel panel)
    {
        GameObject go = Spot(panel, "OPTIONS button", 0.5f, 0.08f);
        UIPushButton button = (UIPushButton)go.AddComponent(typeof(UIPushButton));
        button.states = Cells(UIPushButton.StateNames, new int[] { 0, 1, 2, 3 });
        go.active = true;
        button.renderCamera = view;
        button.anchor = SpriteAnchor.MiddleCenter;
        button.Setup(240f * unit, 60f * unit, looks);
        button.Start();
        button.Text = "OPTIONS";
        button.invokeTarget = this;
        button.invokeMethod = "BringInOptions";
    }

    public void BringInOptions()
    {
        BringIn("Options");
    }

    // A volume slider on the options screen: green up to its knob, dark
    // after it, the knob light and gold while held. Where a finger lets go
    // of the knob is logged.
    void SliderSection(UIPanel panel)
    {
        GameObject go = Spot(panel, "Volume slider", 0.5f, 0.3f);
        UIValueSlider slider = (UIValueSlider)go.AddComponent(typeof(UIValueSlider));
        slider.states = Cells(new string[] { "Filled", "Empty", "Knob normal", "Knob over", "Knob active" },
                              new int[] { 4, 5, 6, 6, 7 });
        slider.defaultValue = 0.25f;
        slider.knobEndInset = 16f * unit;
        slider.knobSize = new Vector2(32f * unit, 64f * unit);
        // Nearer the camera than the bar by enough that it is drawn after
        // both of the bar's parts wherever it is along it.
        slider.knobOffset = new Vector3(0f, 0f, -0.5f);
        go.active = true;
        slider.renderCamera = view;
        slider.anchor = SpriteAnchor.MiddleCenter;
        slider.Setup(480f * unit, 32f * unit, looks);
        slider.Start();
        slider.AddPointerHandler(delegate(ref POINTER_INFO ptr) {
            if (ptr.action == POINTER_INFO.POINTER_ACTION.UP || ptr.action == POINTER_INFO.POINTER_ACTION.CLICK ||
                ptr.action == POINTER_INFO.POINTER_ACTION.UP_OUTSIDE)
                Debug.Log("GUI kit menu: " + slider.name + " at " +
                          slider.Value.ToString("0.00", System.Globalization.CultureInfo.InvariantCulture));
        });
    }

    // Under the volume slider, one of two pages at a time, chosen by the
    // radio tabs below them: a meter, a progress bar that follows the
    // slider, and a line of help. Each page fades in and out.
    void TabSection(UIPanel panel)
    {
        UIPanel meter = NewPage(panel, "Meter page");
        UIProgressBar bar = MeterBar(meter);
        UIPanel help = NewPage(panel, "Help page");
        Place<MenuPlate>(help, "Help", 0.5f, 0.235f, Depth, 400f, 32f, new Color(0.2f, 0.45f, 0.7f, 1f)).Text =
            "DRAG THE KNOB";
        GameObject tabs = new GameObject("Tabs");
        tabs.transform.parent = panel.transform;
        tabs.transform.localPosition = Vector3.zero;
        // Both claim their page at start; the last to start stays on and the
        // group takes the other page away.
        UIPanelTabButton helpTab = PageTab(panel, tabs.transform, "HELP", 0.7f, help);
        PageTab(panel, tabs.transform, "METER", 0.3f, meter);
        if (help.RunningTransition != null)
            help.RunningTransition.End();
        helpTab.AddChangeHandler(delegate(IUIObject c) {
            if (helpTab.Value)
                Debug.Log("GUI kit menu: help tab on, the volume meter at " +
                          bar.Value.ToString("0.00", System.Globalization.CultureInfo.InvariantCulture));
        });
    }

    // A page of the options screen, which fades without holding the input.
    UIPanel NewPage(UIPanel screen, string name)
    {
        UIPanel page = UIPanel.Create(name, Vector3.zero);
        page.transform.parent = screen.transform;
        page.transform.localPosition = Vector3.zero;
        LumoTransition[] roles = page.transitions.list;
        for (int i = 0; i < roles.Length; ++i)
        {
            bool shows = i == UIPanelBase.BringInForward || i == UIPanelBase.BringInBack;
            foreach (LumoAnimation.ANIM_TYPE kind in new LumoAnimation.ANIM_TYPE[] { LumoAnimation.ANIM_TYPE.SpriteAlpha,
                                                                                    LumoAnimation.ANIM_TYPE.TextAlpha })
            {
                AnimSettings fade = roles[i].AddElement(kind);
                fade.mode = LumoAnimation.ANIM_MODE.To;
                fade.color1 = new Color(1f, 1f, 1f, shows ? 1f : 0f);
                fade.duration = 0.15f;
            }
            page.lockInputDuringTransition[i] = false;
        }
        return page;
    }

    // The volume as a bar, green up to the value and dark after it, kept at
    // the slider's value.
    UIProgressBar MeterBar(UIPanel page)
    {
        UIValueSlider volume = (UIValueSlider)page.transform.parent.GetComponentInChildren(typeof(UIValueSlider));
        GameObject go = Spot(page, "Volume meter", 0.5f, 0.235f);
        UIProgressBar bar = (UIProgressBar)go.AddComponent(typeof(UIProgressBar));
        bar.states = Cells(new string[] { "Filled", "Empty" }, new int[] { 4, 5 });
        go.active = true;
        bar.renderCamera = view;
        bar.anchor = SpriteAnchor.MiddleCenter;
        bar.Setup(400f * unit, 24f * unit, looks);
        bar.Start();
        if (volume != null)
        {
            bar.Value = volume.Value;
            volume.AddChangeHandler(delegate(IUIObject c) { bar.Value = volume.Value; });
        }
        return bar;
    }

    // A tab below the pages, light while on, blue while off.
    UIPanelTabButton PageTab(UIPanel screen, Transform tabs, string label, float x, UIPanel page)
    {
        GameObject go = Spot(screen, label + " tab", x, 0.18f);
        Vector3 at = go.transform.position;
        go.transform.parent = tabs;
        go.transform.position = at;
        UIPanelTabButton tab = (UIPanelTabButton)go.AddComponent(typeof(UIPanelTabButton));
        tab.states = Cells(UIRadioButton.StateNames, new int[] { 1, 0, 3 });
        tab.panel = page;
        go.active = true;
        tab.renderCamera = view;
        tab.anchor = SpriteAnchor.MiddleCenter;
        tab.Setup(200f * unit, 40f * unit, looks);
        tab.Start();
        tab.Text = label;
        return tab;
    }

    // A row of twenty lettered tiles in a window narrower than the screen,
    // which a finger drags and flicks: it snaps to the nearest tile, the
    // tiles at its ends are cut at the window's edges (half of each, the
    // window being four tiles wide), and a tapped tile is picked and lit.
    void ListSection(UIPanel panel)
    {
        const float height = 0.58f;
        GameObject go = new GameObject("Letter list");
        go.active = false;
        go.transform.parent = panel.transform;
        go.transform.position =
            view.ScreenToWorldPoint(new Vector3(0.5f * view.pixelWidth, height * view.pixelHeight, Depth));
        UIScrollingList list = (UIScrollingList)go.AddComponent(typeof(UIScrollingList));
        list.renderCamera = view;
        list.sizesInPixels = true;
        list.windowSize = new Vector2(432f, 112f);
        list.gap = 12f;
        list.snapOnRelease = true;
        // Quick to come to rest: the menu's run is short.
        list.coastFriction = 0.1f;
        list.snapMinTime = 0.5f;
        // The window slides in with the screen.
        list.reclipOnMove = true;
        go.active = true;
        for (int i = 0; i < 20; ++i)
        {
            string letter = ((char)('A' + i)).ToString();
            UIListEntry tile = Place<UIListEntry>(panel, "Tile " + letter, 0.5f, height, Depth, 96f, 96f, TileColour(i));
            tile.Text = letter;
            list.AddItem(tile);
        }
        list.AddChangeHandler(TilePicked);
        list.AddItemSnappedHandler(delegate(IUIListObject tile) { Debug.Log("GUI kit menu: the list snaps to " + tile.name); });
    }

    static readonly Color PickedTile = new Color(0.8f, 0.4f, 0.8f, 1f);
    UISpriteControl pickedTile;

    static Color TileColour(int index)
    {
        return index % 2 == 0 ? new Color(0.9f, 0.8f, 0.35f, 1f) : new Color(0.35f, 0.65f, 0.9f, 1f);
    }

    void TilePicked(IUIObject control)
    {
        UIScrollingList list = (UIScrollingList)control;
        UISpriteControl tile = list.LastClickedItem as UISpriteControl;
        if (tile == null)
            return;
        if (pickedTile != null)
            pickedTile.SetColor(TileColour(((IUIListObject)pickedTile).Index));
        tile.SetColor(PickedTile);
        pickedTile = tile;
        Debug.Log("GUI kit menu: " + tile.name + " picked");
    }

    void Title(string text)
    {
        Place<MenuPlate>(null, "Title", 0.5f, 0.9f, Depth, 440f, 70f, new Color(0.25f, 0.3f, 0.45f, 1f)).Text = text;
    }

    // A card to drag onto a zone; the zone takes it and says so along its
    // bottom, which the card leaves to be seen.
    void DragAndDropSection(UIPanel panel)
    {
        MenuDropZone zone = Place<MenuDropZone>(panel, "Drop zone", 0.5f, 0.25f, Depth + 2f, 400f, 160f,
                                                new Color(0.15f, 0.5f, 0.45f, 1f));
        zone.Text = "DROP HERE";
        // Nearer the camera than the zone's own quad, so that it is drawn
        // after it, and measured again there.
        if (zone.spriteText != null)
        {
            zone.spriteText.transform.localPosition = new Vector3(0f, -36f * unit * (Depth + 2f) / Depth, -1f);
            zone.spriteText.SetCamera(view);
        }
        MenuPlate card = Place<MenuPlate>(panel, "Card", 0.5f, 0.6f, Depth, 280f, 100f, new Color(0.85f, 0.45f, 0.2f, 1f));
        card.Text = "DRAG ME";
        card.IsDraggable = true;
    }
}

// Sound on and off, green and red: each tap steps to the other state,
// clicks and says so; the third state is the look it would have disabled.
public class MenuToggle : UICycleToggleButton
{
    public static readonly Color[] Looks = new Color[] {
        new Color(0.2f, 0.6f, 0.3f, 1f), new Color(0.65f, 0.2f, 0.2f, 1f), new Color(0.4f, 0.4f, 0.4f, 1f),
    };
    const float FadeSeconds = 0.15f;

    public MenuToggle()
    {
        string[] names = new string[] { "Sound on", "Sound off", "Disabled" };
        stateLabels = new string[] { "SOUND ON", "SOUND OFF", "SOUND" };
        states = new AnimationDefinition[names.Length];
        transitions = new LumoTransitionList[names.Length];
        for (int i = 0; i < names.Length; ++i)
        {
            states[i] = new AnimationDefinition(names[i]);
            SpriteFrameRecord whole = new SpriteFrameRecord();
            whole.uvs = new Rect(0f, 0f, 1f, 1f);
            states[i].frames = new SpriteFrameRecord[] { whole };
            LumoTransition fade = new LumoTransition("To " + names[i]);
            AnimSettings colour = fade.AddElement(LumoAnimation.ANIM_TYPE.SpriteColor);
            colour.mode = LumoAnimation.ANIM_MODE.To;
            colour.color1 = Looks[i];
            colour.duration = FadeSeconds;
            transitions[i] = new LumoTransitionList(new LumoTransition[] { fade });
        }
    }
}

// The options' text field, in a section of its own.
public partial class GUIKitMenu
{
    // A name to type, of at most twelve capitals: a tap gives it the focus
    // and opens the keyboard, Return commits it, which is logged.
    void TextFieldSection(UIPanel panel)
    {
        GameObject go = new GameObject("Name field");
        go.transform.parent = panel.transform;
        go.transform.position = view.ScreenToWorldPoint(new Vector3(0.5f * view.pixelWidth, 0.45f * view.pixelHeight, Depth));
        UITextField field = (UITextField)go.AddComponent(typeof(UITextField));
        field.renderCamera = view;
        field.anchor = SpriteAnchor.MiddleCenter;
        field.caretOnMobile = true;
        field.maxLength = 12;
        field.margins = new Vector2(16f * unit, 17f * unit);
        field.caretSize = new Vector2(3f * unit, 22f * unit);
        field.Setup(280f * unit, 60f * unit, sprites);
        field.Start();
        field.SetUVs(new Rect(0f, 0f, 1f, 1f));
        field.SetColor(new Color(0.35f, 0.35f, 0.38f, 1f));
        field.SetCommitHandler(NameCommitted);
    }

    static void NameCommitted(IKeyFocusable field)
    {
        Debug.Log("GUI kit menu: the name field holds " + field.CurrentText);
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
    void OnDragDropEvent(LumoDragDropParams parms)
    {
        if (parms.eventKind != LumoDragDropEvent.DRAG_RELEASED)
            return;
        ((IUIDraggable)parms.draggedObject).DropHandled = true;
        Text = "DROPPED";
        Debug.Log("GUI kit menu: " + parms.draggedObject.name + " dropped on the " + name);
    }
}

// A plate whose tap brings in a screen of the menu.
public class MenuButton : MenuPlate
{
    public GUIKitMenu menu;
    public string screen;

    public override void ReceivePointer(ref POINTER_INFO ptr)
    {
        if (ptr.action == POINTER_INFO.POINTER_ACTION.CLICK && menu != null)
            menu.BringIn(screen);
        base.ReceivePointer(ref ptr);
    }
}
