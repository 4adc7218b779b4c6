using System;
using System.Collections;
using System.Collections.Generic;
using OrvexEngine;
using Object = OrvexEngine.Object;

namespace OrvexTests
{
    // Transform driven from script code: world and local values
    // under a rotated, scaled parent, movement, looking, and the child
    // enumerator. Values worked out by hand; the parent is at (1, 2, 3),
    // turned 90 degrees about y (x goes to -z, z to x) and scaled by 2.
    public static class TransformProbe
    {
        private const float e = 1e-5f;

        private static Transform MakeParent(string name)
        {
            Transform parent = new GameObject(name).transform;
            parent.position = new Vector3(1f, 2f, 3f);
            parent.rotation = Quaternion.Euler(0f, 90f, 0f);
            parent.localScale = new Vector3(2f, 2f, 2f);
            return parent;
        }

        private static Transform MakeChild(string name, Transform parent)
        {
            Transform child = new GameObject(name).transform;
            child.parent = parent;
            return child;
        }

        public static string[] RoundTrips()
        {
            MathCheck c = new MathCheck();
            Transform parent = MakeParent("RoundTripParent");
            Transform child = MakeChild("RoundTripChild", parent);

            c.Near("parent position", parent.position, new Vector3(1f, 2f, 3f), e);
            c.Near("parent localPosition (a root)", parent.localPosition, new Vector3(1f, 2f, 3f), e);
            c.Near("parent rotation", parent.rotation, Quaternion.Euler(0f, 90f, 0f), e);
            c.Near("parent localScale", parent.localScale, new Vector3(2f, 2f, 2f), 0f);
            c.Near("parent forward", parent.forward, new Vector3(1f, 0f, 0f), e);
            c.Near("parent right", parent.right, new Vector3(0f, 0f, -1f), e);
            c.Near("parent up", parent.up, new Vector3(0f, 1f, 0f), e);
            c.Near("parent eulerAngles", parent.eulerAngles, new Vector3(0f, 90f, 0f), 1e-3f);

            // Local to world: (1, 2, 3) + R (2 * local).
            child.localPosition = new Vector3(1f, 0f, 0f);
            c.Near("child position from local (1,0,0)", child.position, new Vector3(1f, 2f, 1f), e);
            child.localPosition = new Vector3(0f, 1f, 2f);
            c.Near("child position from local (0,1,2)", child.position, new Vector3(5f, 4f, 3f), e);
            c.Near("parent.TransformPoint(child.localPosition)", parent.TransformPoint(child.localPosition), child.position, e);
            c.Near("TransformPoint(float form)", parent.TransformPoint(0f, 1f, 2f), new Vector3(5f, 4f, 3f), e);

            // World to local.
            child.position = new Vector3(1f, 2f, 5f);
            c.Near("child localPosition from world (1,2,5)", child.localPosition, new Vector3(-1f, 0f, 0f), e);
            c.Near("parent.InverseTransformPoint", parent.InverseTransformPoint(new Vector3(1f, 2f, 5f)), new Vector3(-1f, 0f, 0f), e);
            c.Near("InverseTransformPoint(float form)", parent.InverseTransformPoint(1f, 2f, 5f), new Vector3(-1f, 0f, 0f), e);
            Vector3 p = new Vector3(3f, -1f, 7f);
            c.Near("child InverseTransformPoint(TransformPoint(p))", child.InverseTransformPoint(child.TransformPoint(p)), p, e);
            c.Near("child TransformPoint(InverseTransformPoint(p))", child.TransformPoint(child.InverseTransformPoint(p)), p, e);

            // Directions ignore scale and position.
            c.Near("TransformDirection", parent.TransformDirection(new Vector3(1f, 0f, 0f)), new Vector3(0f, 0f, -1f), e);
            c.Near("TransformDirection(float form)", parent.TransformDirection(0f, 0f, 1f), new Vector3(1f, 0f, 0f), e);
            c.Near("InverseTransformDirection", parent.InverseTransformDirection(new Vector3(0f, 0f, -1f)), new Vector3(1f, 0f, 0f), e);
            c.Near("InverseTransformDirection(float form)", parent.InverseTransformDirection(1f, 0f, 0f), new Vector3(0f, 0f, 1f), e);

            // Rotations compose: world = parent * local.
            child.localRotation = Quaternion.Euler(90f, 0f, 0f);
            c.Near("child rotation", child.rotation, Quaternion.Euler(90f, 90f, 0f), e);
            c.Near("child forward", child.forward, new Vector3(0f, -1f, 0f), e);
            child.rotation = Quaternion.identity;
            c.Near("child localRotation after world identity", child.localRotation * Vector3.forward, new Vector3(-1f, 0f, 0f), e);
            child.localEulerAngles = new Vector3(0f, 45f, 0f);
            c.Near("localEulerAngles round trip", child.localEulerAngles, new Vector3(0f, 45f, 0f), 1e-3f);
            c.Near("localEulerAngles -> localRotation", child.localRotation, Quaternion.Euler(0f, 45f, 0f), e);
            child.eulerAngles = new Vector3(0f, 180f, 0f);
            c.Near("eulerAngles round trip", child.eulerAngles, new Vector3(0f, 180f, 0f), 1e-3f);
            c.Near("eulerAngles -> localEulerAngles", child.localEulerAngles, new Vector3(0f, 90f, 0f), 1e-3f);
            child.localRotation = new Quaternion(0f, 0f, 0f, 2f);
            c.Exact("localRotation stored normalised", child.localRotation, Quaternion.identity);

            // Scale.
            child.localScale = new Vector3(1f, 0.5f, 3f);
            c.Near("lossyScale", child.lossyScale, new Vector3(2f, 1f, 6f), e);

            // Matrices agree with the point transforms.
            Matrix4x4 toWorld = child.localToWorldMatrix;
            Matrix4x4 toLocal = child.worldToLocalMatrix;
            c.Near("localToWorldMatrix", toWorld.MultiplyPoint3x4(p), child.TransformPoint(p), e);
            c.Near("worldToLocalMatrix", toLocal.MultiplyPoint3x4(p), child.InverseTransformPoint(p), e);
            c.Near("matrix round trip", toLocal.MultiplyPoint3x4(toWorld.MultiplyPoint3x4(p)), p, e);
            c.Near("matrix product is identity", toLocal * toWorld, Matrix4x4.identity, e);
            c.Near("localToWorld translation", toWorld.GetColumn(3), child.position, e);

            // Re-parenting keeps the world pose; a rotated, non-uniformly scaled parent too.
            Vector3 before = child.position;
            parent.localScale = new Vector3(3f, 3f, 4f);
            Transform other = MakeParent("RoundTripOther");
            other.localScale = new Vector3(1f, 2f, 0.5f);
            Vector3 worldBefore = child.position;
            child.parent = other;
            c.Near("set_parent keeps the world position", child.position, worldBefore, 1e-4f);
            c.True("moved when the parent's scale changed", (before - worldBefore).sqrMagnitude > 0.01f);
            child.parent = null;
            c.Near("detached keeps the world position", child.position, worldBefore, 1e-4f);
            c.Near("a root's local position is its world position", child.localPosition, worldBefore, 1e-4f);
            Vector3 q = new Vector3(-2f, 5f, 0.5f);
            c.Near("non-uniform parent point round trip", parent.InverseTransformPoint(parent.TransformPoint(q)), q, e);
            c.Near("non-uniform parent TransformPoint", parent.TransformPoint(new Vector3(1f, 1f, 1f)), new Vector3(1f + 4f, 2f + 3f, 3f - 3f), e);
            return c.Failures();
        }

