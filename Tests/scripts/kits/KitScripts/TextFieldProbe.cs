using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // What a text field invokes by name when it commits.
    public class FieldListener : MonoBehaviour
    {
        public int invoked;

        void Committed()
        {
            ++invoked;
        }
    }

    // Text fields before the camera at depth 10 (see GuiProbe), anchored at
    // their centre, with margins of 0.1 and a caret of 0.05 x 0.3; the
    // labels come from the manager's font (GuiControlProbe.UseFont), which
    // has 'A', 'V', 'a' to 'd', 'x', '.' and the space.
    public static class TextFieldProbe
    {
        static int s_Changes;
        static int s_Commits;
        static int s_Focuses;
        static FieldListener s_Listener;

        static string F(float v) { return v.ToString("0.###", CultureInfo.InvariantCulture); }

        public static UITextField NewField(string name, Camera camera, float x, float y, float w, float h, bool multiline)
        {
            return NewFieldOf(name, camera, x, y, w, h, multiline, false);
        }

        // A password field is one from its start.
        public static UITextField NewPasswordField(string name, Camera camera, float x, float y, float w, float h)
        {
            return NewFieldOf(name, camera, x, y, w, h, false, true);
        }

        static UITextField NewFieldOf(string name, Camera camera, float x, float y, float w, float h, bool multiline,
                                      bool password)
        {
            GameObject go = new GameObject(name);
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(x, y, GuiProbe.kDepth));
            UITextField field = (UITextField)go.AddComponent(typeof(UITextField));
            field.anchor = SpriteAnchor.MiddleCenter;
            field.renderCamera = camera;
            field.multiline = multiline;
            field.password = password;
            field.caretOnMobile = true;
            field.margins = new Vector2(0.1f, 0.1f);
            field.caretSize = new Vector2(0.05f, 0.3f);
            field.Setup(w, h);
            field.Start();
            Listen(field);
            return field;
        }

        static void Listen(UITextField field)
        {
            s_Changes = s_Commits = s_Focuses = 0;
            field.AddChangeHandler(delegate(IUIObject control) { ++s_Changes; });
            field.SetCommitHandler(delegate(IKeyFocusable control) { ++s_Commits; });
            field.AddFocusHandler(delegate(UITextField f) { ++s_Focuses; });
            if (s_Listener == null)
                s_Listener = (FieldListener)new GameObject("Listener").AddComponent(typeof(FieldListener));
            s_Listener.invoked = 0;
            field.invokeTarget = s_Listener;
            field.invokeMethod = "Committed";
        }

        public static UITextField Field(string name)
        {
            GameObject go = GameObject.Find(name);
            return go == null ? null : (UITextField)go.GetComponent(typeof(UITextField));
        }

        static string Caret(UITextField field)
        {
            return field.caret == null ? "none" : field.caret.IsHidden ? "hidden" : "shown";
        }

        // The text, the insertion point, the limit flag, what the listeners
        // heard, the focus and the caret.
        public static string State(string name)
        {
            UITextField f = Field(name);
            return "'" + f.Text + "' at " + f.InsertionPoint + (f.LengthLimitReached ? " limited" : "") + " changes " +
                   s_Changes + " commits " + s_Commits + " invoked " + s_Listener.invoked + " focus presses " +
                   s_Focuses + " held by " + GuiProbe.Focus() + " caret " + Caret(f);
        }

        public static void ResetCounts()
        {
            s_Changes = s_Commits = s_Focuses = 0;
            s_Listener.invoked = 0;
        }

        public static string Apply(string name, string text, int insertion)
        {
            string held = Field(name).ApplyText(text, ref insertion);
            return "'" + held + "' " + insertion;
        }

        public static void SetText(string name, string text)
        {
            Field(name).Text = text;
        }

        public static string Keyboard(string name)
        {
            KEYBOARD_INFO info = new KEYBOARD_INFO();
            UITextField f = Field(name);
            string text = f.BeginTextInput(ref info);
            return "'" + text + "' type " + (int)info.keyboardType + " insertion " + info.insertion + " correct " +
                   info.autoCorrect + " lines " + info.multiline + " secure " + info.secure + " alert " + info.alert +
                   " hidden " + info.hideInput;
        }

        public static string Shown(string name)
        {
            return Field(name).spriteText.DisplayText;
        }

        // A clip of two seconds on each source, one for typing, one for the
        // limit.
        public static void GiveSounds(string name, GameObject typing, GameObject limit)
        {
            UITextField f = Field(name);
            f.typingSound = (AudioSource)typing.GetComponent(typeof(AudioSource));
            f.limitSound = (AudioSource)limit.GetComponent(typeof(AudioSource));
            f.typingSound.clip = AudioClip.Create("Key", 88200, 1, 44100, false, false);
            f.limitSound.clip = AudioClip.Create("Limit", 88200, 1, 44100, false, false);
        }

        // "null" answers no text; "capitals" turns each 'a' into an 'A' and
        // puts the insertion point at the start.
        public static void Validate(string name, string kind)
        {
            Field(name).SetValidationHandler(delegate(UITextField field, string text, ref int insertion)
            {
                if (kind == "null")
                    return null;
                insertion = 0;
                return text.Replace('a', 'A');
            });
        }

        // ---- the area and the scrolling ----

        static readonly System.Reflection.FieldInfo s_Origin =
            typeof(UITextField).GetField("textOrigin", System.Reflection.BindingFlags.Instance |
                                                           System.Reflection.BindingFlags.NonPublic);

        static float LabelShift(UITextField f, int axis)
        {
            Vector3 origin = (Vector3)s_Origin.GetValue(f);
            return f.spriteText.transform.localPosition[axis] - origin[axis];
        }

        static void SetOrigin(UITextField f, Vector3 origin)
        {
            s_Origin.SetValue(f, origin);
        }

        // Typing past the right edge, then the insertion point back at the
        // start: where the caret is against the centre and how far the
        // label moved from its start.
        public static string ScrollOneLine(string name)
        {
            UITextField f = Field(name);
            string text = "aaaaaaaaaaaaaaaaaaaa";
            int end = text.Length;
            f.ApplyText(text, ref end);
            float centre = f.GetCenterPoint().x;
            string result = "end: caret " + F(f.caret.transform.localPosition.x - centre) + " label " +
                            (LabelShift(f, 0) < 0f ? "left" : "not left");
            int start = 0;
            f.ApplyText(text, ref start);
            return result + " | start: label " + F(LabelShift(f, 0)) + " caret " +
                   F(f.caret.transform.localPosition.x - f.AreaTopLeft.x);
        }

        // Lines of "a" one after another: the label's shift in line spans
        // after each change.
        public static string ScrollLines(string name, string texts, string insertions)
        {
            UITextField f = Field(name);
            string[] each = texts.Split('|');
            string[] at = insertions.Split('|');
            string result = "";
            for (int i = 0; i < each.Length; ++i)
            {
                int insertion = int.Parse(at[i], CultureInfo.InvariantCulture);
                f.ApplyText(each[i].Replace("/", "\n"), ref insertion);
                result += (i > 0 ? " " : "") + F(LabelShift(f, 1) / f.spriteText.LineStep);
            }
            return result;
        }

        // The text's clipping in the field's space (left, right, top,
        // bottom) against the area, clipped to the field's left half, then
        // unclipped.
        public static string ClipHalf(string name)
        {
            UITextField f = Field(name);
            Transform t = f.transform;
            Rect left = new Rect(-f.width * 0.5f, -f.height * 0.5f, f.width * 0.5f, f.height);
            f.ClippingRect = Rect3D.Multiply(new Rect3D(left), t.localToWorldMatrix);
            string result = "half " + TextClip(f);
            f.Unclip();
            return result + " | whole " + TextClip(f) + " text clipped " + f.spriteText.Clipped;
        }

        static string TextClip(UITextField f)
        {
            Rect3D r = f.TextClipRect;
            Transform t = f.transform;
            Vector3 tl = t.InverseTransformPoint(r.TopLeft), br = t.InverseTransformPoint(r.BottomRight);
            return F(tl.x) + " " + F(br.x) + " " + F(tl.y) + " " + F(br.y);
        }

        // The wrap width for a text anchor (column 0, 1, 2) whose label sits
        // at x in the field and is scaled by scale.
        public static string Wrap(string name, int anchor, float x, float scale)
        {
            UITextField f = Field(name);
            SpriteText label = f.spriteText;
            label.anchor = (SpriteText.SpriteTextAnchor)anchor;
            Vector3 at = label.transform.localPosition;
            at.x = x;
            label.transform.localPosition = at;
            label.transform.localScale = new Vector3(scale, 1f, 1f);
            SetOrigin(f, at);
            f.SetMargins(f.margins);
            return F(label.maxWidth);
        }

        // A long text centred at the field's centre: its lines and whether
        // the widest fits the area.
        public static string CentredLines(string name)
        {
            UITextField f = Field(name);
            Wrap(name, (int)SpriteText.SpriteTextAnchor.UpperCenter, 0f, 1f);
            f.Text = "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa";
            float area = f.AreaBottomRight.x - f.AreaTopLeft.x;
            return "lines " + f.spriteText.LineCount() + " fits " + (f.spriteText.TotalWidth <= area + 1e-4f);
        }

        // The insertion point and the manager's caret after each move.
        public static string MoveLines(string name)
        {
            UITextField f = Field(name);
            int insertion = 4;
            f.ApplyText("AA\nAA", ref insertion);
            f.MoveCaretUp();
            string result = "up " + f.InsertionPoint + " " + GuiProbe.Manager.CaretIndex;
            f.MoveCaretDown();
            return result + " down " + f.InsertionPoint + " " + GuiProbe.Manager.CaretIndex;
        }

        // The settings of a field given to another under the flags: what the
        // copy took of them.
        public static string CopyTo(string from, string to, int flags)
        {
            UITextField source = Field(from), copy = Field(to);
            source.maxLength = 7;
            source.password = true;
            source.refuseFocus = true;
            source.invokeMethod = "Elsewhere";
            source.caretOffset = new Vector3(0f, 0f, -0.5f);
            source.Text = "abc";
            copy.Copy(source, flags);
            return "max " + copy.maxLength + " password " + copy.password + " refuse " + copy.refuseFocus + " invoke " +
                   copy.invokeMethod + " caret z " + F(copy.caretOffset.z) + " text '" + copy.Text + "' at " +
                   copy.InsertionPoint;
        }

        // The caret of a focused field while the field is hidden and shown.
        public static string HideFocused(string name)
        {
            UITextField f = Field(name);
            GuiProbe.Manager.SetFocus(f);
            string result = "focused " + Caret(f);
            f.Hide(true);
            result += " hidden " + Caret(f);
            f.Hide(false);
            result += " shown " + Caret(f);
            GuiProbe.Manager.SetFocus(null);
            f.Hide(true);
            f.Hide(false);
            return result + " unfocused " + Caret(f);
        }

        public static string Focus(string name)
        {
            GuiProbe.Manager.SetFocus(Field(name));
            return GuiProbe.Focus();
        }

        // ---- drawn fields ----

        static Texture2D Solid(int size, Color colour)
        {
            Texture2D texture = new Texture2D(size, size);
            Color[] pixels = new Color[size * size];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = colour;
            texture.SetPixels(pixels);
            texture.Apply();
            return texture;
        }

        static float Unit(Camera camera, float depth)
        {
            return Vector3.Distance(camera.ScreenToWorldPoint(new Vector3(0f, 0f, depth)),
                                    camera.ScreenToWorldPoint(new Vector3(0f, 1f, depth)));
        }

        // The manager of the camera with the font drawn white, and a field
        // of 160 x 48 pixels centred at (x, y), dark blue, inset by 8 pixels,
        // with a white caret of 4 x 24 pixels.
        public static UITextField DrawnField(string name, Material labels, Material sprites, Camera camera, TextAsset font,
                                             float x, float y)
        {
            labels.mainTexture = Solid(256, Color.white);
            sprites.mainTexture = Solid(4, Color.white);
            if (!UIManager.Exists())
            {
                GameObject ui = new GameObject("UI");
                ui.active = false;
                UIManager manager = (UIManager)ui.AddComponent(typeof(UIManager));
                manager.inputSource = UIManager.INPUT_SOURCE.TOUCH_ONLY;
                manager.cameras = new UICameraEntry[] { new UICameraEntry(camera, -1, 100f) };
                manager.defaultFont = font;
                manager.defaultFontMaterial = labels;
                ui.active = true;
            }
            GameObject go = new GameObject(name);
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(x, y, 5f));
            UITextField field = (UITextField)go.AddComponent(typeof(UITextField));
            field.renderCamera = camera;
            field.anchor = SpriteAnchor.MiddleCenter;
            field.caretOnMobile = true;
            float unit = Unit(camera, 5f);
            field.margins = new Vector2(8f * unit, 8f * unit);
            field.caretSize = new Vector2(4f * unit, 24f * unit);
            field.Setup(160f * unit, 48f * unit, sprites);
            field.Start();
            field.SetUVs(new Rect(0f, 0f, 1f, 1f));
            field.SetColor(new Color(0f, 0f, 0.5f, 1f));
            if (field.caret != null)
                field.caret.SetUVs(new Rect(0f, 0f, 1f, 1f));
            return field;
        }

        // A view drawn by the relayed camera (30 units to the right of the
        // main one) holding a field, and a 6 x 6 quad at depth 10 before the
        // main camera, texture coordinates 0 to 1, that shows it and relays
        // to it.
        public static UIRenderTextureRelay RelayedField(Material labels, Material sprites, Material screen,
                                                        Camera main, Camera relayed, TextAsset font)
        {
            relayed.transform.position = new Vector3(30f, 0f, 0f);
            GameObject ui = new GameObject("UI");
            ui.active = false;
            UIManager manager = (UIManager)ui.AddComponent(typeof(UIManager));
            manager.inputSource = UIManager.INPUT_SOURCE.TOUCH_ONLY;
            manager.cameras = new UICameraEntry[] { new UICameraEntry(main, -1, 100f) };
            manager.defaultFont = font;
            manager.defaultFontMaterial = labels;
            ui.active = true;
            GameObject root = new GameObject("Relayed view");
            UITextField field = DrawnField("Relayed field", labels, sprites, relayed, font, 0.5f * relayed.pixelWidth,
                                           0.5f * relayed.pixelHeight);
            field.transform.parent = root.transform;
            field.caretSize = new Vector2(field.width * 0.2f, field.height * 0.6f);
            field.caret.SetSize(field.caretSize.x, field.caretSize.y);

            GameObject quad = new GameObject("Screen");
            quad.transform.position = new Vector3(0f, 0f, 10f);
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-3f, -3f, 0f), new Vector3(-3f, 3f, 0f), new Vector3(3f, 3f, 0f),
                                            new Vector3(3f, -3f, 0f) };
            mesh.uv = new Vector2[] { new Vector2(0f, 0f), new Vector2(0f, 1f), new Vector2(1f, 1f), new Vector2(1f, 0f) };
            mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
            ((MeshFilter)quad.AddComponent(typeof(MeshFilter))).sharedMesh = mesh;
            ((MeshRenderer)quad.AddComponent(typeof(MeshRenderer))).sharedMaterial = screen;
            ((MeshCollider)quad.AddComponent(typeof(MeshCollider))).sharedMesh = mesh;
            quad.active = false;
            UIRenderTextureRelay relay = (UIRenderTextureRelay)quad.AddComponent(typeof(UIRenderTextureRelay));
            relay.relayCamera = relayed;
            relay.targetRoot = root;
            quad.active = true;
            return relay;
        }
    }

    // A relay on a 2 x 2 quad at depth 10 before the main camera (texture
    // coordinates 0 to 1), relaying to a second camera 30 units to the
    // right; its records are made here as the manager makes them.
    public static class RelayProbe
    {
        static UIRenderTextureRelay s_Relay;
        static readonly System.Reflection.FieldInfo s_PointerHandler =
            typeof(UISpriteControl).GetField("pointerHandler", System.Reflection.BindingFlags.Instance |
                                                                   System.Reflection.BindingFlags.NonPublic);

        static string F(float v) { return v.ToString("0.###", CultureInfo.InvariantCulture); }

        public static UIRenderTextureRelay NewRelay(Camera relayed, string rootName, bool meshCollider, bool hideWhenIdle)
        {
            GameObject quad = new GameObject("Relay");
            quad.transform.position = new Vector3(0f, 0f, 10f);
            if (meshCollider)
            {
                Mesh mesh = new Mesh();
                mesh.vertices = new Vector3[] { new Vector3(-1f, -1f, 0f), new Vector3(-1f, 1f, 0f), new Vector3(1f, 1f, 0f),
                                                new Vector3(1f, -1f, 0f) };
                mesh.uv = new Vector2[] { new Vector2(0f, 0f), new Vector2(0f, 1f), new Vector2(1f, 1f), new Vector2(1f, 0f) };
                mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
                ((MeshCollider)quad.AddComponent(typeof(MeshCollider))).sharedMesh = mesh;
            }
            if (relayed != null)
                relayed.transform.position = new Vector3(30f, 0f, 0f);
            quad.active = false;
            s_Relay = (UIRenderTextureRelay)quad.AddComponent(typeof(UIRenderTextureRelay));
            s_Relay.relayCamera = relayed;
            s_Relay.targetRoot = string.IsNullOrEmpty(rootName) ? null : GameObject.Find(rootName);
            s_Relay.hideWhenIdle = hideWhenIdle;
            quad.active = true;
            return s_Relay;
        }

        // The main camera's record of a pointer at a point of the quad
        // (-1 to 1 each way), hit there.
        static POINTER_INFO RecordAt(float x, float y)
        {
            POINTER_INFO ptr = new POINTER_INFO();
            Camera main = Camera.main;
            ptr.camera = main;
            ptr.maxRayDistance = 100f;
            ptr.layerMask = -1;
            ptr.ray = new Ray(Vector3.zero, new Vector3(x, y, 10f).normalized);
            Physics.Raycast(ptr.ray, out ptr.rayHit, 100f, -1);
            return ptr;
        }

        // Where a pointer at the quad's centre lands, with and without a
        // previous ray at its lower left quarter; the wheel is 0.75.
        public static string Relayed()
        {
            POINTER_INFO ptr = RecordAt(0f, 0f);
            ptr.delta = new Vector3(5f, 5f, 0.75f);
            s_Relay.OnTargetPointer(ref ptr);
            string result = "no previous: at " + V(ptr.position) + " moved " + V(ptr.delta) + " camera " +
                            (ptr.camera == null ? "none" : ptr.camera.name);
            ptr = RecordAt(0f, 0f);
            ptr.previousRay = RecordAt(-0.5f, -0.5f).ray;
            ptr.delta = new Vector3(0f, 0f, 0.75f);
            s_Relay.OnTargetPointer(ref ptr);
            return result + " | previous: moved " + V(ptr.delta) + " ray from " + V(ptr.ray.origin);
        }

        static string V(Vector3 v) { return F(v.x) + " " + F(v.y) + " " + F(v.z); }

        public static string Resolve(float x, float y)
        {
            POINTER_INFO ptr = RecordAt(x, y);
            IUIObject found = s_Relay.ResolveInputTarget(ref ptr);
            return found == null ? "none" : found.name;
        }

        public static void Point(int action)
        {
            POINTER_INFO ptr = RecordAt(0f, 0f);
            ptr.action = (POINTER_INFO.POINTER_ACTION)action;
            s_Relay.OnTargetPointer(ref ptr);
        }

        public static void Show()
        {
            s_Relay.ShowRelayedView();
        }

        public static string CameraOn()
        {
            return s_Relay.relayCamera.gameObject.active ? "on" : "off";
        }

        public static string Handlers(UISpriteControl control)
        {
            System.Delegate handlers = (System.Delegate)s_PointerHandler.GetValue(control);
            return (handlers == null ? 0 : handlers.GetInvocationList().Length) + " handlers, " + s_Relay.TargetCount +
                   " targets";
        }

        public static void Collect()
        {
            s_Relay.CollectTargets();
        }
    }
}
