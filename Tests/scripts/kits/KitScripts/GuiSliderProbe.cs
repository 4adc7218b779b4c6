using System.Globalization;
using OrvexEngine;

namespace BehaviourTests
{
    // Sliders at depth 10 before the camera (see GuiProbe), anchored at
    // their middle: its changes traced as "name:changed" (change handlers)
    // and "name:clicked" (by name), the pointer records its handlers see as
    // "name:ptr ACTION".
    public static class GuiSliderProbe
    {
        static string F(float v) { return v.ToString("0.###", CultureInfo.InvariantCulture); }

        public static UIValueSlider NewSlider(string name, Camera camera, float x, float y, float width, float inset,
                                              float defaultValue)
        {
            GameObject go = new GameObject(name);
            go.active = false;
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(x, y, GuiProbe.kDepth));
            UIValueSlider slider = (UIValueSlider)go.AddComponent(typeof(UIValueSlider));
            slider.defaultValue = defaultValue;
            slider.knobEndInset = inset;
            slider.knobSize = new Vector2(1f, 1.5f);
            go.active = true;
            slider.anchor = SpriteAnchor.MiddleCenter;
            slider.Setup(width, 1f);
            slider.invokeTarget = (ProbeClickTarget)go.AddComponent(typeof(ProbeClickTarget));
            slider.invokeMethod = "Clicked";
            slider.AddChangeHandler(delegate(IUIObject c) { Trace.Add(c.name + ":changed"); });
            return slider;
        }

        public static UIValueSlider Slider(string name)
        {
            return GuiControlProbe.Control<UIValueSlider>(name);
        }

        public static void ListenToPointers(string name)
        {
            UIValueSlider slider = Slider(name);
            slider.AddPointerHandler(delegate(ref POINTER_INFO ptr) {
                if (ptr.action != POINTER_INFO.POINTER_ACTION.IDLE)
                    Trace.Add(name + ":ptr " + ptr.action);
            });
        }

        // The left and right edge of a sprite's quad, in its own space.
        static string Span(SpriteRoot sprite)
        {
            if (sprite == null)
                return "none";
            Vector3[] v = sprite.GetVertices();
            return F(v[1].x) + ".." + F(v[3].x);
        }

        // The value, the knob's place and position, and the bars' spans.
        public static string Facts(string name)
        {
            UIValueSlider s = Slider(name);
            string text = "value " + F(s.Value);
            if (s.Knob != null)
                text += " knob " + F(s.Knob.transform.localPosition.x) + " at " + F(s.Knob.GetPosition());
            return text + " filled " + Span(s) + " empty " + Span(s.emptyBar);
        }

        public static void SetValue(string name, float v)
        {
            Slider(name).Value = v;
        }

        public static void SetQuietly(string name, float v)
        {
            Slider(name).SetValueQuietly(v);
        }

        public static void KnobMoved(string name, float position)
        {
            UIValueSlider s = Slider(name);
            s.KnobMoved(s.Knob, position);
        }

        // The knob's start at value 0 for every anchor, on a bar 4 x 2 with
        // an inset of 0.5: "anchor x y" a row.
        public static string KnobStarts(string name)
        {
            UIValueSlider s = Slider(name);
            s.knobEndInset = 0.5f;
            s.width = 4f;
            s.height = 2f;
            string text = "";
            for (int a = 0; a <= (int)SpriteAnchor.FrameOffset; ++a)
            {
                s.anchor = (SpriteAnchor)a;
                Vector3 p = s.KnobStartPosition();
                text += (text.Length > 0 ? "\n" : "") + s.anchor + " " + F(p.x) + " " + F(p.y) + " " + F(p.z);
            }
            return text;
        }

        // What the slider made of its knob: its name and parent, its box,
        // looks, transitions and layers, and whether it hears the slider's
        // pointer handlers but not its change handlers.
        public static string KnobSetUp(string name)
        {
            UISliderKnob k = Slider(name).Knob;
            BoxCollider box = (BoxCollider)k.collider;
            string looks = "";
            foreach (AnimationDefinition d in k.AnimationDefinitions)
                looks += (looks.Length > 0 ? "," : "") + d.name;
            string lists = "";
            for (int i = 0; i < 4; ++i)
                lists += (i > 0 ? " " : "") + string.Join(",", k.GetTransitions(i).GetNames());
            string layers = "";
            foreach (SpriteRoot layer in k.buttonLayers)
                layers += layer.name + " under " + layer.transform.parent.name;
            return k.name + " under " + k.transform.parent.name + ", box " + F(box.size.x) + " " + F(box.size.y) + " " +
                   F(box.size.z) + ", looks " + looks + ", lists " + lists + ", layers " + layers;
        }

