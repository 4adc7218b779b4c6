#pragma once
// The reference-remapping kind of transfer: runs a class's transfer function
// visiting only its object references (PPtr fields, and containers of them
// element by element). Each instance ID goes to a functor together with the
// meta flags in effect; in write-back mode the functor's answer is stored.
//
// Include Runtime/Serialize/TransferFunctions.h to transfer fields.

#include <set>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Serialize/SerializeTypes.h"

class Object;

class GenerateIDFunctor
{
public:
    // The ID to store for a reference met under these meta flags.
    virtual int GenerateInstanceID(int oldInstanceID, int metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};

class PPtrRemapTransfer
{
public:
    PPtrRemapTransfer(int options, bool writeBack);
    PPtrRemapTransfer(const PPtrRemapTransfer&) = delete;
    PPtrRemapTransfer& operator=(const PPtrRemapTransfer&) = delete;

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }

    // Flags or-ed with the current top; the pushed value becomes current.
    void PushFieldFlags(int flags);
    void PopFieldFlags();
    int GetFieldFlags() const { return m_CurrentFlags; }
    // The flags an object's own transfer runs under (pushed around it by the
    // object's VirtualTransfer): those of the field that led to the object.
    void SetCallerFieldFlags(int flags) { m_CallerFieldFlags = flags; }
    int GetCallerFieldFlags() const { return m_CallerFieldFlags; }

    int GetFlags() const { return m_Options; }
    bool IsWriteBack() const { return m_WriteBack; }
    bool IsReading() const { return false; }
    bool IsWriting() const { return false; }
    void SetVersion(int) {}
    void Align() {}

    // A field's flags are pushed while its contents are visited, so the
    // references inside see them.
    template <class T>
    void Transfer(T& data, const char* name, int metaFlags = 0);
    template <class T>
    void TransferWithTypeString(T&, const char*, const char*, int = 0)
    {
    }

    // The field operations of SerializeTraits ---------------------------------
    template <class T>
    void TransferBasicData(T&)
    {
    }
    template <class String>
    void TransferString(String&)
    {
    }
    template <class Container>
    void TransferSTLStyleArray(Container& data);
    template <class Container>
    void TransferTypeless(Container&, const char*, int = 0)
    {
    }
    // Hands the ID to the functor under the current flags; true: store the answer.
    bool TransferPPtrInstanceID(int& instanceID);

private:
    GenerateIDFunctor* m_Functor = nullptr;
    LabelledVector<int, kMemSerializationTemp> m_FlagStack;
    int m_CurrentFlags = 0;
    int m_Options;
    bool m_WriteBack;
    int m_CallerFieldFlags = 0;
};

template <class T>
void PPtrRemapTransfer::Transfer(T& data, const char*, int metaFlags)
{
    if constexpr (SerializeTraits<T>::kMayContainPPtr)
    {
        if (metaFlags != 0)
            PushFieldFlags(metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        if (metaFlags != 0)
            PopFieldFlags();
    }
}

template <class Container>
void PPtrRemapTransfer::TransferSTLStyleArray(Container& data)
{
    using Element = typename Container::value_type;
    if constexpr (SerializeTraits<Element>::kMayContainPPtr)
    {
        for (Element& element : data)
            Transfer(element, "data");
    }
}

// Gathers the objects reachable through references flagged kFollowReferenceFlag.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<int>& instanceIDs) : m_InstanceIDs(instanceIDs) {}
    // Collects the referenced object when the flags ask for it, to be visited
    // in turn; the ID is never changed.
    int GenerateInstanceID(int oldInstanceID, int metaFlags) override;
    // The next collected object whose references are still to be followed
    // (0 when none is left).
    int TakePending()
    {
        if (m_Pending.empty())
            return 0;
        const int instanceID = m_Pending.back();
        m_Pending.pop_back();
        return instanceID;
    }

private:
    std::set<int>& m_InstanceIDs;
    std::vector<int> m_Pending;
};

// Adds the object and every object reachable from it through references
// flagged kFollowReferenceFlag (loading them when needed).
void CollectReferencedObjects(Object& object, std::set<int>& instanceIDs);
