using System.Reflection;
using OrvexEngine;

namespace BehaviourTests
{
    // A relay of the first set on a child "relay" of a recording "surface",
    // and a recording visitor "ball" that enters its trigger or collides
    // with it as the physics step would report it.
    public static class TargetRelays
    {
        static GameObject s_Relay;
        static Collider s_Ball;

        static T Add<T>(GameObject go) where T : Component
        {
            return RoundScene.Add<T>(go);
        }

        // With a parent, or on its own (then it records what it sends itself).
        public static void Make(string relayClass, bool withParent)
        {
            s_Relay = new GameObject("relay");
            Add<BoxCollider>(s_Relay).isTrigger = true;
            Component relay = s_Relay.AddComponent(relayClass);
            RoundScene.AddPart("relay", relay);
            if (withParent)
            {
                GameObject surface = new GameObject("surface");
                Add<SurfaceRecorder>(surface);
                s_Relay.transform.parent = surface.transform;
            }
            else
            {
                Add<SurfaceRecorder>(s_Relay);
            }
            GameObject ball = new GameObject("ball");
            Add<TargetRecorder>(ball);
            s_Ball = Add<BoxCollider>(ball);
            CollisionScorer scorer = relay as CollisionScorer;
            if (scorer != null)
            {
                scorer.feedbackTarget = new GameObject("feedback");
                Add<TargetRecorder>(scorer.feedbackTarget);
            }
            OneShotTrigger oneShot = relay as OneShotTrigger;
            if (oneShot != null)
            {
                oneShot.target = new GameObject("oneShotTarget");
                Add<TargetRecorder>(oneShot.target);
            }
        }

        public static void Enter()
        {
            s_Relay.SendMessage("OnTriggerEnter", s_Ball);
        }

        public static void Collide()
        {
            Collision c = new Collision();
            typeof(Collision).GetField("m_Collider", BindingFlags.Instance | BindingFlags.NonPublic)
                .SetValue(c, s_Ball);
            s_Relay.SendMessage("OnCollisionEnter", c);
        }

        // The one-shot trigger's entry, by message as the scene reaches it.
        public static void Fire()
        {
            s_Relay.SendMessage("Fire", s_Ball);
        }

        // The surface switches the relay off as it takes the catch, as the
        // bonus catcher does with its zone; SwitchRelay brings it back.
        public static void SwitchOffOnCatch()
        {
            Add<CatchSwitcher>(s_Relay.transform.parent.gameObject).relay = s_Relay;
        }

        public static void SwitchRelay(bool on)
        {
            s_Relay.active = on;
        }

        public static string RelayState()
        {
            OneShotTrigger oneShot = s_Relay.GetComponent(typeof(OneShotTrigger)) as OneShotTrigger;
            return (s_Relay.active ? "active" : "inactive") + (oneShot != null ? " " + oneShot.armed : "");
        }
    }

    public class CatchSwitcher : MonoBehaviour
    {
        public GameObject relay;

        public void Catch(GameObject caught)
        {
            relay.active = false;
        }
    }
}
