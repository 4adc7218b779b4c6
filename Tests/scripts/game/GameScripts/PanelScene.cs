using System.Collections.Generic;
using System.Reflection;
using OrvexEngine;

namespace BehaviourTests
{
    // The second set's panels built in code, on RoundScene's part table: a
    // GUI manager, a panel slider over two panels (0.5 s slides), and a
    // layout panel whose panel fades by its renderer's material.
    public static class PanelScene
    {
        static T Add<T>(GameObject go) where T : Component
        {
            return RoundScene.Add<T>(go);
        }

        static Transform Item(string name, Transform parent)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            RoundScene.AddPart(name, go.transform);
            return go.transform;
        }

        static Vector3 V(float x, float y, float z)
        {
            return new Vector3(x, y, z);
        }

        public static string Build(TextAsset font, Material faceMaterial)
        {
            ((Dictionary<string, object>)typeof(RoundScene)
                 .GetField("s_Parts", BindingFlags.Static | BindingFlags.NonPublic)
                 .GetValue(null)).Clear();
            UIManager manager = Add<UIManager>(new GameObject("UI"));
            RoundScene.AddPart("ui", manager);

            GameObject sliderObject = new GameObject("Slider");
            PanelSlider slider = Add<PanelSlider>(sliderObject);
            slider.panelA = new GameObject("panelA");
            slider.panelB = new GameObject("panelB");
            slider.slideTime = 0.5f;
            slider.panelAFirst = V(0f, 0f, 0f);
            slider.panelASecond = V(-10f, 0f, 0f);
            slider.panelBFirst = V(10f, 0f, 0f);
            slider.panelBSecond = V(0f, 0f, 0f);
            slider.panelB.transform.localPosition = slider.panelBFirst;
            RoundScene.AddPart("slider", slider);
            RoundScene.AddPart("panelA", slider.panelA.transform);
            RoundScene.AddPart("panelB", slider.panelB.transform);

            GameObject layoutObject = new GameObject("Layout");
            LayoutPanel layout = Add<LayoutPanel>(layoutObject);
            layout.panel = new GameObject("panel");
            layout.panel.transform.parent = layoutObject.transform;
            Add<MeshFilter>(layout.panel);
            MeshRenderer face = Add<MeshRenderer>(layout.panel);
            face.sharedMaterial = faceMaterial;
            face.material.color = new Color(0.5f, 0.5f, 0.5f, 1f);
            Transform inside = layout.panel.transform;
            layout.badge = RoundScene.Sprite("badge", inside);
            RoundScene.AddPart("badge", layout.badge);
            layout.itemA = Item("itemA", inside);
            layout.itemB = Item("itemB", inside);
            layout.itemC = Item("itemC", inside);
            layout.itemD = Item("itemD", inside);
            layout.toggledObject = Item("toggled", inside);
            layout.caption = RoundScene.Label("caption", font);
            layout.caption.transform.parent = inside;
            // What is drawn on the panel fades with it.
            layout.caption.renderer.sharedMaterial = faceMaterial;
            layout.badge.renderer.sharedMaterial = faceMaterial;
            layout.badgeOnPosition = V(1f, 0f, 0f);
            layout.badgeOffPosition = V(-1f, 0f, 0f);
            layout.itemAOnPosition = V(0f, 1f, 0f);
            layout.itemAOffPosition = V(0f, -1f, 0f);
            layout.itemBOnPosition = V(0f, 2f, 0f);
            layout.itemBOffPosition = V(0f, -2f, 0f);
            layout.itemCOnPosition = V(0f, 3f, 0f);
            layout.itemCOffPosition = V(0f, -3f, 0f);
            layout.itemDOnPosition = V(0f, 4f, 0f);
            layout.itemDOffPosition = V(0f, -4f, 0f);
            layout.shownPosition = V(0f, 0f, 5f);
            layout.altPosition = V(0f, 8f, 5f);
            layout.badgeOnSize = new Vector2(4f, 2f);
            layout.badgeOffSize = new Vector2(1f, 1f);
            layout.panel.transform.localPosition = V(0f, -50f, 5f);
            layout.panel.SetActiveRecursively(false);
            RoundScene.AddPart("layout", layout);
            RoundScene.AddPart("panel", layout.panel.transform);
            return "built";
        }

        // The panel's local position, whether it is active, and its alpha.
        public static string Panel()
        {
            LayoutPanel layout = (LayoutPanel)RoundScene.Part("layout");
            GameObject panel = layout.panel;
            return RoundScene.Text(panel.transform.localPosition) + (panel.active ? " active " : " inactive ") +
                   RoundScene.F(panel.renderer.material.color.a);
        }

        // Where each item is (the y of its local position), the caption, the
        // toggled object, and the badge's place and size.
        public static string Items()
        {
            LayoutPanel layout = (LayoutPanel)RoundScene.Part("layout");
            List<string> y = new List<string>();
            foreach (Component item in new Component[] { layout.itemA, layout.itemB, layout.itemC, layout.itemD })
                y.Add(RoundScene.F(item.transform.localPosition.y));
            SpriteRoot badge = layout.badge;
            return string.Join(",", y.ToArray()) + " '" + layout.caption.Text + "' " +
                   (layout.toggledObject.gameObject.active ? "shown" : "hidden") + " badge " +
                   RoundScene.F(badge.transform.localPosition.x) + " " + RoundScene.F(badge.width) + "x" +
                   RoundScene.F(badge.height);
        }

        // Whether the manager takes input, and how many holds it counts.
        public static string Input()
        {
            UIManager manager = (UIManager)RoundScene.Part("ui");
            int holds = (int)typeof(UIManager).GetField("blockCount", BindingFlags.Instance | BindingFlags.NonPublic)
                            .GetValue(manager);
            return (manager.inputBlocked ? "blocked " : "open ") + holds;
        }

        // Someone else's hold on the manager's input, taken or given back.
        public static void OtherHold(bool take)
        {
            UIManager manager = (UIManager)RoundScene.Part("ui");
            if (take)
                manager.BlockInput();
            else
                manager.UnblockInput();
        }

        public static void StopTweens(string part)
        {
            Tween.Stop(((Component)RoundScene.Part(part)).gameObject);
        }

        public static void Enable(string part, bool on)
        {
            ((Behaviour)RoundScene.Part(part)).enabled = on;
        }

        public static string Slid()
        {
            PanelSlider slider = (PanelSlider)RoundScene.Part("slider");
            return RoundScene.Text(slider.panelA.transform.localPosition) + " " +
                   RoundScene.Text(slider.panelB.transform.localPosition);
        }
    }
}
