/*
 * Runs a managed object's fields through TransferMonoObject under a writing, a reading or a
 * tree-building transfer, so tests can compare plain byte vectors and type trees. ManagedInstance
 * makes the object and holds it by a GC handle, while the transfer helpers take the raw
 * MonoObject, so the instance has to outlive the call. The bytes of WriteScriptFields go straight
 * into ReadScriptFields, with the same options on both sides.
 */
#pragma once
// Transfers of script objects' fields straight from managed instances: the
// bytes written, read back into another instance, and the type tree, without
// a script component around them.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/ScriptingTestEnvironment.h"

inline MonoClass* FieldClass(const char* className)
{
    return GetTestClass("ScriptFieldTests", className);
}

// A constructed managed object kept alive by a GC handle for the scope.
class ManagedInstance
{
public:
    explicit ManagedInstance(const char* className) : ManagedInstance(FieldClass(className)) {}
    // A null class leaves the handle at 0 and Get() returns null; the accessors that go through
    // GetClass() need a real object.
    explicit ManagedInstance(MonoClass* klass)
    {
        MonoObject* object = klass ? mono_object_new(mono_domain_get(), klass) : nullptr;
        // mono_object_new only allocates zeroed memory, so the constructor has to run as a step of
        // its own.
        if (object)
            LogExceptionOfConstructor(object);
        m_Handle = object ? mono_gchandle_new(object, false) : 0;
    }
    ~ManagedInstance()
    {
        if (m_Handle)
            mono_gchandle_free(m_Handle);
    }
    // A copy would share the handle and free it twice.
    ManagedInstance(const ManagedInstance&) = delete;
    ManagedInstance& operator=(const ManagedInstance&) = delete;

    MonoObject* Get() const { return m_Handle ? mono_gchandle_get_target(m_Handle) : nullptr; }
    MonoClass* GetClass() const { return mono_object_get_class(Get()); }

    MonoClassField* Field(const char* name) const { return mono_class_get_field_from_name(GetClass(), name); }
    template <class T>
    T Get(const char* name) const
    {
        // Mono copies as many bytes as the field is wide, so T must have exactly the field's size:
        // int for a four-byte field, MonoBoolean for a bool.
        T value{};
        mono_field_get_value(Get(), Field(name), &value);
        return value;
    }
    template <class T>
    void Set(const char* name, T value) const
    {
        mono_field_set_value(Get(), Field(name), &value);
    }
    // For a reference field Mono expects the object itself, not the address of a variable holding
    // it as in Set; null clears the field.
    void SetObject(const char* name, void* value) const { mono_field_set_value(Get(), Field(name), value); }
    MonoObject* GetObject(const char* name) const { return Get<MonoObject*>(name); }

    // Calls an instance method; an exception fails the test.
    MonoObject* Call(const char* method, std::vector<void*> arguments = {}) const
    {
        // The lookup goes by name and argument count alone, so overloads with equal counts are not
        // told apart.
        MonoMethod* found = mono_class_get_method_from_name(GetClass(), method, static_cast<int>(arguments.size()));
        EXPECT_NE(nullptr, found) << method;
        if (!found)
            return nullptr;
        MonoObject* exception = nullptr;
        // Each argument follows Mono's convention: objects are passed as themselves, value types
        // by address.
        MonoObject* result = mono_runtime_invoke(found, Get(), arguments.empty() ? nullptr : arguments.data(), &exception);
        EXPECT_EQ(nullptr, exception) << method;
        return result;
    }
    std::string CallString(const char* method) const
    {
        return MonoStringToCpp(reinterpret_cast<MonoString*>(Call(method)));
    }

private:
    uint32_t m_Handle = 0;
};

inline std::vector<uint8_t> WriteScriptFields(MonoObject* instance, int options = 0)
{
    BlockMemoryCacheWriter writer(kMemIOTemp);
    WriteTransfer transfer(options);
    transfer.GetCache().Begin(writer);
    TransferMonoObject(transfer, instance, mono_object_get_class(instance));
    transfer.GetCache().End();
    std::vector<uint8_t> bytes;
    writer.CopyTo(bytes);
    return bytes;
}

// The bytes consumed.
inline size_t ReadScriptFields(MonoObject* instance, const std::vector<uint8_t>& bytes, int options = 0,
                               size_t blockSize = 256)
{
    // An empty input still gives the block stream one byte to hold, while the reader is told the
    // true size of 0.
    std::vector<uint8_t> padded = bytes;
    if (padded.empty())
        padded.push_back(0);
    BlockStream stream(padded, blockSize);
    MemoryCacherReadBlocks reader(stream.GetBlocks(), bytes.size(), blockSize);
    ReadTransfer transfer(options);
    transfer.GetCache().Begin(reader, 0, bytes.size());
    TransferMonoObject(transfer, instance, mono_object_get_class(instance));
    return transfer.GetCache().End();
}

// The script fields under a root of the class's name.
inline void DescribeScriptFields(MonoObject* instance, TypeTree& root)
{
    root.Reset();
    TypeTreeTransfer transfer(root, 0, nullptr, 0);
    // TransferMonoObject describes just the fields, so the root node they hang from is opened and
    // closed here.
    transfer.BeginNode("Base", mono_class_get_name(mono_object_get_class(instance)), nullptr, 0);
    TransferMonoObject(transfer, instance, mono_object_get_class(instance));
    transfer.EndNode();
}

// The type-tree dump without node indexes, which script trees do not fix.
inline std::string DumpScriptTypeTree(const TypeTree& root)
{
    return DumpTypeTree(root, false);
}

// The names of the root's children, in order.
inline std::vector<std::string> TopFieldNames(const TypeTree& root)
{
    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_Name);
    return names;
}

inline std::vector<uint8_t> Int32Bytes(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> bytes;
    for (int32_t value : values)
    {
        // The bytes keep the machine's own order: 7 becomes 07 00 00 00 on a little-endian one.
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + 4);
    }
    return bytes;
}
