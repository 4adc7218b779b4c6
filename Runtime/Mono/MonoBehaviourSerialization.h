#pragma once
// The serialized fields of script objects: one walk over a managed class's
// fields through the runtime's reflection, run for each of the four transfer
// kinds, so that a type tree always describes exactly the bytes written and
// read. Script components run it after their own fields.
//
// Which fields: instance fields that are neither static, read-only nor
// marked not-serialized; non-public ones only with OrvexEngine.SerializeField
// or when their class carries OrvexEngine.SerializePrivateVariables. Base
// classes come first (up to MonoBehaviour or ScriptableObject), each class's
// fields in declaration order. Kinds: bool, byte, int, float, double, string,
// byte and int enums, the engine's math and colour structs (transferred in
// place: their managed layout is the engine record's), animation curves,
// references to engine objects, one-dimensional arrays and List<T> of those,
// and nested serializable classes of the loaded script assemblies, at most
// eight levels below the script object.
//
// Nothing is cached between transfers. A transfer of any kind may create
// managed objects: null nested objects, lists and curves are constructed and
// stored into their fields.
//
// Transfers run on the thread that starts them. One marked as running on the
// loading thread (read flag 0x800000) attaches that thread to the runtime for
// its duration and resolves references through the registry lock.

#include <string>
#include <type_traits>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Logging/LogSites.h"

struct CommonScriptingClasses;
class WriteTransfer;
class ReadTransfer;
class TypeTreeTransfer;
class PPtrRemapTransfer;

// One level of the walk: the object whose fields are transferred, and the
// class whose own declared fields are walked (the object's class or one of
// its bases).
struct MonoTransferInfo
{
    // Null only while the element class of an array of nested objects is
    // described in a type tree.
    MonoObject* instance;
    MonoClass* klass;
    // klass itself carries OrvexEngine.SerializePrivateVariables.
    bool serializePrivate;
    const CommonScriptingClasses* commonClasses;
    // 0 for the script object, one more per nested object below it.
    int depth;
};

// Meta flags of script fields; bool and byte fields add 0x100.
constexpr int kScriptFieldMetaFlags = 0x800;
constexpr int kScriptByteFieldMetaFlags = 0x900;
// Nested objects deeper than this below the script object are not walked.
constexpr int kMaxScriptFieldDepth = 7;
// A transfer flag: the transfer runs on the loading thread.
constexpr int kScriptTransferOnLoadingThread = 0x800000;

// Transfers the serialized fields of the instance, walking its class. Nothing
// without a class or without a script manager. Defined for the four kinds.
template <class TransferFunction>
void TransferMonoObject(TransferFunction& transfer, MonoObject* instance, MonoClass* klass);

// The walk of one level (base classes first, then the class's own fields).
template <class TransferFunction>
void TransferMonoFields(MonoTransferInfo& info, TransferFunction& transfer);

bool HasSerializePrivateVariables(MonoClass* klass, const CommonScriptingClasses& commonClasses);
// Whether the walk transfers a field declared by the class (which carries
// OrvexEngine.SerializePrivateVariables when serializePrivate): an instance
// field that is neither static, read-only nor marked not-serialized, and
// public unless it has OrvexEngine.SerializeField or its class serializes
// private fields. Its type decides further whether anything is written.
bool IsSerializedScriptField(MonoClass* klass, MonoClassField* field, bool serializePrivate,
                             const CommonScriptingClasses& commonClasses);
// Read and remap: an OrvexEngine.GUIStyle gets its "Apply" once its fields are in.
void ApplyGUIStyleAfterTransfer(const MonoTransferInfo& info);

// "PPtr<$" + the class name without namespace + ">": the type-tree type of a
// script reference (the "$" keeps managed names apart from engine classes).
std::string BuildScriptPPtrTypeName(MonoClass* klass);

// Attaches a thread that is not attached to the runtime (the loading thread)
// for the scope's duration; nothing on threads that already are.
class ScriptingThreadAttachScope
{
public:
    explicit ScriptingThreadAttachScope(bool needed = true);
    ~ScriptingThreadAttachScope();
    ScriptingThreadAttachScope(const ScriptingThreadAttachScope&) = delete;
    ScriptingThreadAttachScope& operator=(const ScriptingThreadAttachScope&) = delete;

private:
    bool m_Detach = false;
};

// Shared by the field walk and the array transfers -------------------------------

template <class TransferFunction>
inline constexpr bool kIsScriptFieldRead = std::is_same_v<TransferFunction, ReadTransfer>;
template <class TransferFunction>
inline constexpr bool kIsScriptFieldWrite = std::is_same_v<TransferFunction, WriteTransfer>;
template <class TransferFunction>
inline constexpr bool kIsScriptFieldTypeTree = std::is_same_v<TransferFunction, TypeTreeTransfer>;
template <class TransferFunction>
inline constexpr bool kIsScriptFieldRemap = std::is_same_v<TransferFunction, PPtrRemapTransfer>;

// An array or List<T> field (element type codes 0x1D and 0x15).
template <class TransferFunction>
void TransferMonoArrayField(MonoObject* container, MonoClassField* field, const char* name, MonoTransferInfo& info,
                            TransferFunction& transfer, MonoType* type, int typeCode);

// A nested serializable class: serializable, not from the class library, and
// from an assembly the script manager loaded.
bool IsNestedSerializableClass(MonoClass* klass);
// A new object of the class; with construct, its parameterless constructor
// has run (an exception is logged). Null when the runtime refuses.
MonoObject* CreateScriptFieldObject(MonoClass* klass, bool construct);
// The engine reference behind a managed engine object; 0 for null.
int GetScriptReferenceInstanceID(MonoObject* object);
// The managed object for a read or remapped reference; null for 0, and null
// when the object is not of the field's class (a field never holds an object
// its declared type cannot).
MonoObject* ScriptReferenceToObject(int instanceID, int transferFlags, MonoClass* fieldClass);
// Logs "Unsupported enum type: %s" as an error, with the field name.
void LogUnsupportedScriptEnum(LogSite site, const char* fieldName);
// The fewest stream bytes an object of the class takes as an element one level
// below the given one; 0 when it serializes nothing. Reports nothing.
size_t GetScriptClassMinimumStreamSize(MonoClass* klass, const MonoTransferInfo& level);

// The in-place value kinds: the field's bytes are the engine record's.
enum class ScriptValueKind
{
    kNone,
    kUInt8,
    kInt,
    kFloat,
    kVector3,
    kVector2,
    kVector4,
    kRect,
    kQuaternion,
    kMatrix4x4,
    kBounds,
    kColor,
    kColor32,
    kLayerMask,
};
// The stream and memory size of one value of the kind.
size_t GetScriptValueSize(ScriptValueKind kind);
// The engine math or colour type the value class is, tested in the order
// Vector3, Vector2, Vector4, Rect, Quaternion, Matrix4x4, Bounds, Color,
// Color32, LayerMask; kNone for any other class, and for one whose managed
// size is not the engine record's.
ScriptValueKind ClassifyScriptMathClass(MonoClass* klass, const CommonScriptingClasses& commonClasses);
// The value at the address with the native type's transfer: bytes for write
// and read, its node for a type tree, nothing for a remap. The caller aligns
// after one-byte values.
template <class TransferFunction>
void TransferScriptValueAt(TransferFunction& transfer, ScriptValueKind kind, void* address, const char* name,
                           int metaFlags);
