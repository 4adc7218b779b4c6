#pragma once
// The engine's growable array, with its storage attributed to a memory label.
//
// Elements must be trivially copyable: the array grows by reallocating its
// block and copies, inserts and erases by moving bytes, and never runs
// constructors or destructors beyond the initialising resize.
//
// The array can also run over storage lent by someone else (a stack buffer, a
// slice of a file image). Lent storage is marked by the top bit of the
// capacity; it is never freed or resized in place, and the first growth past
// it copies the elements into storage the array owns.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"

// Logs the refusal of a capacity the 31-bit count cannot hold.
void ReportDynamicArrayTooLarge(const LogCallSite& site, size_t requested);

template <class T>
class dynamic_array
{
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using size_type = size_t;

    static constexpr size_t kMaxCapacity = 0x7FFFFFFF;

    dynamic_array() = default;
    explicit dynamic_array(MemoryLabel label) : m_Label(label) {}
    // Runs over `size` elements of lent storage, which stays the lender's.
    dynamic_array(T* storage, size_t size, MemoryLabel label) : m_Label(label)
    {
        assign_external(storage, storage + size);
    }
    dynamic_array(const dynamic_array& other) : m_Label(other.m_Label) { assign(other.begin(), other.end()); }
    dynamic_array(dynamic_array&& other) noexcept : m_Label(other.m_Label) { swap(other); }
    ~dynamic_array()
    {
        static_assert(std::is_trivially_copyable_v<T>, "dynamic_array moves its elements as bytes");
        release();
    }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            clear_dealloc();
            swap(other);
        }
        return *this;
    }

    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity & kCapacityMask; }
    bool empty() const { return m_Size == 0; }
    bool owns_data() const { return (m_Capacity & kNotOwnedBit) == 0; }
    MemoryLabel get_label() const { return m_Label; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }

    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }

    void reserve(size_t n)
    {
        if (n > capacity())
            reallocate(n);
    }

    void push_back(const T& value)
    {
        if (m_Size < capacity())
        {
            new (m_Data + m_Size) T(value);
            ++m_Size;
            return;
        }
        push_back_growing(value);
    }

    void pop_back()
    {
        if (m_Size > 0)
            --m_Size;
    }

    // New elements are left as the memory was.
    void resize_uninitialized(size_t n, bool doubleOnGrow = false)
    {
        if (n > capacity())
        {
            const size_t doubled = 2 * capacity();
            if (!grow(n, doubleOnGrow && n < doubled ? doubled : n))
                return;
        }
        m_Size = static_cast<uint32_t>(n);
    }

    void resize_initialized(size_t n, const T& value = T(), bool doubleOnGrow = false)
    {
        const T fill = value; // the value may live in the storage about to move
        const size_t oldSize = m_Size;
        resize_uninitialized(n, doubleOnGrow);
        for (size_t i = oldSize; i < m_Size; ++i)
            new (m_Data + i) T(fill);
    }

    // The range may lie inside this array.
    void assign(const T* first, const T* last)
    {
        const size_t count = static_cast<size_t>(last - first);
        resize_uninitialized(count);
        if (m_Size == count && count > 0)
            std::memmove(static_cast<void*>(m_Data), first, count * sizeof(T));
    }

    // Lends [begin, end) to the array; owned storage is freed first.
    void assign_external(T* begin, T* end)
    {
        release();
        const size_t count = static_cast<size_t>(end - begin);
        if (count > kMaxCapacity)
        {
            ReportDynamicArrayTooLarge(ORVEX_CALL_SITE, count);
            reset_fields();
            return;
        }
        m_Data = begin;
        m_Size = static_cast<uint32_t>(count);
        m_Capacity = static_cast<uint32_t>(count) | kNotOwnedBit;
    }

    iterator insert(iterator position, const T& value)
    {
        const size_t index = static_cast<size_t>(position - m_Data);
        const T copy = value;
        const size_t oldSize = m_Size;
        resize_uninitialized(oldSize + 1, true);
        if (m_Size != oldSize + 1)
            return end();
        std::memmove(static_cast<void*>(m_Data + index + 1), m_Data + index, (oldSize - index) * sizeof(T));
        new (m_Data + index) T(copy);
        return m_Data + index;
    }

    iterator erase(iterator position) { return erase(position, position + 1); }
    iterator erase(iterator first, iterator last)
    {
        const size_t count = static_cast<size_t>(last - first);
        std::memmove(static_cast<void*>(first), last, static_cast<size_t>(end() - last) * sizeof(T));
        m_Size -= static_cast<uint32_t>(count);
        return first;
    }

    void clear() { m_Size = 0; }

    void clear_dealloc()
    {
        release();
        reset_fields();
    }

    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

private:
    static constexpr uint32_t kNotOwnedBit = 0x80000000u;
    static constexpr uint32_t kCapacityMask = 0x7FFFFFFFu;

    void release()
    {
        if (owns_data() && m_Data)
            FreeWithLabel(m_Data, m_Label);
    }

    void reset_fields()
    {
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    // Grows to `preferred` elements, or to the largest count when doubling
    // overshoots it but `required` still fits.
    bool grow(size_t required, size_t preferred)
    {
        if (preferred > kMaxCapacity && required <= kMaxCapacity)
            preferred = kMaxCapacity;
        return reallocate(preferred);
    }

    // Kept out of push_back so the common case stays a compare and a store.
    __attribute__((noinline)) void push_back_growing(T value)
    {
        if (!grow(static_cast<size_t>(m_Size) + 1, capacity() == 0 ? 1 : 2 * capacity()))
            return;
        new (m_Data + m_Size) T(value);
        ++m_Size;
    }

    // On exhausted memory the manager has written its report; the array is
    // left empty rather than holding a capacity it has no storage for.
    bool reallocate(size_t n)
    {
        static_assert(std::is_trivially_copyable_v<T>, "dynamic_array moves its elements as bytes");
        static_assert(alignof(T) <= 16, "dynamic_array storage is aligned to 16 bytes");
        if (n > kMaxCapacity)
        {
            ReportDynamicArrayTooLarge(ORVEX_CALL_SITE, n);
            return false;
        }
        T* newData;
        if (owns_data())
        {
            newData = static_cast<T*>(ReallocateWithLabel(m_Data, n * sizeof(T), 16, m_Label, kAllocateOptionNone,
                                                          "Runtime/Utilities/dynamic_array", 282));
            // A failed resize leaves the old block allocated.
            if (!newData && m_Data)
                FreeWithLabel(m_Data, m_Label);
        }
        else
        {
            newData = static_cast<T*>(
                AllocateWithLabel(n * sizeof(T), m_Label, "Runtime/Utilities/dynamic_array", 270));
            if (newData && m_Size > 0)
                std::memcpy(static_cast<void*>(newData), m_Data, m_Size * sizeof(T));
        }
        if (!newData)
        {
            reset_fields();
            return false;
        }
        m_Data = newData;
        m_Capacity = static_cast<uint32_t>(n);
        return true;
    }

    T* m_Data = nullptr;
    MemoryLabel m_Label = kMemDynamicArray;
    uint32_t m_Size = 0;
    // Low 31 bits: the capacity in elements; top bit: the storage is lent.
    uint32_t m_Capacity = 0;
};
