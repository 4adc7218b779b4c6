using System;
using System.Reflection;
using OrvexEngine;

namespace GameBenchmarks
{
    // What a DeviceVariant with a scale, an aspect scale and an aspect
    // position does at its start on a device of another engine player,
    // written out by hand: the same engine calls in the same order.
    public class HandWrittenVariant : MonoBehaviour
    {
        public Vector3 scale;
        public int aspectCode;
        public Vector3 aspectScale;
        public Vector3 aspectPosition;

        private void Start()
        {
            int family = (int)Application.platform == 8 ? 1 : 0;
            if (family < 0)
                return;
            Transform own = transform;
            own.localScale = scale;
            if (AspectCode() == aspectCode)
                own.localScale = aspectScale;
            Transform again = transform;
            if (AspectCode() == aspectCode)
                again.localPosition = aspectPosition;
        }

        private static int AspectCode()
        {
            float w = Screen.width;
            float h = Screen.height;
            float aspect = w / h;
            return Math.Abs(aspect - 16f / 9f) < 0.03f ? 169 : 43;
        }
    }

    public static class GameBench
    {
        private static GameObject[] s_Objects = new GameObject[0];

        // A device of another engine player whose class falls back to the
        // aspect: platform 5 (set by the program), a class-12 model; or, posed
        // off, the device read again when next asked. The class is kept once
        // known, and other benchmarks of the program ask it of other screens
        // and platforms. Every other scene of the program is switched off:
        // the frame is the scene start's only.
        public static void Pose(bool posed)
        {
            typeof(DeviceInfo).GetField("deviceModel", BindingFlags.Static | BindingFlags.NonPublic)
                .SetValue(null, posed ? GameLiterals.Class12ModelName1 : null);
            typeof(DeviceInfo).GetField("classKnown", BindingFlags.Static | BindingFlags.NonPublic)
                .SetValue(null, false);
            if (posed)
                BenchScene.SwitchOffOthers(false);
        }

        // The objects of one scene start, each with its variant or its
        // hand-written twin, waiting for their Start.
        public static void Build(int count, bool handWritten)
        {
            s_Objects = new GameObject[count];
            Vector3 scale = new Vector3(2f, 2f, 2f);
            Vector3 aspectScale = new Vector3(3f, 3f, 3f);
            Vector3 aspectPosition = new Vector3(1f, 2f, 0f);
            for (int i = 0; i < count; ++i)
            {
                GameObject made = new GameObject("Varied");
                s_Objects[i] = made;
                if (handWritten)
                {
                    HandWrittenVariant twin = (HandWrittenVariant)made.AddComponent(typeof(HandWrittenVariant));
                    twin.scale = scale;
                    twin.aspectCode = 169;
                    twin.aspectScale = aspectScale;
                    twin.aspectPosition = aspectPosition;
                    continue;
                }
                DeviceVariant variant = (DeviceVariant)made.AddComponent(typeof(DeviceVariant));
                variant.scales = new[] {new ScaleVariant(DeviceClass.ModelGroupA, scale)};
                variant.aspectScales = new[] {new AspectScaleVariant(169, aspectScale)};
                variant.aspectPositions = new[] {new AspectPositionVariant(169, aspectPosition)};
            }
        }

        // "" when every object took the variant's scale and position.
        public static string Check()
        {
            foreach (GameObject made in s_Objects)
            {
                if (made.transform.localScale != new Vector3(3f, 3f, 3f) ||
                    made.transform.localPosition != new Vector3(1f, 2f, 0f))
                    return "an object kept " + made.transform.localScale + " " + made.transform.localPosition;
            }
            return "";
        }

        public static void DestroyAll()
        {
            foreach (GameObject made in s_Objects)
                OrvexEngine.Object.DestroyImmediate(made);
            s_Objects = new GameObject[0];
        }
    }
}
