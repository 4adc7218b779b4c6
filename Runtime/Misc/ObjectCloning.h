#pragma once
// Copies of objects. A game object, or a component on one, is copied with its
// whole hierarchy below its Transform, and every reference inside the copied
// set that names a source is turned to the corresponding copy; references to
// anything outside the set stay as they are. Other objects are copied alone.
// Each source is written with its own transfer function into memory and read
// back into a fresh object of its class, so the class decides what is copied.

#include <utility>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

class Object;

// Pairs (source instance ID, copy instance ID), ascending by source, one per source.
class TempRemapTable
{
public:
    using Pair = std::pair<int, int>;
    using Container = LabelledVector<Pair, kMemSerializationTemp>;

    TempRemapTable();

    // An existing source keeps its copy.
    void Insert(int sourceInstanceID, int cloneInstanceID);
    // Many pairs at once: appended in any order, then sorted in one go. Of
    // pairs with the same source the first appended is kept.
    void Append(int sourceInstanceID, int cloneInstanceID)
    {
        m_Pairs.push_back(Pair(sourceInstanceID, cloneInstanceID));
    }
    void SortBySource();
    // The copy of the source; 0 when it is not in the table.
    int FindClone(int sourceInstanceID) const;

    size_t Size() const { return m_Pairs.size(); }
    Container::const_iterator begin() const { return m_Pairs.begin(); }
    Container::const_iterator end() const { return m_Pairs.end(); }

private:
    Container m_Pairs;
};

// Turns references to sources into references to their copies.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    int GenerateInstanceID(int oldInstanceID, int metaFlags) override;

private:
    const TempRemapTable& m_Table;
};

// The copy, named with "(Clone)" appended and awakened; its transforms as copied.
Object* CloneObject(Object& source);
// The same, with the copy's root placed at the world position and rotation.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation);

// The two halves, for callers that place or prepare the copies in between:
// the copies are made and filled, but neither renamed nor awakened.
Object* CloneObjectImpl(Object& source, TempRemapTable& remapTable);
// Made, renamed and placed, not awakened: the caller finishes the copies
// (network instantiation gives their network views their IDs) first.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation,
                          TempRemapTable& remapTable);
// Clears the copies' object flags and tells every copy it was created in code.
void AwakeClonedObjects(TempRemapTable& remapTable);
