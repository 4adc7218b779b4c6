using OrvexEngine;

namespace BehaviourTests
{
    // The relays of the third kind and the second set under a recorder
    // parent, entered by colliders as the physics step would enter them.
    public static class RelayProbe
    {
        static GameObject s_Relay;
        static Collider s_Visitor;

        static T Add<T>(GameObject go) where T : Component
        {
            return (T)go.AddComponent(typeof(T));
        }

        static Collider Body(GameObject go)
        {
            return Add<BoxCollider>(go);
        }

        // A recorder parent with the relay of the class on a child, and a
        // visitor; the visitor is a recorder too when it should receive.
        public static void Make(string relayClass, bool visitorReceives)
        {
            GameObject parent = new GameObject("parent");
            Add<StageRecorder>(parent);
            s_Relay = new GameObject("relay");
            s_Relay.transform.parent = parent.transform;
            Body(s_Relay);
            s_Relay.AddComponent(relayClass);
            GameObject visitor = new GameObject("visitor");
            if (visitorReceives)
                Add<StageRecorder>(visitor);
            s_Visitor = Body(visitor);
        }

        // The visitor enters the relay's trigger.
        public static void Enter()
        {
            s_Relay.SendMessage("OnTriggerEnter", s_Visitor);
        }

        // The relay's parent switches the relay's object off when told, as a
        // catch zone closes on its catch.
        public static void MakeClosing(string relayClass)
        {
            Make(relayClass, false);
            Add<ClosingParent>(s_Relay.transform.parent.gameObject).zone = s_Relay;
        }

        // Switches the relay on again.
        public static void Reopen()
        {
            s_Relay.active = true;
        }

        // A hit reporter whose target is another object than its collider's;
        // the visitor is the thrown object of the controller's queue, or an
        // object of no queue.
        public static void MakeReporter(bool withTarget, bool thrownVisitor)
        {
            Make("HitReporterC", false);
            if (withTarget)
                ((HitReporterC)s_Relay.GetComponent(typeof(HitReporterC))).target =
                    new GameObject("balloon").transform;
            if (!thrownVisitor)
                return;
            GameObject thrown = PlaySceneControllerC.instance.throwQueue[1];
            s_Visitor = (Collider)thrown.GetComponent(typeof(Collider)) ?? Body(thrown);
        }
    }

    // Beside the parent's recorder: closes the zone that told it.
    public class ClosingParent : MonoBehaviour
    {
        public GameObject zone;

        public void Catch(GameObject caught)
        {
            zone.active = false;
        }
    }
}
