using System.Collections.Generic;
using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // A list item that lets the tests read its look.
    public class ProbeListEntry : UIListEntry
    {
        public string Look
        {
            get { return controlState < 0 || controlState > 3 ? "none" : ((BUTTON_STATE)controlState).ToString(); }
        }
    }

    public class ProbeListButton : UIListEntryButton
    {
        public string Look
        {
            get { return controlState < 0 || controlState > 3 ? "none" : ((BUTTON_STATE)controlState).ToString(); }
        }
    }

    // One scrolling list at a time, at depth 10 before the camera (see
    // GuiProbe) unless told otherwise, and its items "I0", "I1", ...: list
    // items whose quads are anchored at their middle. Clicks by name trace
    // "L:clicked", the change handlers "L:changed", the item-snapped
    // handlers "snapped I<n>". Pointer records are made here with rays
    // along the camera's view through points of the list's plane, so that a
    // drag is given in the list's own units.
    public static class GuiListProbe
    {
        static UIScrollingList s_List;
        static List<UISpriteControl> s_Items = new List<UISpriteControl>();
        static Camera s_Camera;

        static string F(float v) { return v.ToString("0.####", CultureInfo.InvariantCulture); }
        static float P(string s) { return float.Parse(s, CultureInfo.InvariantCulture); }

        public static UIScrollingList List { get { return s_List; } }

        // Settings by word: "vertical", "reversed", "window W H", "gap G",
        // "noends", "margin M", "pixels", "snap", "manual" (laid out by the
        // update), "keep" (no hiding), "depth D", "at X Y" (the pixel of its
        // centre), "align N", "drag D" (the drag distance), "bar" (a scroll
        // bar below the list), "move T" (slide time).
        public static UIScrollingList NewList(Camera camera, string settings)
        {
            s_Camera = camera;
            // One list at a time: the last one goes with its items.
            if (s_List != null)
                Object.DestroyImmediate(s_List.gameObject);
            s_Items.Clear();
            float depth = GuiProbe.kDepth, x = 160f, y = 240f;
            GameObject go = new GameObject("L");
            go.active = false;
            UIScrollingList list = (UIScrollingList)go.AddComponent(typeof(UIScrollingList));
            list.renderCamera = camera;
            list.windowSize = new Vector2(4f, 2f);
            // The manager's click slop when there is a manager.
            if (!UIManager.Exists())
                list.dragDistance = 8f;
            bool bar = false;
            string[] w = settings.Length == 0 ? new string[0] : settings.Split(' ');
            for (int i = 0; i < w.Length; ++i)
            {
                switch (w[i])
                {
                case "vertical": list.layoutAxis = UIScrollingList.ORIENTATION.VERTICAL; break;
                case "reversed": list.layoutDirection = UIScrollingList.DIRECTION.BtoT_RtoL; break;
                case "window": list.windowSize = new Vector2(P(w[i + 1]), P(w[i + 2])); i += 2; break;
                case "gap": list.gap = P(w[++i]); break;
                case "noends": list.gapAtEnds = false; break;
                case "margin": list.endMargin = P(w[++i]); break;
                case "pixels": list.sizesInPixels = true; break;
                case "snap": list.snapOnRelease = true; break;
                case "manual": list.layoutOnAdd = false; break;
                case "keep": list.hideOutside = false; break;
                case "depth": depth = P(w[++i]); break;
                case "at": x = P(w[i + 1]); y = P(w[i + 2]); i += 2; break;
                case "align": list.crossAlignment = (UIScrollingList.ALIGNMENT)int.Parse(w[++i]); break;
                case "drag": list.dragDistance = P(w[++i]); break;
                case "bar": bar = true; break;
                case "move": list.moveTime = P(w[++i]); break;
                }
            }
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(x, y, depth));
            if (bar)
                list.positionSlider = GuiSliderProbe.NewSlider("Bar", camera, x, y - 120f, 6f, 0.5f, 0f);
            go.active = true;
            list.invokeTarget = (ProbeClickTarget)go.AddComponent(typeof(ProbeClickTarget));
            list.invokeMethod = "Clicked";
            list.AddChangeHandler(delegate(IUIObject c) { Trace.Add(c.name + ":changed"); });
            list.AddItemSnappedHandler(delegate(IUIListObject item) { Trace.Add("snapped " + item.name); });
            s_List = list;
            return list;
        }

        // Items of the size, anchored at their middle ("left": at their left
        // edge), of the kind "entry" or "button", appended in turn.
        public static void AddItems(int count, float width, float height, string kind)
        {
            for (int i = 0; i < count; ++i)
                s_List.AddItem(NewItem("I" + s_Items.Count, width, height, kind));
        }

        public static UIListEntry NewItem(string name, float width, float height, string kind)
        {
            GameObject go = new GameObject(name);
            go.active = false;
            System.Type type = kind.StartsWith("button") ? typeof(ProbeListButton) : typeof(ProbeListEntry);
            UIListEntry item = (UIListEntry)go.AddComponent(type);
            item.states = GuiButtonProbe.Looks(UIPushButton.StateNames, 0f);
            go.active = true;
            item.renderCamera = s_Camera;
            item.anchor = kind.EndsWith("left") ? SpriteAnchor.MiddleLeft : SpriteAnchor.MiddleCenter;
            item.Setup(width, height);
            item.AddChangeHandler(delegate(IUIObject c) { Trace.Add(c.name + ":item"); });
            s_Items.Add(item);
            return item;
        }

        public static void Insert(string name, float width, float height, int position, bool animate)
        {
            s_List.InsertItem(NewItem(name, width, height, "entry"), position, animate);
        }

        public static UISpriteControl Item(string name)
        {
            foreach (UISpriteControl item in s_Items)
                if (item != null && item.name == name)
                    return item;
            return null;
        }

        static object Field(string name)
        {
            return GuiPanelProbe.Field(s_List, name);
        }

        static void SetField(string name, object value)
        {
            for (System.Type t = s_List.GetType(); t != null; t = t.BaseType)
            {
                System.Reflection.FieldInfo f = t.GetField(name, System.Reflection.BindingFlags.Instance |
                                                                     System.Reflection.BindingFlags.NonPublic |
                                                                     System.Reflection.BindingFlags.Public);
                if (f != null)
                {
                    f.SetValue(s_List, value);
                    return;
                }
            }
        }

        static float Along(Vector3 v)
        {
            return s_List.layoutAxis == UIScrollingList.ORIENTATION.VERTICAL ? v.y : v.x;
        }

        // "length L range R at P | I0 a, I1 a, ...": the content, the scroll
        // position and each item's place along the list, in list order.
        public static string Layout()
        {
            string text = "length " + F(s_List.ContentLength) + " range " + F(s_List.ScrollRange) + " at " +
                          F(s_List.ScrollPosition) + " |";
            for (int i = 0; i < s_List.Count; ++i)
            {
                IUIListObject item = s_List.GetItem(i);
                text += (i > 0 ? "," : "") + " " + item.name + " " + F(Along(item.transform.localPosition));
                if (item.Index != i)
                    text += " (index " + item.Index + ")";
            }
            return text;
        }

        // Each item: "c" shown and clipped, "s" shown whole, "h" hidden and
        // switched off, "H" hidden but on.
        public static string Shown()
        {
            string text = "";
            for (int i = 0; i < s_List.Count; ++i)
            {
                IUIListObject item = s_List.GetItem(i);
                SpriteRoot sprite = (SpriteRoot)item;
                string state = sprite.IsHidden ? (item.gameObject.active ? "H" : "h") : (item.Clipped ? "c" : "s");
                text += (i > 0 ? " " : "") + item.name + ":" + state;
            }
            return text;
        }

        // The items shown, as Shown() gives them.
        public static string ShownRun()
        {
            string text = "";
            foreach (string token in Shown().Split(' '))
                if (!token.EndsWith(":h") && !token.EndsWith(":H"))
                    text += (text.Length > 0 ? " " : "") + token;
            return text;
        }

        // "at P speed V" and what moves it: "held", "gliding", "seeking".
        public static string Motion()
        {
            string text = "at " + F(s_List.ScrollPosition) + " speed " + F((float)Field("stepDelta"));
            if (!(bool)Field("released"))
                text += " held";
            if ((bool)Field("scrolling"))
                text += " gliding";
            if ((bool)Field("seeking"))
                text += " seeking";
            return text;
        }

        public static string Holder()
        {
            Vector3 p = s_List.contentHolder.transform.localPosition;
            return F(p.x) + " " + F(p.y);
        }

        public static string At() { return F(s_List.ScrollPosition); }
        public static void SetPosition(float p) { s_List.ScrollPosition = p; }
        public static void Place(float p) { s_List.PlaceContent(p); }
        public static void Relayout() { s_List.RelayoutMeasured(); }

        // A pointer record of the list's camera with rays along the view
        // through two points of the list's plane, the second the first moved
        // by (dx, dy) of the list's own units.
        static POINTER_INFO Record(POINTER_INFO.POINTER_ACTION action, float dx, float dy)
        {
            POINTER_INFO ptr = new POINTER_INFO();
            ptr.kind = POINTER_INFO.POINTER_KIND.TOUCH_POINTER;
            ptr.camera = s_Camera;
            ptr.action = action;
            ptr.pressed = action == POINTER_INFO.POINTER_ACTION.DRAG_MOVE || action == POINTER_INFO.POINTER_ACTION.IDLE;
            Transform t = s_List.transform;
            Vector3 from = t.position;
            Vector3 to = t.TransformPoint(new Vector3(dx, dy, 0f));
            Vector3 view = s_Camera.transform.forward;
            ptr.previousRay = new Ray(from - view * 5f, view);
            ptr.ray = new Ray(to - view * 5f, view);
            ptr.delta = new Vector3(dx, dy, 0f) * 40f;
            // Far beyond any drag distance from the press.
            ptr.pressPosition = Vector3.zero;
            ptr.position = new Vector3(1000f, 0f, 0f);
            return ptr;
        }

        public static void Drag(float dx, float dy)
        {
            s_List.ProcessPointer(Record(POINTER_INFO.POINTER_ACTION.DRAG_MOVE, dx, dy));
        }

        // A finger held still: a record without movement.
        public static void Hold()
        {
            s_List.ProcessPointer(Record(POINTER_INFO.POINTER_ACTION.IDLE, 0f, 0f));
        }

        public static void Release()
        {
            s_List.ProcessPointer(Record(POINTER_INFO.POINTER_ACTION.UP, 0f, 0f));
        }

        // A drag whose current ray runs along the plane, or away from it.
        public static void DragMissing(bool parallel)
        {
            POINTER_INFO ptr = Record(POINTER_INFO.POINTER_ACTION.DRAG_MOVE, 1f, 1f);
            Vector3 view = s_Camera.transform.forward;
            ptr.ray = new Ray(ptr.ray.origin, parallel ? s_Camera.transform.right : -view);
            s_List.ProcessPointer(ptr);
        }

        // The wheel of the mouse, or of the manager's ray pointer.
        public static void Wheel(float amount, bool ray)
        {
            POINTER_INFO ptr = Record(POINTER_INFO.POINTER_ACTION.HOVER_MOVE, 0f, 0f);
            ptr.kind = ray ? POINTER_INFO.POINTER_KIND.RAY_POINTER : POINTER_INFO.POINTER_KIND.MOUSE_POINTER;
            ptr.delta = new Vector3(0f, 0f, amount);
            s_List.ProcessPointer(ptr);
        }

        // The list coasting (or resting) at the position with the speed.
        public static void Coast(float position, float speed)
        {
            SetField("scrollPosition", position);
            SetField("stepDelta", speed);
            SetField("scrolling", true);
            SetField("released", true);
            SetField("seeking", false);
        }

        public static void SetFriction(float friction) { s_List.coastFriction = friction; }
        public static void Snap() { s_List.SnapToNearestItem(); }

        public static string Seek()
        {
            return "to " + F((float)Field("seekTo")) + " in " + F((float)Field("seekDuration")) + "s";
        }

        public static void SeekItem(int index, float seconds) { s_List.SeekItem(index, seconds); }

        public static string Blocks()
        {
            UIManager ui = GuiProbe.Manager;
            return "moves " + ((List<LumoAnimation>)Field("runningMoves")).Count + " blocks " +
                   GuiPanelProbe.Field(ui, "blockCount") + (ui.inputBlocked ? " blocked" : " live");
        }

        public static void SetTimeScale(float scale) { Time.timeScale = scale; }
        public static void Block() { GuiProbe.Manager.BlockInput(); }

        public static string Bar()
        {
            return "bar " + F(s_List.positionSlider.Value);
        }

        public static void MoveBar(float value) { s_List.positionSlider.Value = value; }

        // The selection operations by word: "select N" (the property),
        // "select none", "index N", "remove N", "remove N animated",
        // "tap N" (as an item's tap does), after each "selected X".
        public static string Selections(string script)
        {
            string text = "";
            foreach (string step in script.Split(';'))
            {
                string[] w = step.Trim().Split(' ');
                switch (w[0])
                {
                case "select":
                    s_List.SelectedItem = w[1] == "none" ? null : s_List.GetItem(int.Parse(w[1]));
                    break;
                case "index": s_List.SetSelectedIndex(int.Parse(w[1])); break;
                case "remove": s_List.RemoveItem(int.Parse(w[1]), w.Length > 2 && w[2] == "destroy", false); break;
                case "tap": s_List.SelectItem(s_List.GetItem(int.Parse(w[1]))); break;
                }
                IUIListObject selected = s_List.SelectedItem;
                string heard = Trace.Drain();
                text += (text.Length > 0 ? "\n" : "") + step.Trim() + ": selected " +
                        (selected == null ? "none" : selected.name) + (heard.Length > 0 ? " " + heard : "") +
                        " | " + Looks();
            }
            return text;
        }

        // Each item's look and selection flag: "Normal", "Active*" (selected).
        public static string Looks()
        {
            string text = "";
            for (int i = 0; i < s_List.Count; ++i)
            {
                IUIListObject item = s_List.GetItem(i);
                ProbeListEntry entry = item as ProbeListEntry;
                string look = entry != null ? entry.Look : ((ProbeListButton)item).Look;
                text += (i > 0 ? " " : "") + item.name + " " + look + (item.Selected ? "*" : "");
            }
            return text;
        }

        public static string Look(string name)
        {
            UISpriteControl item = Item(name);
            ProbeListEntry entry = item as ProbeListEntry;
            return entry != null ? entry.Look : ((ProbeListButton)item).Look;
        }

        public static void SetActiveOnlySelected(bool on)
        {
            foreach (UISpriteControl item in s_Items)
                ((UIListEntry)item).activeOnlySelected = on;
        }

        public static string Clicked()
        {
            IUIObject clicked = s_List.LastClickedItem;
            return clicked == null ? "none" : clicked.name;
        }

        public static void RemoveAnimated(int index) { s_List.RemoveItem(index, false, true); }

        public static void EnableList(bool on) { s_List.ControlEnabled = on; }

        public static void SetContainer(string name)
        {
            s_List.Container = name.Length == 0 ? null : ContainerNamed(name);
        }

        public static bool Claim(string name)
        {
            return s_List.ClaimContainer(ContainerNamed(name));
        }

        public static string ContainerName()
        {
            return s_List.Container == null ? "none" : ((Component)s_List.Container).name;
        }

        // The probe container of that name, made on first use.
        static ProbeContainer ContainerNamed(string name)
        {
            ProbeContainer found = GuiControlProbe.Control<ProbeContainer>(name);
            return found != null ? found : (ProbeContainer)new GameObject(name).AddComponent(typeof(ProbeContainer));
        }

        public static void PutUnder(string name)
        {
            s_List.transform.parent = ContainerNamed(name).transform;
        }

        // The window measured in pixels of the camera: sizes of the window,
        // its box and its clipping rectangle, and the gap.
        public static string Window()
        {
            Vector2 size = s_List.WindowWorldSize;
            BoxCollider box = (BoxCollider)s_List.collider;
            Rect3D rect = s_List.WindowRect;
            return "window " + F(size.x) + " " + F(size.y) + " box " + F(box.size.x) + " " + F(box.size.y) + " " +
                   F(box.size.z) + " rect " + F(rect.Width) + " " + F(rect.Height) + " gap " +
                   F((float)Field("gapWorld"));
        }

        // An item whose object came with its box: centre and size after each
        // crop of the script ("right 0.5; top 0.25; uncrop").
        public static string Crops(string script)
        {
            GameObject go = new GameObject("Boxed");
            go.active = false;
            BoxCollider own = (BoxCollider)go.AddComponent(typeof(BoxCollider));
            own.center = new Vector3(0.2f, 0.1f, 0f);
            own.size = new Vector3(2f, 1f, 0.5f);
            UIListEntry item = (UIListEntry)go.AddComponent(typeof(UIListEntry));
            go.active = true;
            item.anchor = SpriteAnchor.MiddleCenter;
            item.Setup(2f, 1f);
            item.Start();
            string text = "";
            foreach (string step in script.Split(';'))
            {
                string[] w = step.Trim().Split(' ');
                switch (w[0])
                {
                case "right": item.CropRight(P(w[1])); break;
                case "left": item.CropLeft(P(w[1])); break;
                case "top": item.CropTop(P(w[1])); break;
                case "bottom": item.CropBottom(P(w[1])); break;
                case "uncrop": item.Uncrop(); break;
                }
                BoxCollider box = (BoxCollider)item.collider;
                text += (text.Length > 0 ? "\n" : "") + step.Trim() + ": centre " + F(box.center.x) + " " +
                        F(box.center.y) + " " + F(box.center.z) + " size " + F(box.size.x) + " " + F(box.size.y) +
                        " " + F(box.size.z);
            }
            return text;
        }

        // A group item: a plain sprite right of and below its origin, a push
        // button inside with a label of its own, a text no control owns, and
        // a box of the group's own for its background.
        public static UIListEntryGroup NewGroup(string name, Material material)
        {
            GameObject go = new GameObject(name);
            go.active = false;
            UIListEntryGroup group = (UIListEntryGroup)go.AddComponent(typeof(UIListEntryGroup));
            BoxCollider back = (BoxCollider)go.AddComponent(typeof(BoxCollider));
            back.size = new Vector3(3f, 3f, 0.1f);
            back.center = new Vector3(0f, 0f, 0.05f);
            back.isTrigger = true;
            Rigidbody body = (Rigidbody)go.AddComponent(typeof(Rigidbody));
            body.isKinematic = true;

            GameObject plate = new GameObject("Plate");
            plate.transform.parent = go.transform;
            plate.transform.localPosition = new Vector3(1f, -1f, 0f);
            SimpleAnimatedSprite sprite = (SimpleAnimatedSprite)plate.AddComponent(typeof(SimpleAnimatedSprite));
            sprite.anchor = SpriteAnchor.MiddleCenter;
            sprite.Setup(1f, 1f);

            GameObject inner = new GameObject("Inner");
            inner.active = false;
            inner.transform.parent = go.transform;
            inner.transform.localPosition = new Vector3(0.5f, -0.5f, -0.05f);
            UIPushButton button = (UIPushButton)inner.AddComponent(typeof(UIPushButton));
            button.states = GuiButtonProbe.Looks(UIPushButton.StateNames, 0f);
            inner.active = true;
            button.anchor = SpriteAnchor.MiddleCenter;
            button.Setup(0.5f, 0.5f);
            button.renderCamera = s_Camera;

            GameObject caption = new GameObject("Caption");
            caption.transform.parent = go.transform;
            caption.transform.localPosition = new Vector3(0.5f, -1.2f, 0f);
            caption.AddComponent(typeof(MeshFilter));
            ((MeshRenderer)caption.AddComponent(typeof(MeshRenderer))).sharedMaterial = material;
            SpriteText text = (SpriteText)caption.AddComponent(typeof(SpriteText));
            text.text = "";
            go.active = true;
            group.AddPointerHandler(delegate(ref POINTER_INFO ptr) {
                if (ptr.action != POINTER_INFO.POINTER_ACTION.IDLE)
                    Trace.Add(name + ":ptr " + ptr.action + (ptr.forwardedByControl ? " passed up" : ""));
            });
            return group;
        }

        // What the group found and measured: its sprites, texts, the inner
        // button's container and the edges.
        public static string GroupParts(string name)
        {
            UIListEntryGroup group = GuiControlProbe.Control<UIListEntryGroup>(name);
            UISpriteControl inner = group.GetSprite("Inner") as UISpriteControl;
            inner.Text = "Va";
            group.FindOuterEdges();
            string sprites = "", texts = "";
            foreach (SpriteRoot s in group.sprites)
                sprites += (sprites.Length > 0 ? "," : "") + s.name;
            foreach (SpriteText t in group.texts)
                texts += (texts.Length > 0 ? "," : "") + t.name;
            return "sprites " + sprites + " texts " + texts + " inner's container " +
                   (inner.Container == null ? "none" : ((Component)inner.Container).name) + " edges " +
                   F(group.TopLeftEdge.x) + " " + F(group.TopLeftEdge.y) + " " + F(group.BottomRightEdge.x) + " " +
                   F(group.BottomRightEdge.y);
        }

        public static void AddGroup(string name)
        {
            s_List.AddItem(GuiControlProbe.Control<UIListEntryGroup>(name));
        }

        // The group's parts clipped by word: "rect", "on", "off"; after each,
        // each part's clipping ("Plate clipped, Inner clipped, Caption ...").
        public static string GroupClips(string name, string script)
        {
            UIListEntryGroup group = GuiControlProbe.Control<UIListEntryGroup>(name);
            Rect3D rect = new Rect3D(new Vector3(-1f, 1f, 0f), new Vector3(1f, 1f, 0f), new Vector3(-1f, -1f, 0f));
            string text = "";
            foreach (string step in script.Split(';'))
            {
                switch (step.Trim())
                {
                case "rect": group.ClippingRect = rect; break;
                case "on": group.Clipped = true; break;
                case "off": group.Clipped = false; break;
                }
                text += (text.Length > 0 ? "\n" : "") + step.Trim() + ": group " + group.Clipped + ", " +
                        ClipOf(group.GetSprite("Plate")) + ", " + ClipOf(group.GetSprite("Inner")) + ", Caption " +
                        group.GetText("Caption").Clipped + " " + F(group.GetSprite("Plate").ClippingRect.Width);
            }
            return text;
        }

        static string ClipOf(SpriteRoot sprite)
        {
            return sprite.name + " " + sprite.Clipped;
        }

        // Bad input, each logged and none raised.
        public static void BadInput()
        {
            s_List.AddItem((GameObject)null);
            s_List.AddItem(new GameObject("Plain"));
            s_List.AddItem((IUIListObject)null);
            s_List.AddItem(s_List.GetItem(0));
            s_List.CreateItem(new GameObject("Plain prefab"));
            s_List.SeekItem(null, 1f);
            s_List.SeekItem(NewItem("Stranger", 1f, 1f, "entry"), 1f);
            s_List.SeekItem(0, float.NaN);
            s_List.SeekItem(99, 1f);
            s_List.PlaceContent(float.NaN);
            s_List.ScrollPosition = float.NaN;
            s_List.ScrollPosition = float.PositiveInfinity;
            s_List.ApplyWheel(float.NaN);
            s_List.RemoveItem(-1, true);
            s_List.RemoveItem(99, true);
            s_List.RemoveItem((IUIListObject)null, true);
            s_List.GetItem(-3);
            s_List.SetSelectedIndex(42);
            s_List.SetWindowPixels(null, 10, 10);
        }

        // A list set up by the scene: one object already there, then items
        // from prefab entries, the second and third without a prefab of
        // their own; a second list whose first entry has none. Its camera is
        // the main one. "name 'text'" per item, then the camera's name.
        public static string FromScene(Camera camera)
        {
            s_Camera = camera;
            UIListEntry preset = NewItem("Preset", 1f, 1f, "entry");
            UIListEntry prefab = NewItem("Prefab", 1f, 1f, "entry");
            prefab.gameObject.active = false;
            GameObject go = new GameObject("Scene list");
            go.active = false;
            UIScrollingList list = (UIScrollingList)go.AddComponent(typeof(UIScrollingList));
            list.windowSize = new Vector2(4f, 2f);
            list.presetItems = new GameObject[] { preset.gameObject, null };
            list.prefabEntries = new PrefabEntry[] { Entry(prefab.gameObject, "x"), Entry(null, "y"), Entry(null, ""), null };
            go.active = true;
            list.Start();
            string text = "";
            for (int i = 0; i < list.Count; ++i)
            {
                IUIListObject item = list.GetItem(i);
                text += item.name + " '" + item.Text + "', ";
            }
            UIScrollingList none = (UIScrollingList)new GameObject("Empty list").AddComponent(typeof(UIScrollingList));
            none.prefabEntries = new PrefabEntry[] { Entry(null, "a"), Entry(null, "b") };
            none.Start();
            return text + none.Count + " items, camera " + list.renderCamera.name;
        }

        static PrefabEntry Entry(GameObject prefab, string text)
        {
            PrefabEntry entry = new PrefabEntry();
            entry.prefab = prefab;
            entry.text = text;
            return entry;
        }

        // A list on an object that has a collider of another shape.
        public static void SphereList()
        {
            GameObject go = new GameObject("Round");
            go.AddComponent(typeof(SphereCollider));
            UIScrollingList list = (UIScrollingList)go.AddComponent(typeof(UIScrollingList));
            list.windowSize = new Vector2(4f, 2f);
            list.Start();
        }

        // An item destroyed behind the list's back.
        public static void DestroyItem(int index)
        {
            Object.DestroyImmediate(s_List.GetItem(index).gameObject);
        }
    }
}