        public static string[] Movement()
        {
            MathCheck c = new MathCheck();
            Transform t = new GameObject("Mover").transform;
            t.rotation = Quaternion.Euler(0f, 90f, 0f);

            t.Translate(new Vector3(1f, 0f, 0f));
            c.Near("Translate defaults to Self", t.position, new Vector3(0f, 0f, -1f), e);
            t.Translate(new Vector3(1f, 0f, 0f), Space.World);
            c.Near("Translate World", t.position, new Vector3(1f, 0f, -1f), e);
            t.Translate(1f, 0f, 0f, (Space)2);
            c.Near("Translate with space 2 moves in local axes", t.position, new Vector3(1f, 0f, -2f), e);
            t.Translate(0f, 0f, 1f);
            c.Near("Translate(x,y,z) Self", t.position, new Vector3(2f, 0f, -2f), e);
            t.Translate(0f, 0f, 1f, Space.World);
            c.Near("Translate(x,y,z) World", t.position, new Vector3(2f, 0f, -1f), e);

            Transform frame = new GameObject("Frame").transform;
            frame.rotation = Quaternion.Euler(0f, 0f, 90f);
            t.Translate(new Vector3(1f, 0f, 0f), frame);
            c.Near("Translate relative to a transform", t.position, new Vector3(2f, 1f, -1f), e);
            t.Translate(1f, 0f, 0f, frame);
            c.Near("Translate(x,y,z) relative to a transform", t.position, new Vector3(2f, 2f, -1f), e);
            Object.DestroyImmediate(frame.gameObject);
            t.Translate(new Vector3(1f, 0f, 0f), frame);
            c.Near("Translate relative to a destroyed transform moves in world space", t.position, new Vector3(3f, 2f, -1f), e);
            t.Translate(new Vector3(0f, 1f, 0f), (Transform)null);
            c.Near("Translate relative to null moves in world space", t.position, new Vector3(3f, 3f, -1f), e);

            // Rotate with Euler angles.
            Transform r = new GameObject("Rotor").transform;
            r.Rotate(0f, 90f, 0f);
            c.Near("Rotate(x,y,z) from identity", r.rotation, Quaternion.Euler(0f, 90f, 0f), e);
            r.Rotate(new Vector3(90f, 0f, 0f));
            c.Near("Rotate Self: local * q", r.rotation, Quaternion.Euler(0f, 90f, 0f) * Quaternion.Euler(90f, 0f, 0f), e);
            r.rotation = Quaternion.Euler(0f, 90f, 0f);
            r.Rotate(new Vector3(90f, 0f, 0f), Space.World);
            c.Near("Rotate World: q * r", r.rotation, Quaternion.Euler(90f, 0f, 0f) * Quaternion.Euler(0f, 90f, 0f), e);
            r.rotation = Quaternion.Euler(0f, 90f, 0f);
            r.Rotate(new Vector3(90f, 0f, 0f), (Space)2);
            c.Near("Rotate with space 2 is World", r.rotation, Quaternion.Euler(90f, 0f, 0f) * Quaternion.Euler(0f, 90f, 0f), e);
            r.rotation = Quaternion.Euler(0f, 90f, 0f);
            r.Rotate(90f, 0f, 0f, Space.Self);
            c.Near("Rotate(x,y,z,Self)", r.rotation, Quaternion.Euler(0f, 90f, 0f) * Quaternion.Euler(90f, 0f, 0f), e);

            // Under a rotated parent, World and Self differ by the parent's frame.
            Transform parent = new GameObject("RotorParent").transform;
            parent.rotation = Quaternion.Euler(0f, 0f, 90f);
            Transform child = MakeChild("RotorChild", parent);
            // Parenting kept the world pose; take the parent's frame instead.
            child.localRotation = Quaternion.identity;
            c.Near("child rotation is the parent's", child.rotation, parent.rotation, e);
            child.Rotate(new Vector3(0f, 90f, 0f), Space.World);
            c.Near("child Rotate World", child.rotation, Quaternion.Euler(0f, 90f, 0f) * Quaternion.Euler(0f, 0f, 90f), e);
            child.localRotation = Quaternion.identity;
            child.Rotate(new Vector3(0f, 90f, 0f), Space.Self);
            c.Near("child Rotate Self", child.localRotation, Quaternion.Euler(0f, 90f, 0f), e);

            // Rotate about an axis, degrees.
            r.rotation = Quaternion.identity;
            r.Rotate(Vector3.up, 90f);
            c.Near("Rotate(axis, angle) defaults to Self", r.rotation, Quaternion.Euler(0f, 90f, 0f), e);
            r.Rotate(Vector3.right, 90f);
            c.Near("Rotate(axis, angle) Self uses the local axis", r.rotation, Quaternion.Euler(0f, 90f, 0f) * Quaternion.Euler(90f, 0f, 0f), e);
            r.rotation = Quaternion.Euler(0f, 90f, 0f);
            r.Rotate(Vector3.right, 90f, Space.World);
            c.Near("Rotate(axis, angle, World)", r.rotation, Quaternion.Euler(90f, 0f, 0f) * Quaternion.Euler(0f, 90f, 0f), e);
            r.rotation = Quaternion.Euler(0f, 90f, 0f);
            r.Rotate(Vector3.right, 90f, (Space)2);
            c.Near("Rotate(axis, angle, 2) is World", r.rotation, Quaternion.Euler(90f, 0f, 0f) * Quaternion.Euler(0f, 90f, 0f), e);
            Quaternion unchanged = r.rotation;
            r.Rotate(Vector3.zero, 90f);
            c.Near("Rotate about a zero axis changes nothing", r.rotation, unchanged, 0f);

            // Turning about a local axis, radians; a short axis changes nothing.
            r.rotation = Quaternion.identity;
            r.RotateAroundLocal(Vector3.up, 1.5707964f);
            c.Near("RotateAroundLocal", r.rotation, Quaternion.Euler(0f, 90f, 0f), e);
            unchanged = r.rotation;
            r.RotateAroundLocal(new Vector3(0f, 0f, 0.001f), 1f);
            c.Near("RotateAroundLocal with a short axis changes nothing", r.rotation, unchanged, 0f);

            // Orbit a point.
            Transform orbiter = new GameObject("Orbiter").transform;
            orbiter.position = new Vector3(2f, 0f, 0f);
            orbiter.RotateAround(new Vector3(1f, 0f, 0f), Vector3.up, 90f);
            c.Near("RotateAround position", orbiter.position, new Vector3(1f, 0f, -1f), e);
            c.Near("RotateAround turns the orientation", orbiter.rotation, Quaternion.Euler(0f, 90f, 0f), e);

            // Look at.
            Transform looker = new GameObject("Looker").transform;
            looker.LookAt(new Vector3(0f, 0f, 5f));
            c.Near("LookAt along z", looker.rotation, Quaternion.identity, e);
            looker.LookAt(new Vector3(5f, 0f, 0f));
            c.Near("LookAt along x: forward", looker.forward, Vector3.right, e);
            c.Near("LookAt along x: up", looker.up, Vector3.up, e);
            looker.LookAt(new Vector3(0f, 0f, -5f), Vector3.right);
            c.Near("LookAt with an up direction: forward", looker.forward, new Vector3(0f, 0f, -1f), e);
            c.Near("LookAt with an up direction: up", looker.up, Vector3.right, e);
            Quaternion looked = looker.rotation;
            looker.LookAt(looker.position);
            c.Near("LookAt its own position changes nothing", looker.rotation, looked, 0f);
            looker.LookAt(new Vector3(0f, 5f, 0f));
            c.Near("LookAt straight up turns z to the direction", looker.forward, Vector3.up, e);
            Transform target = new GameObject("Target").transform;
            target.position = new Vector3(-3f, 0f, 0f);
            looker.LookAt(target);
            c.Near("LookAt(Transform)", looker.forward, new Vector3(-1f, 0f, 0f), e);
            looker.LookAt(target, Vector3.forward);
            c.Near("LookAt(Transform, up)", looker.up, Vector3.forward, e);
            looked = looker.rotation;
            Object.DestroyImmediate(target.gameObject);
            looker.LookAt(target);
            c.Near("LookAt a destroyed target changes nothing", looker.rotation, looked, 0f);
            looker.LookAt((Transform)null, Vector3.up);
            c.Near("LookAt null changes nothing", looker.rotation, looked, 0f);

            // Setting the axes.
            Transform axes = new GameObject("Axes").transform;
            axes.forward = new Vector3(1f, 0f, 0f);
            c.Near("set_forward", axes.rotation, Quaternion.Euler(0f, 90f, 0f), e);
            axes.right = new Vector3(0f, 1f, 0f);
            c.Near("set_right", axes.right, Vector3.up, e);
            c.Near("set_right is FromTo(right, value)", axes.rotation, Quaternion.FromToRotation(Vector3.right, Vector3.up), e);
            axes.up = new Vector3(0f, 0f, 1f);
            c.Near("set_up", axes.up, Vector3.forward, e);
            return c.Failures();
        }

