using System.Collections;
using System.Collections.Generic;
using OrvexEngine;

namespace OrvexTests
{
    // The functions clip events call; each writes what it got into Calls.
    public class EventReceiver : MonoBehaviour
    {
        public static readonly List<string> Calls = new List<string>();
        public float speed;

        public static string TakeCalls()
        {
            string joined = string.Join(" ", Calls.ToArray());
            Calls.Clear();
            return joined;
        }

        private AnimationState State()
        {
            return GetComponent<Animation>()["Events"];
        }

        public void A() { Calls.Add("A"); }
        public void B() { Calls.Add("B"); }
        public void C() { Calls.Add("C"); }
        public void OnInt(int value) { Calls.Add("int:" + value); }
        public void OnFloat(float value) { Calls.Add("float:" + value.ToString("R")); }
        public void OnString(string value) { Calls.Add("string:" + value); }
        public void OnEnum(WrapMode value) { Calls.Add("enum:" + value); }
        public void OnObject(Object value) { Calls.Add("object:" + (value == null ? "null" : value.name)); }
        public void OnEvent(AnimationEvent value) { Calls.Add("event:" + (value != null)); }
        public void OnBool(bool value) { Calls.Add("bool"); }
        public void OnTwo(int a, int b) { Calls.Add("two"); }
        public void Throws() { Calls.Add("throws"); throw new System.InvalidOperationException("from an event"); }
        public IEnumerator Routine() { Calls.Add("routine"); yield return null; Calls.Add("resumed"); }
        public void Reverse() { Calls.Add("reverse"); State().speed = -1.0f; }
        public void Pause() { Calls.Add("pause"); State().speed = 0.0f; }
        public void Retime() { Calls.Add("retime"); State().speed = 1.0f; }
        public void DestroyAnimation() { Calls.Add("destroy"); Object.DestroyImmediate(GetComponent<Animation>()); }
        public void DestroyObject() { Calls.Add("destroy"); Object.DestroyImmediate(gameObject); }
    }

    public static class AnimationScriptProbe
    {
        // The state count through the enumerator, and its names' lengths.
        public static int CountStates(Animation animation)
        {
            int count = 0;
            foreach (AnimationState state in animation)
            {
                if (state != null)
                    ++count;
            }
            return count;
        }

        public static AnimationState StateAt(Animation animation, int index)
        {
            IEnumerator states = animation.GetEnumerator();
            for (int i = 0; i <= index; ++i)
                states.MoveNext();
            return (AnimationState)states.Current;
        }

        public static bool SameWrapperTwice(Animation animation, string name)
        {
            return object.ReferenceEquals(animation[name], animation[name]) && animation[name] != null;
        }

        public static bool MissingIsNull(Animation animation)
        {
            return animation["Missing"] == null;
        }

        public static void PlayShort(Animation animation, string name) { animation.Play(name); }
        public static bool PlayAnswer(Animation animation, string name) { return animation.Play(name); }
        public static void OldGameObjectCalls(GameObject gameObject)
        {
            gameObject.PlayAnimation(null);
            gameObject.StopAnimation();
        }
        public static void BlendShort(Animation animation, string name) { animation.Blend(name); }
        public static Animation AnimationOf(GameObject gameObject) { return gameObject.animation; }
        public static void Sample(GameObject gameObject, AnimationClip clip, float time) { gameObject.SampleAnimation(clip, time); }
        public static void SetSpeed(AnimationState state, float speed) { state.speed = speed; }
        public static float Length(AnimationState state) { return state.length; }
    }
}
