using System;
using System.Text;
using OrvexEngine;

namespace BehaviourTests
{
    // The device helpers and the layout variants from scenes built in code.
    public static class DeviceProbe
    {
        private static GameObject s_Object;

        // "<class> <phone|tablet|neither>".
        public static string Classify()
        {
            string family = DeviceInfo.IsPhone() ? "phone" : DeviceInfo.IsTablet() ? "tablet" : "neither";
            return DeviceInfo.GetDeviceClass() + " " + family;
        }

        // The names that fall back to the aspect, among every class name and
        // a few other texts.
        public static string FallbackNames()
        {
            StringBuilder names = new StringBuilder();
            foreach (string name in Enum.GetNames(typeof(DeviceClass)))
                Append(names, name);
            foreach (string other in new[] {"", "otherplayer", "OtherPlayer ", "5"})
                Append(names, other);
            return names.ToString();
        }

        private static void Append(StringBuilder names, string name)
        {
            if (!DeviceInfo.IsAspectFallbackClass(name))
                return;
            if (names.Length > 0)
                names.Append(' ');
            names.Append(name);
        }

        public static int Aspect()
        {
            return ScreenAspect.GetAspectCode();
        }

        public static int Variant()
        {
            return SceneVariant.GetVariantCode();
        }

        public static int Family()
        {
            return PlatformFamily.GetFamilyCode();
        }

        // The lists of the DeviceVariant on the test's object "Varied" (at
        // scale 1 and the origin), by case; it starts next frame.
        public static void SetUpVariant(string kind)
        {
            s_Object = GameObject.Find("Varied");
            DeviceVariant variant = s_Object.GetComponent<DeviceVariant>();
            Vector3 two = new Vector3(2f, 2f, 2f);
            switch (kind)
            {
                case "empty":
                    break;
                case "phone tablet only":
                    variant.allowedFamilies = new[] {PlatformFamilyCode.PhonePlayer};
                    variant.allowedClasses = new[] {DeviceClass.Tablet};
                    variant.scales = new[] {new ScaleVariant(DeviceClass.RetinaPhone, two),
                                            new ScaleVariant(DeviceClass.OtherPlayerB, two)};
                    variant.positions = new[] {new PositionVariant(DeviceClass.Tablet, two)};
                    break;
                case "scales and aspects":
                    variant.scales = new[] {new ScaleVariant(DeviceClass.ModelGroupA, two),
                                            new ScaleVariant(DeviceClass.Tablet, two)};
                    variant.aspectScales = new[] {new AspectScaleVariant(169, new Vector3(3f, 3f, 3f)),
                                                  new AspectScaleVariant(43, new Vector3(4f, 4f, 4f)),
                                                  new AspectScaleVariant(169, new Vector3(5f, 5f, 5f))};
                    variant.positions = new[] {new PositionVariant(DeviceClass.ModelGroupA, two)};
                    variant.aspectPositions = new[] {new AspectPositionVariant(43, new Vector3(6f, 0f, 0f)),
                                                     new AspectPositionVariant(169, new Vector3(7f, 0f, 0f)),
                                                     new AspectPositionVariant(169, new Vector3(8f, 0f, 0f))};
                    break;
                case "components missing":
                    variant.meshes = new[] {new MeshVariant(DeviceClass.Tablet, null)};
                    variant.materials = new[] {new MaterialVariant(DeviceClass.Tablet, null)};
                    variant.fonts = new[] {new FontVariant(DeviceClass.Tablet, null, null)};
                    variant.texts = new[] {new TextVariant(DeviceClass.RetinaPhone, "no"),
                                           new TextVariant(DeviceClass.Tablet, "hi")};
                    variant.scales = new[] {new ScaleVariant(DeviceClass.Tablet, two)};
                    variant.positions = new[] {new PositionVariant(DeviceClass.Tablet, two)};
                    break;
                case "text":
                    variant.texts = new[] {new TextVariant(DeviceClass.RetinaPhone, "phone"),
                                           new TextVariant(DeviceClass.Tablet, "tablet"),
                                           new TextVariant(DeviceClass.Tablet, "second")};
                    break;
                default:
                    throw new ArgumentException(kind);
            }
        }

        // "gone", or what Describe says of the object.
        public static string DescribeVariant()
        {
            return s_Object == null ? "gone" : Describe(s_Object);
        }

        // "scale=(…) position=(…)".
        public static string Describe(GameObject varied)
        {
            Transform own = varied.transform;
            return "scale=" + own.localScale + " position=" + own.localPosition;
        }

        // The setter on the test's object "Queues": the three materials the
        // test stores under "queue0" to "queue2", one of them listed twice
        // and a null between, and a null group.
        public static void BuildRenderQueues()
        {
            Material[] stored = new Material[3];
            for (int i = 0; i < stored.Length; ++i)
                stored[i] = (Material)Resources.Load("queue" + i);
            s_Object = GameObject.Find("Queues");
            RenderQueueSetter setter = s_Object.GetComponent<RenderQueueSetter>();
            RenderQueueGroup first = new RenderQueueGroup();
            first.materials = new[] {stored[0], null, stored[1]};
            first.renderQueue = 3100;
            RenderQueueGroup second = new RenderQueueGroup();
            second.materials = new[] {stored[1]};
            second.renderQueue = 3200;
            setter.groups = new[] {first, null, second};
        }

        // The setters left on the object.
        public static int RenderQueueSetters()
        {
            return s_Object.GetComponents<RenderQueueSetter>().Length;
        }
    }
}