        public static void GiveLooksAndLayer(string name)
        {
            UIValueSlider s = Slider(name);
            s.knobColliderScale = new Vector2(2f, 0.5f);
            GameObject go = new GameObject("Knob layer");
            go.transform.parent = s.transform;
            SimpleAnimatedSprite layer = (SimpleAnimatedSprite)go.AddComponent(typeof(SimpleAnimatedSprite));
            s.knobLayers = new SpriteRoot[] { layer };
        }

        // Pointer records handed to the knob with rays from the camera at
        // screen points, or rays that miss the knob's plane: "DOWN x y",
        // "DRAG_MOVE x y", "DRAG_MOVE parallel", "DRAG_MOVE away"; after each
        // step the knob's place.
        public static string KnobSteps(string name, Camera camera, string script)
        {
            UISliderKnob knob = Slider(name).Knob;
            string text = "";
            foreach (string step in script.Split(';'))
            {
                string[] w = step.Trim().Split(' ');
                POINTER_INFO ptr = new POINTER_INFO();
                ptr.kind = POINTER_INFO.POINTER_KIND.TOUCH_POINTER;
                ptr.action = (POINTER_INFO.POINTER_ACTION)System.Enum.Parse(typeof(POINTER_INFO.POINTER_ACTION), w[0]);
                if (w[1] == "parallel")
                    ptr.ray = new Ray(camera.transform.position, new Vector3(1f, 0f, 0f));
                else if (w[1] == "away")
                    ptr.ray = new Ray(camera.transform.position, new Vector3(0f, 0f, -1f));
                else
                    ptr.ray = camera.ScreenPointToRay(new Vector3(float.Parse(w[1], CultureInfo.InvariantCulture),
                                                                  float.Parse(w[2], CultureInfo.InvariantCulture), 0f));
                knob.ProcessPointer(ptr);
                text += (text.Length > 0 ? "\n" : "") + step.Trim() + ": knob " + F(knob.transform.localPosition.x) +
                        " value " + F(Slider(name).Value);
            }
            return text;
        }

        // A bar of 256 x 32 pixels at the screen's centre, 5 units away: the
        // filled part the first of GuiButtonProbe's four cells, the empty
        // part the second, the knob (8 x 48 pixels) the third.
        public static void DrawnSlider(Material material, Camera camera, float value)
        {
            GameObject go = new GameObject("Drawn slider");
            go.active = false;
            go.transform.position = camera.ScreenToWorldPoint(new Vector3(240f, 160f, 5f));
            UIValueSlider slider = (UIValueSlider)go.AddComponent(typeof(UIValueSlider));
            AnimationDefinition[] cells = GuiButtonProbe.Looks(new string[] { "Filled", "Empty", "Knob" }, 0f);
            slider.states = new AnimationDefinition[] { cells[0], cells[1], cells[2], cells[2], cells[2] };
            float unit = GuiButtonProbe.PixelUnit(camera, 5f);
            slider.knobSize = new Vector2(8f * unit, 48f * unit);
            slider.defaultValue = value;
            go.active = true;
            slider.renderCamera = camera;
            slider.anchor = SpriteAnchor.MiddleCenter;
            slider.Setup(256f * unit, 32f * unit, GuiButtonProbe.FourCells(material));
            slider.Start();
        }

        public static void SetContainer(string name, string container)
        {
            Slider(name).Container = container.Length == 0 ? null : GuiControlProbe.Control<ProbeContainer>(container);
        }

        public static ProbeContainer NewContainer(string name)
        {
            return (ProbeContainer)new GameObject(name).AddComponent(typeof(ProbeContainer));
        }

        // Everything of "From" into "To": the settings, the value, and whom
        // To's knob reports to.
        public static string SliderCopy()
        {
            UIValueSlider from = Slider("From"), to = Slider("To");
            from.defaultValue = 0.7f;
            from.Value = 0.4f;
            to.Copy(from);
            return "default " + F(to.defaultValue) + " inset " + F(to.knobEndInset) + " value " + F(to.Value) +
                   ", knob reports to " + to.Knob.Slider.name;
        }

        // Copies from the knob of "From" into the knob of "To" under the
        // flags: what each of the knob's own settings became.
        public static string KnobCopy(int flags)
        {
            UISliderKnob from = Slider("From").Knob, to = Slider("To").Knob;
            from.SetStartPosition(new Vector3(-9f, 0f, 0f));
            from.SetTravelLength(7f);
            to.Copy(from, flags);
            to.SetPosition(0f);
            float start = to.transform.localPosition.x;
            to.SetPosition(1f);
            return "start " + F(start) + " travel " + F(to.transform.localPosition.x - start) + " slider " +
                   to.Slider.name;
        }
    }
}