        public static string[] Children()
        {
            MathCheck c = new MathCheck();
            Transform parent = new GameObject("Family").transform;
            IEnumerator empty = parent.GetEnumerator();
            c.False("no children: the first MoveNext is false", empty.MoveNext());
            Transform a = MakeChild("A", parent);
            Transform b = MakeChild("B", parent);
            Transform d = MakeChild("D", parent);
            c.Int("childCount", parent.childCount, 3);
            c.Int("GetChildCount", parent.GetChildCount(), 3);

            List<string> names = new List<string>();
            foreach (Transform child in parent)
                names.Add(child.name);
            c.Text("foreach order", String.Join(",", names.ToArray()), "A,B,D");

            IEnumerator it = parent.GetEnumerator();
            c.True("MoveNext 1", it.MoveNext());
            c.True("Current 1", (Transform)it.Current == a);
            c.True("MoveNext 2", it.MoveNext());
            // No snapshot: a child removed now is seen.
            Object.DestroyImmediate(d.gameObject);
            c.True("Current 2", (Transform)it.Current == b);
            c.False("MoveNext after the removal", it.MoveNext());
            it.Reset();
            c.True("MoveNext after Reset", it.MoveNext());
            c.True("Current after Reset", (Transform)it.Current == a);

            IEnumerator fresh = parent.GetEnumerator();
            try
            {
                object before = fresh.Current;
                c.True("Current before MoveNext raises", false);
            }
            catch (OrvexException ex)
            {
                c.Text("Current before MoveNext", ex.Message, "Transform child out of bounds");
            }
            c.True("root", a.root == parent);
            c.True("IsChildOf", a.IsChildOf(parent));
            parent.DetachChildren();
            c.Int("DetachChildren", parent.childCount, 0);
            return c.Failures();
        }

