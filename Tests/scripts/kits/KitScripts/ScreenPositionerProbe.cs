using OrvexEngine;

namespace BehaviourTests
{
    // Writes the placements it hears of, in order.
    public class PlacementLog : MonoBehaviour
    {
        public static string order = "";
        public void OnScreenPlaced() { order += gameObject.name; }
    }

    public static class ScreenPositionerProbe
    {
        static string F(float v) { return v.ToString("0.#"); }
        static string V(Vector3 v) { return "(" + F(v.x) + "," + F(v.y) + "," + F(v.z) + ")"; }

        // The render manager's window is the screen the test sets up.
        public static Camera NewCamera()
        {
            return (Camera)new GameObject("Camera").AddComponent(typeof(Camera));
        }

        static ScreenPositioner Place(string name, Camera camera, HorizontalScreenAnchor h, VerticalScreenAnchor v,
                                      Vector3 offset)
        {
            GameObject go = new GameObject(name);
            go.AddComponent(typeof(PlacementLog));
            ScreenPositioner p = (ScreenPositioner)go.AddComponent(typeof(ScreenPositioner));
            p.renderCamera = camera;
            p.screenOffset = offset;
            p.Start();
            p.anchoring.horizontal = h;
            p.anchoring.vertical = v;
            return p;
        }

        static string Screen(Camera camera, ScreenPositioner p)
        {
            return V(camera.WorldToScreenPoint(p.transform.position));
        }

        // One row per anchor case: where the object lands on the screen.
        public static string Anchors()
        {
            Camera camera = NewCamera();
            ScreenPositioner p = Place("P", camera, HorizontalScreenAnchor.Right, VerticalScreenAnchor.Top,
                                       new Vector3(-10f, -20f, 5f));
            p.UpdateCamera();
            string text = "right/top " + Screen(camera, p);
            p.anchoring.horizontal = HorizontalScreenAnchor.Center;
            p.anchoring.vertical = VerticalScreenAnchor.Center;
            p.SetScreenOffset(0, 0, 5f);
            text += "\ncentre " + Screen(camera, p);
            p.anchoring.horizontal = HorizontalScreenAnchor.Left;
            p.anchoring.vertical = VerticalScreenAnchor.Bottom;
            p.SetScreenOffset(new Vector3(30f, 40f, 8f));
            text += "\nleft/bottom " + Screen(camera, p);
            // Keep, and Object with nothing to refer to, leave x and y and take the depth.
            p.anchoring.horizontal = HorizontalScreenAnchor.Keep;
            p.anchoring.vertical = VerticalScreenAnchor.Object;
            p.SetScreenOffset(new Vector3(100f, 100f, 2f));
            text += "\nkeep " + Screen(camera, p);
            // Relative to another object's screen place.
            ScreenPositioner q = Place("Q", camera, HorizontalScreenAnchor.Left, VerticalScreenAnchor.Bottom,
                                       new Vector3(100f, 50f, 4f));
            q.UpdateCamera();
            p.anchoring.horizontal = HorizontalScreenAnchor.Object;
            p.relativeObject = q.transform;
            p.SetScreenOffset(new Vector3(5f, 7f, 4f));
            text += "\nobject " + Screen(camera, p);
            // The inverse gives back the offset that leads to a point.
            p.anchoring.horizontal = HorizontalScreenAnchor.Right;
            p.anchoring.vertical = VerticalScreenAnchor.Top;
            p.OffsetFromWorld(camera.ScreenToWorldPoint(new Vector3(400f, 300f, 6f)));
            text += "\ninverse " + V(p.screenOffset) + " " + Screen(camera, p);
            return text;
        }

        // A transition slides a placement anchored top-right on from where it
        // is; the test steps it half-way. An object without a placement is refused.
        public static string StartSlide()
        {
            ScreenPositioner p = Place("Slider", NewCamera(), HorizontalScreenAnchor.Right, VerticalScreenAnchor.Top,
                                       new Vector3(-10f, -20f, 5f));
            p.UpdateCamera();
            LumoTransition t = new LumoTransition("Slide");
            AnimSettings s = t.AddElement(LumoAnimation.ANIM_TYPE.ScreenPosition);
            s.duration = 1f;
            s.vector1 = new Vector3(-50f, -20f, 5f);
            t.MainSubject = p.gameObject;
            t.Start();
            LumoTransition bare = new LumoTransition("Bare");
            bare.AddElement(LumoAnimation.ANIM_TYPE.ScreenPosition);
            bare.MainSubject = new GameObject("Unplaced");
            bare.Start();
            return LumoAnimationManager.RunningCount + "";
        }

        public static string Slid()
        {
            ScreenPositioner p = (ScreenPositioner)GameObject.Find("Slider").GetComponent(typeof(ScreenPositioner));
            return V(p.screenOffset) + " " + Screen(p.renderCamera, p);
        }

        public static string Depth()
        {
            Camera camera = NewCamera();
            GameObject go = new GameObject("Deep");
            go.transform.position = new Vector3(0f, 0f, 9f);
            ScreenPositioner p = (ScreenPositioner)go.AddComponent(typeof(ScreenPositioner));
            p.renderCamera = camera;
            p.keepWorldDepth = true;
            p.screenOffset = new Vector3(-10f, -10f, 1f);
            p.Start();
            p.anchoring.horizontal = HorizontalScreenAnchor.Right;
            p.UpdateCamera();
            return "z " + F(go.transform.position.z) + " depth " + F(p.screenOffset.z) + " x " +
                   F(camera.WorldToScreenPoint(go.transform.position).x);
        }

