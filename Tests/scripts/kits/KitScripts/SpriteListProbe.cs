using OrvexEngine;

namespace BehaviourTests
{
    public class ProbeItem : ILinkedListItem<ProbeItem>
    {
        public string name;
        public ProbeItem PrevItem { get; set; }
        public ProbeItem NextItem { get; set; }
        public ProbeItem(string name) { this.name = name; }
    }

    public static class SpriteListProbe
    {
        static string Names(LumoLinkedList<ProbeItem> list)
        {
            string text = "";
            for (ProbeItem item = list.Head; item != null; item = item.NextItem)
            {
                // Both directions must agree.
                string back = item.PrevItem == null ? "" : item.PrevItem.NextItem == item ? "" : "!";
                text += item.name + back;
            }
            return text + ":" + list.Count;
        }

        static LumoLinkedList<ProbeItem> PQR(out ProbeItem p, out ProbeItem q, out ProbeItem r)
        {
            var list = new LumoLinkedList<ProbeItem>();
            list.Add(p = new ProbeItem("P"));
            list.Add(q = new ProbeItem("Q"));
            list.Add(r = new ProbeItem("R"));
            return list;
        }

        // Each case: the list after the steps, with "Count" after the colon.
        public static string Removals()
        {
            ProbeItem p, q, r;
            string text = Names(PQR(out p, out q, out r));
            var list = PQR(out p, out q, out r);
            list.Remove(q);
            text += " " + Names(list) + (p.PrevItem == r ? "" : "!");
            list = PQR(out p, out q, out r);
            list.Remove(p);
            text += " " + Names(list) + (q.NextItem == null ? "" : "!");
            // Not on the list: false and nothing changes, also for an item of
            // another list.
            list = PQR(out p, out q, out r);
            ProbeItem s, t, u;
            PQR(out s, out t, out u);
            text += " " + list.Remove(new ProbeItem("X")) + list.Remove(t) + " " + Names(list);
            list.Remove(q);
            text += " " + list.Remove(q) + " " + Names(list);
            return text;
        }

        // Walks that remove as they go.
        public static string Walks()
        {
            ProbeItem p, q, r;
            var list = PQR(out p, out q, out r);
            // Removing the read-ahead item moves the cursor on.
            string text = "";
            for (bool more = list.Rewind(); more; more = list.MoveNext())
            {
                text += list.Current.name;
                if (list.Current == r)
                    list.Remove(q);
            }
            text += " " + list.Rewind() + new LumoLinkedList<ProbeItem>().Rewind();
            list = PQR(out p, out q, out r);
            LinkedListIterator<ProbeItem> head = list.Begin();
            LinkedListIterator<ProbeItem> inner = list.Begin();
            inner.NextNoRelease();
            list.Remove(r);
            list.Remove(q);
            text += " " + head.Current.name + inner.Current.name;
            // Each iterator returns at the end of its walk and is reused.
            LinkedListIterator<ProbeItem> walk = list.Begin();
            walk.End();
            head.End();
            inner.End();
            LinkedListIterator<ProbeItem> again = list.Begin();
            text += " " + (again == inner) + again.Next() + (list.Begin() == inner);
            return text;
        }

        public static string Rects()
        {
            Rect3D r = new Rect3D(new Rect(0f, 0f, 4f, 2f));
            Rect back = r.GetRect();
            string text = r.TopLeft + " " + r.TopRight + " " + r.BottomLeft + " " + r.BottomRight + " " + r.Width + "x" +
                          r.Height + " " + back.x + "," + back.y + "," + back.width + "," + back.height;
            Rect3D skew = new Rect3D(new Vector3(0f, 2f, 0f), new Vector3(4f, 3f, 0f), new Vector3(1f, 0f, 0f));
            text += " " + skew.BottomRight;
            // Measured again after the corners move.
            r.MultFast(Matrix4x4.TRS(Vector3.zero, Quaternion.identity, new Vector3(2f, 2f, 2f)));
            text += " " + r.Width + "x" + r.Height;
            SPRITE_FRAME frame = new SPRITE_FRAME(0f);
            SpriteFrameRecord record = new SpriteFrameRecord(frame);
            text += " " + record.ToStruct().uvs.x + record.ToStruct().topLeftOffset;
            return text;
        }
    }
}