        // Calls on a destroyed transform raise the null error.
        public static string[] DestroyedReceiver()
        {
            MathCheck c = new MathCheck();
            Transform gone = new GameObject("Gone").transform;
            Object.DestroyImmediate(gone.gameObject);
            c.Throws<NullReferenceException>("get_position", delegate { Vector3 v = gone.position; });
            c.Throws<NullReferenceException>("set_position", delegate { gone.position = Vector3.one; });
            c.Throws<NullReferenceException>("get_localScale", delegate { Vector3 v = gone.localScale; });
            c.Throws<NullReferenceException>("get_rotation", delegate { Quaternion q = gone.rotation; });
            c.Throws<NullReferenceException>("localToWorldMatrix", delegate { Matrix4x4 m = gone.localToWorldMatrix; });
            c.Throws<NullReferenceException>("TransformPoint", delegate { gone.TransformPoint(Vector3.one); });
            c.Throws<NullReferenceException>("InverseTransformDirection", delegate { gone.InverseTransformDirection(Vector3.one); });
            c.Throws<NullReferenceException>("LookAt", delegate { gone.LookAt(Vector3.one); });
            c.Throws<NullReferenceException>("RotateAround", delegate { gone.RotateAround(Vector3.zero, Vector3.up, 10f); });
            c.Throws<NullReferenceException>("Rotate", delegate { gone.Rotate(Vector3.up, 10f); });
            return c.Failures();
        }

        // For the C++ half: a transform set from script code.
        public static GameObject MakePosed()
        {
            Transform parent = MakeParent("PosedParent");
            Transform child = MakeChild("Posed", parent);
            child.localPosition = new Vector3(0f, 1f, 2f);
            child.localRotation = Quaternion.Euler(90f, 0f, 0f);
            child.localScale = new Vector3(1f, 2f, 3f);
            return child.gameObject;
        }

        public static Vector3 GetPosition(Transform t) { return t.position; }
        public static Quaternion GetRotation(Transform t) { return t.rotation; }
        public static Matrix4x4 GetLocalToWorld(Transform t) { return t.localToWorldMatrix; }
    }
}
