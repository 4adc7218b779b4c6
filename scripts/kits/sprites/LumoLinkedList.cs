using System.Collections.Generic;

// Items carry their own links, so adding and removing allocate nothing.
public interface ILinkedListItem<T>
{
    T PrevItem { get; set; }
    T NextItem { get; set; }
}

// Gives links to a value that cannot carry them itself.
public class ListItemBox<T> : ILinkedListItem<ListItemBox<T>>
{
    public T value;
    ListItemBox<T> prevItem;
    ListItemBox<T> nextItem;

    public ListItemBox(T value)
    {
        this.value = value;
    }

    public ListItemBox<T> PrevItem { get { return prevItem; } set { prevItem = value; } }
    public ListItemBox<T> NextItem { get { return nextItem; } set { nextItem = value; } }
}

// A pooled walker that stays valid when the item it stands on is removed.
public class LinkedListIterator<T> where T : class, ILinkedListItem<T>
{
    T current;
    LumoLinkedList<T> list;

    // True when there is nothing to walk.
    public bool Begin(LumoLinkedList<T> list)
    {
        this.list = list;
        current = list.Head;
        return current == null;
    }

    public T Current { get { return current; } set { current = value; } }
    public bool Done { get { return current == null; } }

    // At the end the iterator goes back to its list's pool.
    public bool Next()
    {
        if (NextNoRelease())
            return true;
        End();
        return false;
    }

    public bool NextNoRelease()
    {
        if (current != null)
            current = current.NextItem;
        return current != null;
    }

    public void End()
    {
        if (list != null)
            list.End(this);
    }
}

// The kit's intrusive doubly linked list; new items go to the front.
public class LumoLinkedList<T> where T : class, ILinkedListItem<T>
{
    List<LinkedListIterator<T>> busyIterators = new List<LinkedListIterator<T>>();
    List<LinkedListIterator<T>> freeIterators = new List<LinkedListIterator<T>>();
    T head;
    T current;
    T nextInLine;
    int count;

    public int Count { get { return count; } }
    public bool Empty { get { return head == null; } }
    public T Head { get { return head; } }
    public T Current { get { return current; } set { current = value; } }
    // The read-ahead cursor of Rewind and MoveNext, which Remove moves past
    // the item it unlinks. A walk of a list of one item type can follow it
    // itself and read NextItem of that type: MoveNext, shared by every item
    // type, reaches it through the interface.
    public T NextInLine { get { return nextInLine; } set { nextInLine = value; } }

    public void Add(T item)
    {
        if (head != null)
        {
            item.NextItem = head;
            head.PrevItem = item;
        }
        head = item;
        ++count;
    }

    // False, changing nothing, for an item that is not linked into this list
    // (a stray item, or one of another list).
    public bool Remove(T item)
    {
        if (head == null || item == null || !IsOnList(item))
            return false;
        bool isHead = ReferenceEquals(item, head);
        T prev = item.PrevItem;
        T next = item.NextItem;
        // The read-ahead cursor would otherwise walk off into the unlinked item.
        if (ReferenceEquals(nextInLine, item))
            nextInLine = next;
        if (isHead)
        {
            head = next;
            if (next != null)
                next.PrevItem = null;
            MoveIterators(item, next);
        }
        else
        {
            MoveIterators(item, prev);
            prev.NextItem = next;
            if (next != null)
                next.PrevItem = prev;
        }
        item.NextItem = null;
        item.PrevItem = null;
        --count;
        return true;
    }

    bool IsOnList(T item)
    {
        T first = item;
        while (first.PrevItem != null)
        {
            if (!ReferenceEquals(first.PrevItem.NextItem, first))
                return false;
            first = first.PrevItem;
        }
        return ReferenceEquals(first, head);
    }

    void MoveIterators(T from, T to)
    {
        for (int i = 0; i < busyIterators.Count; ++i)
            if (ReferenceEquals(busyIterators[i].Current, from))
                busyIterators[i].Current = to;
    }

    public void Clear()
    {
        count = 0;
        current = head;
        while (current != null)
        {
            T next = current.NextItem;
            current.PrevItem = null;
            current.NextItem = null;
            current = next;
        }
        head = null;
        current = null;
        nextInLine = null;
    }

    public bool Rewind()
    {
        current = head;
        if (current == null)
        {
            nextInLine = null;
            return false;
        }
        nextInLine = head.NextItem;
        return true;
    }

    public bool MoveNext()
    {
        current = nextInLine;
        if (current != null)
            nextInLine = current.NextItem;
        return current != null;
    }

    public LinkedListIterator<T> Begin()
    {
        LinkedListIterator<T> iterator;
        if (freeIterators.Count > 0)
        {
            iterator = freeIterators[freeIterators.Count - 1];
            freeIterators.RemoveAt(freeIterators.Count - 1);
        }
        else
        {
            iterator = new LinkedListIterator<T>();
        }
        busyIterators.Add(iterator);
        iterator.Begin(this);
        return iterator;
    }

    public void End(LinkedListIterator<T> iterator)
    {
        if (busyIterators.Remove(iterator))
            freeIterators.Add(iterator);
    }
}
