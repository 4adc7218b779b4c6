#pragma once
// An intrusive doubly linked list: the node is embedded in the object it
// links, so linking never allocates. A list is one sentinel element whose next
// is the first element and whose previous is the last; an empty list's
// sentinel points to itself both ways.

#include <cstddef>

class LinkedListElement
{
public:
    LinkedListElement() = default;
    ~LinkedListElement() { Unlink(); }
    // Copying an object does not copy its place in a list.
    LinkedListElement(const LinkedListElement&) {}
    LinkedListElement& operator=(const LinkedListElement&) { return *this; }

    bool IsInList() const { return m_Next != nullptr; }

    void Unlink()
    {
        if (!m_Next)
            return;
        m_Previous->m_Next = m_Next;
        m_Next->m_Previous = m_Previous;
        m_Previous = nullptr;
        m_Next = nullptr;
    }

    LinkedListElement* GetPrevious() const { return m_Previous; }
    LinkedListElement* GetNext() const { return m_Next; }

private:
    template <class T>
    friend class LinkedList;

    void InsertBefore(LinkedListElement* position)
    {
        m_Previous = position->m_Previous;
        m_Next = position;
        m_Previous->m_Next = this;
        position->m_Previous = this;
    }

    LinkedListElement* m_Previous = nullptr;
    LinkedListElement* m_Next = nullptr;
};

// T derives from LinkedListElement. The list does not own its elements.
template <class T>
class LinkedList
{
public:
    LinkedList() { MakeEmpty(); }
    ~LinkedList() { Clear(); }
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;

    class iterator
    {
    public:
        explicit iterator(LinkedListElement* element) : m_Element(element) {}
        T& operator*() const { return *static_cast<T*>(m_Element); }
        T* operator->() const { return static_cast<T*>(m_Element); }
        // Step before acting on the element when the loop may unlink it.
        iterator& operator++()
        {
            m_Element = m_Element->GetNext();
            return *this;
        }
        bool operator==(const iterator& other) const { return m_Element == other.m_Element; }
        bool operator!=(const iterator& other) const { return m_Element != other.m_Element; }

    private:
        LinkedListElement* m_Element;
    };

    iterator begin() { return iterator(m_Root.m_Next); }
    iterator end() { return iterator(&m_Root); }

    bool empty() const { return m_Root.m_Next == &m_Root; }
    T& front() { return *static_cast<T*>(m_Root.m_Next); }
    T& back() { return *static_cast<T*>(m_Root.m_Previous); }

    // Moves the element here from whatever list holds it.
    void PushBack(T& element)
    {
        LinkedListElement& node = element;
        node.Unlink();
        node.InsertBefore(&m_Root);
    }

    void PushFront(T& element)
    {
        LinkedListElement& node = element;
        node.Unlink();
        node.InsertBefore(m_Root.m_Next);
    }

    // The position must be linked in this list; to insert at the end use PushBack.
    void InsertBefore(LinkedListElement& position, T& element)
    {
        LinkedListElement& node = element;
        if (&node == &position)
            return;
        node.Unlink();
        node.InsertBefore(&position);
    }

    // Moves every element of the other list, first to last, to the end of this one.
    void AppendList(LinkedList& other)
    {
        // Appending a list to itself would move its front to its back forever.
        if (&other == this)
            return;
        while (!other.empty())
            PushBack(other.front());
    }

    void Clear()
    {
        LinkedListElement* element = m_Root.m_Next;
        while (element != &m_Root)
        {
            LinkedListElement* next = element->m_Next;
            element->m_Previous = nullptr;
            element->m_Next = nullptr;
            element = next;
        }
        MakeEmpty();
    }

    size_t Size() const
    {
        size_t count = 0;
        for (const LinkedListElement* element = m_Root.m_Next; element != &m_Root; element = element->m_Next)
            ++count;
        return count;
    }

    void Swap(LinkedList& other)
    {
        LinkedListElement* first = m_Root.m_Next;
        LinkedListElement* last = m_Root.m_Previous;
        const bool wasEmpty = empty();
        AdoptChain(other);
        if (wasEmpty)
        {
            other.MakeEmpty();
            return;
        }
        other.m_Root.m_Next = first;
        other.m_Root.m_Previous = last;
        first->m_Previous = &other.m_Root;
        last->m_Next = &other.m_Root;
    }

private:
    void MakeEmpty()
    {
        m_Root.m_Next = &m_Root;
        m_Root.m_Previous = &m_Root;
    }

    // Takes the other list's chain of elements, leaving its sentinel stale.
    void AdoptChain(LinkedList& other)
    {
        if (other.empty())
        {
            MakeEmpty();
            return;
        }
        m_Root.m_Next = other.m_Root.m_Next;
        m_Root.m_Previous = other.m_Root.m_Previous;
        m_Root.m_Next->m_Previous = &m_Root;
        m_Root.m_Previous->m_Next = &m_Root;
    }

    LinkedListElement m_Root;
};
