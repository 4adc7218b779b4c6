using OrvexEngine;

namespace KitBenchmarks
{
    // A list item that counts the items shown or hidden, each once a pass.
    public class BenchListItem : UIListEntry
    {
        public static int touched;

        public override void Hide(bool hide)
        {
            ++touched;
            base.Hide(hide);
        }
    }

    // The kit's list, gliding without friction through its 1,000 items and
    // set going again from near the start before it reaches the end.
    public class BenchList : UIScrollingList
    {
        public float speed;

        public void Frame()
        {
            Update();
            if (scrollPosition > ListBench.WrapAt)
                Launch();
        }

        public void Launch()
        {
            ScrollTo(ListBench.StartAt);
            stepDelta = speed;
            scrolling = true;
            released = true;
        }
    }

    // What a script would write by hand for the same glide over items of one
    // known pitch: the holder moved, the items that meet the window found by
    // arithmetic, the ones on its edges clipped and those between shown whole,
    // the ones that left hidden and switched off.
    public class HandListLoop : MonoBehaviour
    {
        public Transform holder;
        public UIListEntry[] items;
        public float range;
        public float pitch;
        public float firstTop;
        public float halfWindow;
        public float speed;
        public Rect3D window;
        float position = ListBench.StartAt;
        int first = -1;
        int last = -1;

        public void Frame()
        {
            position += speed;
            if (position > ListBench.WrapAt)
                position = ListBench.StartAt;
            float offset = range * position;
            holder.localPosition = new Vector3(0f, offset, 0f);
            // Item k reaches from firstTop - pitch k down by one item; it
            // meets the window once its bottom is below the window's top.
            float top = halfWindow - offset, bottom = -halfWindow - offset;
            float itemHeight = ListBench.ItemHeight;
            int f = Mathf.Max(0, (int)System.Math.Ceiling((firstTop - itemHeight - top) / pitch));
            int l = Mathf.Min(items.Length - 1, (int)System.Math.Ceiling((firstTop - itemHeight - bottom) / pitch));
            for (int i = first; i >= 0 && i <= last; ++i)
            {
                if (i >= f && i <= l)
                    continue;
                items[i].Hide(true);
                items[i].gameObject.SetActiveRecursively(false);
            }
            for (int i = f; i <= l; ++i)
            {
                UIListEntry item = items[i];
                if (!item.gameObject.active)
                    item.gameObject.SetActiveRecursively(true);
                item.Hide(false);
                if (i == f || i == l)
                    item.ClippingRect = window;
                else
                    item.Clipped = false;
            }
            first = f;
            last = l;
        }
    }

    public static class ListBench
    {
        public const float StartAt = 0.05f;
        public const float WrapAt = 0.95f;
        public const float ItemWidth = 2.5f;
        public const float ItemHeight = 1f;
        const float Gap = 0.3f;
        const float WindowWidth = 3f;
        const float WindowHeight = 6f;
        // Half a unit a frame: an item enters and one leaves every few frames.
        const float UnitsPerFrame = 0.5f;

        static BenchList s_List;
        static HandListLoop s_Hand;

        public static int TakeTouched(int unused)
        {
            int count = BenchListItem.touched;
            BenchListItem.touched = 0;
            return count;
        }

        static BenchListItem NewItem(string name)
        {
            GameObject go = new GameObject(name);
            BenchListItem item = (BenchListItem)go.AddComponent(typeof(BenchListItem));
            item.anchor = SpriteAnchor.MiddleCenter;
            item.Setup(ItemWidth, ItemHeight);
            return item;
        }

        // A vertical list of the items before a camera, and the same items
        // again under a holder of the hand-written loop, placed alike. Neither
        // is enabled: the frames call them.
        public static bool Make(int count)
        {
            GameObject cameraObject = new GameObject("List camera");
            Camera view = (Camera)cameraObject.AddComponent(typeof(Camera));
            Vector3 at = view.ScreenToWorldPoint(new Vector3(160f, 240f, 10f));

            GameObject listObject = new GameObject("Bench list");
            listObject.active = false;
            listObject.transform.position = at;
            s_List = (BenchList)listObject.AddComponent(typeof(BenchList));
            s_List.enabled = false;
            s_List.renderCamera = view;
            s_List.layoutAxis = UIScrollingList.ORIENTATION.VERTICAL;
            s_List.windowSize = new Vector2(WindowWidth, WindowHeight);
            s_List.gap = Gap;
            s_List.coastFriction = 0f;
            listObject.active = true;
            for (int i = 0; i < count; ++i)
                s_List.AddItem(NewItem("Item " + i));
            s_List.speed = UnitsPerFrame / s_List.ScrollRange;

            GameObject handObject = new GameObject("Hand list");
            handObject.transform.position = at;
            s_Hand = (HandListLoop)handObject.AddComponent(typeof(HandListLoop));
            s_Hand.enabled = false;
            GameObject holder = new GameObject("Hand content");
            holder.transform.parent = handObject.transform;
            holder.transform.localPosition = Vector3.zero;
            s_Hand.holder = holder.transform;
            s_Hand.items = new UIListEntry[count];
            for (int i = 0; i < count; ++i)
            {
                BenchListItem item = NewItem("Hand item " + i);
                item.transform.parent = holder.transform;
                item.transform.localPosition = s_List.GetItem(i).transform.localPosition;
                item.Hide(true);
                item.gameObject.SetActiveRecursively(false);
                s_Hand.items[i] = item;
            }
            s_Hand.range = s_List.ScrollRange;
            s_Hand.pitch = ItemHeight + Gap;
            s_Hand.firstTop = s_List.GetItem(0).transform.localPosition.y + ItemHeight * 0.5f;
            s_Hand.halfWindow = WindowHeight * 0.5f;
            s_Hand.speed = s_List.speed;
            s_Hand.window = s_List.WindowRect;
            s_List.Launch();
            return s_List.Count == count;
        }

        public static int ListFrame(int unused)
        {
            s_List.Frame();
            return 0;
        }

        public static int HandFrame(int unused)
        {
            s_Hand.Frame();
            return 0;
        }
    }
}