        // P relative to Q relative to R: placing P places R, then Q, then P.
        public static string Chain()
        {
            Camera camera = NewCamera();
            ScreenPositioner r = Place("R", camera, HorizontalScreenAnchor.Left, VerticalScreenAnchor.Bottom,
                                       new Vector3(10f, 10f, 5f));
            ScreenPositioner q = Place("Q", camera, HorizontalScreenAnchor.Object, VerticalScreenAnchor.Object,
                                       new Vector3(10f, 10f, 5f));
            ScreenPositioner p = Place("P", camera, HorizontalScreenAnchor.Object, VerticalScreenAnchor.Object,
                                       new Vector3(10f, 10f, 5f));
            q.relativeObject = r.transform;
            p.relativeObject = q.transform;
            PlacementLog.order = "";
            p.RenderCamera = camera;
            string text = PlacementLog.order + " " + Screen(camera, p) + " " + p.HasNoDependencyCycle();
            // Without chain resolution only P moves.
            p.resolveChain = false;
            PlacementLog.order = "";
            p.RenderCamera = camera;
            text += " alone " + PlacementLog.order;
            // A disabled placement ignores a new camera.
            p.enabled = false;
            PlacementLog.order = "";
            p.RenderCamera = NewCamera();
            text += " disabled '" + PlacementLog.order + "' " + (p.RenderCamera == camera);
            return text;
        }

        // R relative to P closes the loop: refused, P placed alone, nothing recurses.
        public static string Loop()
        {
            Camera camera = NewCamera();
            ScreenPositioner q = Place("Q", camera, HorizontalScreenAnchor.Object, VerticalScreenAnchor.Object,
                                       new Vector3(10f, 10f, 5f));
            ScreenPositioner p = Place("P", camera, HorizontalScreenAnchor.Object, VerticalScreenAnchor.Object,
                                       new Vector3(10f, 10f, 5f));
            p.relativeObject = q.transform;
            q.relativeObject = p.transform;
            PlacementLog.order = "";
            p.RenderCamera = camera;
            string text = PlacementLog.order + " " + p.HasNoDependencyCycle() + q.HasNoDependencyCycle();
            // A placement relative to itself is the shortest loop.
            q.relativeObject = q.transform;
            PlacementLog.order = "";
            q.RenderCamera = camera;
            return text + " self " + PlacementLog.order + " " + q.HasNoDependencyCycle();
        }

        // No camera, or a camera with an empty view: logged, the object stays.
        public static string NoScreen(bool withCamera)
        {
            GameObject go = new GameObject("Stays");
            go.transform.position = new Vector3(1f, 2f, 3f);
            ScreenPositioner p = (ScreenPositioner)go.AddComponent(typeof(ScreenPositioner));
            p.renderCamera = withCamera ? NewCamera() : null;
            p.Start();
            p.SetScreenOffset(new Vector3(5f, 5f, 5f));
            p.OffsetFromWorld(Vector3.zero);
            return V(go.transform.position) + " " + V(p.ScreenToLocalOffset(Vector3.one));
        }

        // The edit-time record: links nothing refers to and links that loop
        // are dropped; a hand-made move is undone or, when followed, becomes
        // the new offset; other setting changes are seen.
        public static string EditTime()
        {
            Camera camera = NewCamera();
            ScreenPositioner q = Place("Q", camera, HorizontalScreenAnchor.Object, VerticalScreenAnchor.Object,
                                       new Vector3(10f, 10f, 5f));
            ScreenPositioner p = Place("P", camera, HorizontalScreenAnchor.Left, VerticalScreenAnchor.Bottom,
                                       new Vector3(100f, 100f, 5f));
            ScreenPositionerSnapshot record = new ScreenPositionerSnapshot();
            p.relativeObject = q.transform;
            record.Validate(p);
            string text = "unused " + (p.relativeObject == null);
            p.anchoring.horizontal = HorizontalScreenAnchor.Object;
            p.relativeObject = q.transform;
            q.relativeObject = p.transform;
            record.Validate(p);
            text += " loop " + (p.relativeObject == null) + " other " + (q.relativeObject != null);
            p.anchoring.horizontal = HorizontalScreenAnchor.Left;
            p.UpdateCamera();
            record.Capture(p);
            text += "\nsame " + record.HasChanged(p);
            p.transform.position += new Vector3(1f, 0f, 0f);
            text += " moved " + record.HasChanged(p) + " back " + Screen(camera, p);
            p.followEditorMoves = true;
            p.transform.position = camera.ScreenToWorldPoint(new Vector3(150f, 120f, 5f));
            text += " followed " + record.HasChanged(p) + " " + V(p.screenOffset);
            record.Capture(p);
            p.anchoring.vertical = VerticalScreenAnchor.Top;
            text += " anchors " + record.HasChanged(p);
            return text;
        }

        // A sprite finds the placement on its object by name and hands it its camera.
        public static string FromSprite()
        {
            Camera camera = NewCamera();
            GameObject go = new GameObject("Sprite");
            ScreenPositioner p = (ScreenPositioner)go.AddComponent(typeof(ScreenPositioner));
            p.screenOffset = new Vector3(-10f, -10f, 5f);
            ProbeSprite s = (ProbeSprite)go.AddComponent(typeof(ProbeSprite));
            s.renderCamera = camera;
            p.Start();
            p.anchoring.horizontal = HorizontalScreenAnchor.Right;
            s.Start();
            return (p.RenderCamera == camera) + " " + Screen(camera, p);
        }
    }
}
