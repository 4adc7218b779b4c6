/*
 * Walks the fields of a managed script object and passes the serialized ones to a transfer that
 * writes a stream, reads one, builds a type tree or remaps object references. TransferMonoObject
 * starts the walk; TransferMonoFields handles base classes first, then picks a helper by field
 * type, and nested objects lead back into it one level deeper. The state of a level travels in
 * MonoTransferInfo: instance, class, private-field rule, shared classes and depth. The transfer
 * type selects branches at compile time, so writing, reading and describing must agree on field
 * order, sizes and alignment, or the stream goes out of step.
 */
#include "Runtime/Mono/MonoBehaviourSerialization.h"

#include <cstring>
#include <type_traits>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Logging/LogSites.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"
#include "math/Matrix4x4.h"

namespace
{
// The runtime's field attribute bits: static (constants too), init-only, not serialized.
constexpr int kSkippedFieldAttributes = 0x10 | 0x20 | 0x80;
// Bits 0x100 and 0x400000 of a layer mask's single child, as the engine gives them.
constexpr int kBitFieldMetaFlags = 0x400001;


// Private (1), internal (3), protected internal (5) and protected (4).
bool IsNonPublicField(int flags)
{
    // The low three bits hold the access level. The first test catches 1, 3 and 5 by their low
    // bit, the second catches 4; public is 6, which passes neither.
    return (flags & 0x1) != 0 || (flags & 0xF) == 4;
}

// Lets a non-public field opt in to serialization by carrying the attribute.
bool FieldHasSerializeField(MonoClass* klass, MonoClassField* field, const CommonScriptingClasses& common)
{
    // The runtime returns null for a field without attributes. Otherwise the caller owns the
    // result and has to free it, so the answer is kept in a local until after the free.
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_field(klass, field);
    if (!attributes)
        return false;
    // The attribute class is tested first because it may be null in the shared table; the answer
    // is then no.
    const bool has = common.serializeField && mono_custom_attrs_has_attr(attributes, common.serializeField);
    mono_custom_attrs_free(attributes);
    return has;
}

char* FieldAddress(MonoObject* instance, MonoClassField* field)
{
    // For an instance field the runtime's offset already counts the object header, so it is added
    // to the object pointer itself.
    return reinterpret_cast<char*>(instance) + mono_field_get_offset(field);
}

// Stands in for a field's bytes while a type tree is built without an instance.
struct alignas(16) ScratchValue
{
    // The largest kind is a matrix of 16 floats, 16 * 4 = 64 bytes. A larger kind would need a
    // larger buffer here.
    char bytes[64] = {};
};

template <class TransferFunction>
void MoveBytes(TransferFunction& transfer, void* address, size_t size)
{
    // Raw bytes move only for a read or a write. For the other transfers the body is empty, and
    // the address is not touched.
    if constexpr (kIsScriptFieldRead<TransferFunction>)
        transfer.ReadRaw(address, size);
    else if constexpr (kIsScriptFieldWrite<TransferFunction>)
        transfer.GetCache().Write(address, size);
}

// Floats described member by member under the type's name.
void DescribeFloats(TypeTreeTransfer& transfer, void* address, const char* name, const char* type,
                    const char* const* members, int count, int metaFlags, int extraNodeFlags)
{
    transfer.BeginNode(name, type, address, metaFlags);
    if (extraNodeFlags)
        transfer.AddMetaFlagToCurrentNode(extraNodeFlags);
    // One float serves for all members, since a type tree records names and types rather than
    // values.
    float value = 0.0f;
    for (int i = 0; i < count; ++i)
        transfer.Transfer(value, members[i]);
    transfer.EndNode();
}

const char* const kVector4Members[] = {"x", "y", "z", "w"};
// The names follow stream order, row by row, and must stay in step with the loops in
// TransferMatrixAt.
const char* const kMatrixMembers[] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                      "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};

// Memory holds the matrix column by column; the stream row by row.
template <class TransferFunction>
void TransferMatrixAt(TransferFunction& transfer, void* address, const char* name, int metaFlags)
{
    if constexpr (kIsScriptFieldTypeTree<TransferFunction>)
    {
        DescribeFloats(transfer, address, name, "Matrix4x4f", kMatrixMembers, 16, metaFlags, 0);
    }
    else if constexpr (!kIsScriptFieldRemap<TransferFunction>)
    {
        // The floats go through a local copy, so they can be visited in another order than the one
        // they have in memory.
        float columns[16];
        std::memcpy(columns, address, sizeof(columns));
        for (int row = 0; row < 4; ++row)
        {
            // Row 0 visits indices 0, 4, 8 and 12, row 1 visits 1, 5, 9 and 13. The second float
            // in the stream is thus columns[4], which the type tree calls e01.
            for (int column = 0; column < 4; ++column)
                transfer.TransferBasicData(columns[row + column * 4]);
        }
        // Only a read changes the copy, so only a read puts it back into the object.
        if constexpr (kIsScriptFieldRead<TransferFunction>)
            std::memcpy(address, columns, sizeof(columns));
    }
}

// Doubles have no ScriptValueKind, so they bypass TransferScriptValueAt and get a path of their
// own.
template <class TransferFunction>
void TransferDoubleAt(TransferFunction& transfer, void* address, const char* name, int metaFlags)
{
    if constexpr (kIsScriptFieldTypeTree<TransferFunction>)
    {
        double value = 0.0;
        transfer.BeginNode(name, "double", address, metaFlags);
        transfer.TransferBasicData(value);
        transfer.EndNode();
    }
    else
    {
        MoveBytes(transfer, address, sizeof(double));
    }
}

// A type tree only reads the address, for the node's offset in the object.
template <class T>
void TransferRecordAt(TypeTreeTransfer& transfer, void* address, const char* name, int metaFlags)
{
    transfer.Transfer(*static_cast<T*>(address), name, metaFlags);
}

// Builds the type tree node for a value that TransferScriptValueAt moves as raw bytes. The
// described layout must add up to GetScriptValueSize for the kind, because readers of the tree
// rely on it to find the next field.
void DescribeValue(TypeTreeTransfer& transfer, ScriptValueKind kind, void* address, const char* name, int metaFlags)
{
    switch (kind)
    {
    case ScriptValueKind::kUInt8:
        transfer.TransferWithTypeString(*static_cast<UInt8*>(address), name, "UInt8", metaFlags);
        break;
    case ScriptValueKind::kInt:
        transfer.TransferWithTypeString(*static_cast<int*>(address), name, "int", metaFlags);
        break;
    case ScriptValueKind::kFloat: TransferRecordAt<float>(transfer, address, name, metaFlags); break;
    case ScriptValueKind::kVector3: TransferRecordAt<Vector3f>(transfer, address, name, metaFlags); break;
    case ScriptValueKind::kVector2: TransferRecordAt<Vector2f>(transfer, address, name, metaFlags); break;
    case ScriptValueKind::kVector4:
        DescribeFloats(transfer, address, name, "Vector4f", kVector4Members, 4, metaFlags, kVectorTypeFlag);
        break;
    case ScriptValueKind::kRect: TransferRecordAt<Rectf>(transfer, address, name, metaFlags); break;
    case ScriptValueKind::kQuaternion: TransferRecordAt<Quaternionf>(transfer, address, name, metaFlags); break;
    case ScriptValueKind::kMatrix4x4: TransferMatrixAt(transfer, address, name, metaFlags); break;
    case ScriptValueKind::kBounds: TransferRecordAt<AABB>(transfer, address, name, metaFlags); break;
    case ScriptValueKind::kColor: TransferRecordAt<ColorRGBAf>(transfer, address, name, metaFlags); break;
    // Four bytes in memory are described as one 32-bit number inside a versioned node. The zero is
    // a placeholder for its type; the node takes its place from the address passed in.
    case ScriptValueKind::kColor32:
    {
        UInt32 rgba = 0;
        transfer.BeginNode(name, "ColorRGBA", address, metaFlags);
        transfer.SetVersion(2);
        transfer.Transfer(rgba, "rgba", kInternalFieldFlag);
        transfer.EndNode();
        break;
    }
    case ScriptValueKind::kLayerMask:
    {
        UInt32 bits = 0;
        transfer.BeginNode(name, "BitField", address, metaFlags);
        transfer.SetVersion(2);
        transfer.Transfer(bits, "m_Bits", kBitFieldMetaFlags);
        transfer.EndNode();
        break;
    }
    case ScriptValueKind::kNone: break;
    }
}

// Field kinds ---------------------------------------------------------------------

template <class TransferFunction>
void TransferStringField(MonoObject* instance, MonoClassField* field, const char* name, TransferFunction& transfer)
{
    // Strings hold no object references, so a remap has nothing to do here.
    if constexpr (kIsScriptFieldRemap<TransferFunction>)
        return;
    std::string text;
    if constexpr (kIsScriptFieldWrite<TransferFunction>)
    {
        // For a reference field the runtime stores the object pointer in the variable, hence the
        // address of a pointer. A type tree skips this and describes an empty text.
        MonoString* value = nullptr;
        mono_field_get_value(instance, field, &value);
        text = MonoStringToCpp(value);
    }
    transfer.Transfer(text, name, kScriptFieldMetaFlags);
    // Text may have a length that is no multiple of four, so the stream is padded before the next
    // field. The branch without an instance in TransferMonoFields has to align in the same way.
    transfer.Align();
    // Setting a reference field takes the object pointer itself, not the address of a variable as
    // the getter does.
    if constexpr (kIsScriptFieldRead<TransferFunction>)
        mono_field_set_value(instance, field, CreateScriptingString(text));
}

// The engine curve behind a curve field, the field filled with a new curve
// object when null. Null without an instance or when the curve object has no
// engine curve.
AnimationCurve* GetNativeAnimationCurve(MonoClassField* field, MonoObject* instance, MonoClass* curveClass)
{
    if (!instance)
        return nullptr;
    MonoObject* curveObject = nullptr;
    mono_field_get_value(instance, field, &curveObject);
    if (!curveObject)
    {
        curveObject = CreateScriptFieldObject(curveClass, true);
        if (!curveObject)
            return nullptr;
        // Stored at once, so the owner keeps the new curve object reachable and later code finds
        // the same one.
        mono_field_set_value(instance, field, curveObject);
    }
    // The engine pointer is taken from the first instance field of the curve object. A negative
    // offset means the class has no such field.
    const int offset = GetFirstInstanceFieldOffset(mono_object_get_class(curveObject));
    if (offset < 0)
        return nullptr;
    AnimationCurve* curve = nullptr;
    std::memcpy(&curve, reinterpret_cast<char*>(curveObject) + offset, sizeof(curve));
    return curve;
}

template <class TransferFunction>
void TransferAnimationCurveField(MonoTransferInfo& info, MonoClassField* field, const char* name,
                                 TransferFunction& transfer)
{
    // Runs before the remap check on purpose of order: even a remap, which moves no curve data,
    // leaves a null curve field filled.
    AnimationCurve* curve = GetNativeAnimationCurve(field, info.instance, info.commonClasses->animationCurve);
    if constexpr (kIsScriptFieldRemap<TransferFunction>)
        return;
    // A curve object without its engine curve still keeps the stream in step.
    AnimationCurve standIn;
    transfer.Transfer(curve ? *curve : standIn, name, kScriptFieldMetaFlags);
    // Keys from a file may not be usable as they are stored.
    if constexpr (kIsScriptFieldRead<TransferFunction>)
    {
        if (curve)
            ReportCurveKeyRepair(curve->RepairKeys(), std::string("Script field \"") + name + "\"");
    }
}

// Moves a reference to an engine object as an instance ID. Only the type tree branch copes with a
// null instance; the others access the field through the runtime.
template <class TransferFunction>
void TransferReferenceField(MonoObject* instance, MonoClassField* field, const char* name, MonoClass* fieldClass,
                            TransferFunction& transfer)
{
    if constexpr (kIsScriptFieldTypeTree<TransferFunction>)
    {
        const std::string typeName = BuildScriptPPtrTypeName(fieldClass);
        transfer.BeginNode(name, typeName.c_str(), instance ? FieldAddress(instance, field) : nullptr,
                           kScriptFieldMetaFlags);
        transfer.DescribePPtrFields();
        transfer.EndNode();
    }
    else
    {
        // Zero means no object. A read keeps it until the stream supplies an ID; a write or remap
        // starts from the object now in the field.
        int instanceID = 0;
        if constexpr (!kIsScriptFieldRead<TransferFunction>)
        {
            MonoObject* value = nullptr;
            mono_field_get_value(instance, field, &value);
            instanceID = GetScriptReferenceInstanceID(value);
        }
        // A remap has no node to carry the field's flags, so they are pushed around the call. Push
        // and pop must stay paired, or the flags would leak into later fields.
        if constexpr (kIsScriptFieldRemap<TransferFunction>)
            transfer.PushFieldFlags(kScriptFieldMetaFlags);
        // The transfer's answer decides whether the ID goes back into the field. With a false
        // answer the managed object stays as it was.
        const bool store = transfer.TransferPPtrInstanceID(instanceID);
        if constexpr (kIsScriptFieldRemap<TransferFunction>)
            transfer.PopFieldFlags();
        // An ID that resolves to nothing, or to an object of an unfitting class, gives null, and
        // that null is stored.
        if (store)
            mono_field_set_value(instance, field, ScriptReferenceToObject(instanceID, transfer.GetFlags(), fieldClass));
    }
}

// The nested object of a field: created (and, inside a container, constructed
// and stored) when null. False when the class is not walked.
bool PrepareNestedFieldTransfer(MonoClassField* field, MonoClass* fieldClass, MonoObject* container,
                                MonoTransferInfo& nested, const MonoTransferInfo& level)
{
    // Refused before anything is created, so a class that is not walked leaves its field
    // untouched.
    if (!IsNestedSerializableClass(fieldClass))
        return false;
    MonoObject* object = nullptr;
    if (container)
    {
        mono_field_get_value(container, field, &object);
        if (!object)
        {
            object = CreateScriptFieldObject(fieldClass, true);
            if (object)
                mono_field_set_value(container, field, object);
        }
    }
    else
    {
        // Only walked to describe the class; never stored.
        object = CreateScriptFieldObject(fieldClass, false);
    }
    // The level uses the declared class, not the object's own, so fields added by a derived class
    // are not walked. Depth grows by one here, which is what the limit in TransferClassField
    // counts.
    nested = {object, fieldClass, HasSerializePrivateVariables(fieldClass, *level.commonClasses),
              level.commonClasses, level.depth + 1};
    // The level has been filled in even if creation failed; false tells the caller not to use it.
    return object != nullptr;
}

template <class TransferFunction>
void TransferNestedField(MonoTransferInfo& level, MonoClassField* field, const char* name, MonoClass* fieldClass,
                         TransferFunction& transfer)
{
    MonoTransferInfo nested;
    // Returning before a node is begun means a skipped class adds neither a node nor bytes, which
    // keeps tree and stream alike.
    if (!PrepareNestedFieldTransfer(field, fieldClass, level.instance, nested, level))
        return;
    if constexpr (kIsScriptFieldTypeTree<TransferFunction>)
    {
        transfer.BeginNode(name, mono_class_get_name(fieldClass),
                           level.instance ? FieldAddress(level.instance, field) : nullptr, kScriptFieldMetaFlags);
        TransferMonoFields(nested, transfer);
        transfer.EndNode();
    }
    else if constexpr (kIsScriptFieldRemap<TransferFunction>)
    {
        transfer.PushFieldFlags(kScriptFieldMetaFlags);
        TransferMonoFields(nested, transfer);
        transfer.PopFieldFlags();
    }
    else
    {
        TransferMonoFields(nested, transfer);
    }
}

template <class TransferFunction>
void TransferInPlaceField(MonoObject* instance, MonoClassField* field, const char* name, ScriptValueKind kind,
                          int metaFlags, TransferFunction& transfer)
{
    // Without an instance the address points at zeroed scratch bytes, so the describing code
    // always has storage to refer to.
    ScratchValue scratch;
    void* address = instance ? FieldAddress(instance, field) : scratch.bytes;
    TransferScriptValueAt(transfer, kind, address, name, metaFlags);
    // Of the kinds, only the single byte has a size that is no multiple of four, so it alone needs
    // padding: one byte of data plus up to three of fill.
    if (kind == ScriptValueKind::kUInt8)
        transfer.Align();
}

// A value type field: a math or colour struct, or a byte or int enum.
template <class TransferFunction>
void TransferValueTypeField(MonoTransferInfo& info, MonoClassField* field, const char* name, MonoType* type,
                            TransferFunction& transfer)
{
    MonoClass* valueClass = mono_type_get_class(type);
    // Known structs are matched before the enum test. A value type that is neither is left out
    // without a message.
    const ScriptValueKind kind = ClassifyScriptMathClass(valueClass, *info.commonClasses);
    if (kind != ScriptValueKind::kNone)
    {
        TransferInPlaceField(info.instance, field, name, kind, kScriptFieldMetaFlags, transfer);
        return;
    }
    if (!mono_class_is_enum(valueClass))
        return;
    // The underlying type decides how an enum is stored. Bases other than byte and int are
    // reported and add nothing to the stream or the tree.
    switch (mono_type_get_type(mono_class_enum_basetype(valueClass)))
    {
    case MONO_TYPE_U1:
        TransferInPlaceField(info.instance, field, name, ScriptValueKind::kUInt8, kScriptFieldMetaFlags, transfer);
        break;
    case MONO_TYPE_I4:
        TransferInPlaceField(info.instance, field, name, ScriptValueKind::kInt, kScriptFieldMetaFlags, transfer);
        break;
    default:
        LogUnsupportedScriptEnum(LogSite::kUnsupportedScriptFieldEnum, name);
        break;
    }
}

// Tells TransferMonoFields whether to go on with the next field or to drop the rest of the level.
enum class ClassFieldOutcome
{
    kDone,
    kEndLevel,
};

template <class TransferFunction>
ClassFieldOutcome TransferClassField(MonoTransferInfo& info, MonoClassField* field, const char* name, MonoType* type,
                                     TransferFunction& transfer)
{
    MonoClass* fieldClass = mono_type_get_class(type);
    if (!fieldClass)
        return ClassFieldOutcome::kDone;
    // The order of tests matters: engine objects are stored as references and curves through their
    // engine data, so neither may reach the nested walk. Both are also handled at any depth, since
    // the limit is tested after them.
    if (GetEngineClassID(fieldClass) != -1)
        TransferReferenceField(info.instance, field, name, fieldClass, transfer);
    else if (fieldClass == info.commonClasses->animationCurve)
        TransferAnimationCurveField(info, field, name, transfer);
    else if (fieldClass == info.klass)
        ; // A field of the class's own type would recurse without end.
    else if (info.depth > kMaxScriptFieldDepth)
        return ClassFieldOutcome::kEndLevel;
    else
        TransferNestedField(info, field, name, fieldClass, transfer);
    return ClassFieldOutcome::kDone;
}

template <class TransferFunction>
bool WritesResultsBack(TransferFunction& transfer)
{
    // A read has always changed the object. For a remap it is known only at run time, so the
    // transfer is asked.
    if constexpr (kIsScriptFieldRead<TransferFunction>)
        return true;
    else if constexpr (kIsScriptFieldRemap<TransferFunction>)
        return transfer.IsWriteBack();
    else
        return false;
}
} // namespace

// Shared helpers ------------------------------------------------------------------

bool HasSerializePrivateVariables(MonoClass* klass, const CommonScriptingClasses& commonClasses)
{
    // Null means the class has no attributes; otherwise the result must be freed by this function.
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_class(klass);
    if (!attributes)
        return false;
    const bool has = commonClasses.serializePrivateVariables &&
                     mono_custom_attrs_has_attr(attributes, commonClasses.serializePrivateVariables);
    mono_custom_attrs_free(attributes);
    return has;
}

bool IsSerializedScriptField(MonoClass* klass, MonoClassField* field, bool serializePrivate,
                             const CommonScriptingClasses& commonClasses)
{
    const int flags = mono_field_get_flags(field);
    // These bits win over everything else: a static field stays out even if it carries the
    // attribute that includes private ones.
    if (flags & kSkippedFieldAttributes)
        return false;
    // The cheap tests come first. The attribute lookup, which allocates, runs only for a
    // non-public field of a class that does not include its private ones.
    return !IsNonPublicField(flags) || serializePrivate || FieldHasSerializeField(klass, field, commonClasses);
}

void ApplyGUIStyleAfterTransfer(const MonoTransferInfo& info)
{
    // The class of the level is compared, not that of the object. A derived style thus gets the
    // call at the end of its base level, before its own fields are transferred.
    if (info.instance && info.commonClasses->guiStyle && info.klass == info.commonClasses->guiStyle)
        CallMethodByName(info.instance, "Apply", nullptr, nullptr);
}

std::string BuildScriptPPtrTypeName(MonoClass* klass)
{
    // No fixed limit: a long class name gets a long type name.
    return std::string("PPtr<$") + mono_class_get_name(klass) + ">";
}

bool IsNestedSerializableClass(MonoClass* klass)
{
    // Three conditions must hold: the class is marked serializable, it does not come from the
    // runtime's core library, and its assembly is known to the manager. Without a manager nothing
    // is nested.
    if (!klass || !(mono_class_get_flags(klass) & MONO_TYPE_ATTR_SERIALIZABLE))
        return false;
    MonoImage* image = mono_class_get_image(klass);
    if (image == mono_get_corlib())
        return false;
    MonoManager* manager = GetMonoManagerPtr();
    return manager && manager->GetAssemblyImageIndex(image) != -1;
}

MonoObject* CreateScriptFieldObject(MonoClass* klass, bool construct)
{
    // The runtime's allocation returns zeroed memory and runs no constructor, so an object made
    // without the construct flag has its reference fields null.
    MonoObject* object = klass ? mono_object_new(mono_domain_get(), klass) : nullptr;
    if (object && construct)
        LogExceptionOfConstructor(object);
    return object;
}

int GetScriptReferenceInstanceID(MonoObject* object)
{
    return object ? GetInstanceIDOfScriptingObject(object) : 0;
}

MonoObject* ScriptReferenceToObject(int instanceID, int transferFlags, MonoClass* fieldClass)
{
    MonoObject* object =
        InstanceIDToScriptingObject(instanceID, (transferFlags & kScriptTransferOnLoadingThread) != 0);
    // Storing an object of an unrelated class would break the field's type, so a mismatch becomes
    // null. A null field class turns the test off.
    if (object && fieldClass && !mono_object_isinst(object, fieldClass))
        return nullptr;
    return object;
}

namespace
{
// Set while a class is walked only to be measured: the real transfer reports
// its unsupported enums itself. Reads also run on the loading thread.
thread_local int s_EnumReportsMuted = 0;

size_t GetMinimumStreamSize(const TypeTree& node)
{
    // Arrays and strings may hold nothing but their count.
    if (node.m_IsArray)
        return sizeof(SInt32);
    // A negative size marks a node of varying length, which is summed from its children. An int
    // and an array give 4 + 4 = 8. Padding is not counted, so the result is a lower bound.
    if (node.m_ByteSize >= 0)
        return static_cast<size_t>(node.m_ByteSize);
    size_t size = 0;
    for (const TypeTree& child : node.m_Children)
        size += GetMinimumStreamSize(child);
    return size;
}
} // namespace

void LogUnsupportedScriptEnum(LogSite site, const char* fieldName)
{
    if (s_EnumReportsMuted > 0)
        return;
    LogAt(GetLogSite(site), FormatString("Unsupported enum type: %s", fieldName), kLogModeError, 0);
}

// Describes the class with no instance into a temporary tree and adds up the least bytes one
// element can take.
size_t GetScriptClassMinimumStreamSize(MonoClass* klass, const MonoTransferInfo& level)
{
    TypeTree root;
    TypeTreeTransfer describe(root, 0, nullptr, 0);
    describe.BeginNode("data", "Generic Mono", nullptr, 0);
    // The element sits one level below its owner, so the depth limit cuts off at the same place as
    // in the real transfer.
    MonoTransferInfo element = {nullptr, klass, HasSerializePrivateVariables(klass, *level.commonClasses),
                                level.commonClasses, level.depth + 1};
    ++s_EnumReportsMuted;
    TransferMonoFields(element, describe);
    --s_EnumReportsMuted;
    describe.EndNode();
    // Measured after the root node is closed, when the tree is complete.
    return GetMinimumStreamSize(root);
}

// These are sizes in memory and in the stream alike, since most kinds are copied as they lie.
// Bounds, for instance, are two vectors of three floats: 2 * 12 = 24.
size_t GetScriptValueSize(ScriptValueKind kind)
{
    switch (kind)
    {
    case ScriptValueKind::kUInt8: return 1;
    case ScriptValueKind::kInt:
    case ScriptValueKind::kFloat:
    case ScriptValueKind::kColor32:
    case ScriptValueKind::kLayerMask: return 4;
    case ScriptValueKind::kVector2: return 8;
    case ScriptValueKind::kVector3: return 12;
    case ScriptValueKind::kVector4:
    case ScriptValueKind::kRect:
    case ScriptValueKind::kQuaternion:
    case ScriptValueKind::kColor: return 16;
    case ScriptValueKind::kBounds: return 24;
    case ScriptValueKind::kMatrix4x4: return 64;
    case ScriptValueKind::kNone: return 0;
    }
    return 0;
}

ScriptValueKind ClassifyScriptMathClass(MonoClass* klass, const CommonScriptingClasses& common)
{
    // Rejected early, because an entry of the table may be null and would otherwise match a null
    // class.
    if (!klass)
        return ScriptValueKind::kNone;
    const std::pair<MonoClass*, ScriptValueKind> kinds[] = {
        {common.vector3, ScriptValueKind::kVector3},       {common.vector2, ScriptValueKind::kVector2},
        {common.vector4, ScriptValueKind::kVector4},       {common.rect, ScriptValueKind::kRect},
        {common.quaternion, ScriptValueKind::kQuaternion}, {common.matrix4x4, ScriptValueKind::kMatrix4x4},
        {common.bounds, ScriptValueKind::kBounds},         {common.color, ScriptValueKind::kColor},
        {common.color32, ScriptValueKind::kColor32},       {common.layerMask, ScriptValueKind::kLayerMask},
    };
    for (const auto& [mathClass, kind] : kinds)
    {
        if (mathClass != klass)
            continue;
        // Moved in place: a managed struct of another size would be overrun.
        uint32_t alignment = 0;
        // The runtime gives the size of the bare struct, without an object header. A three-float
        // vector must report 12; with 16 it counts as no known kind and its field is not moved.
        if (static_cast<size_t>(mono_class_value_size(klass, &alignment)) != GetScriptValueSize(kind))
            return ScriptValueKind::kNone;
        return kind;
    }
    return ScriptValueKind::kNone;
}

template <class TransferFunction>
void TransferScriptValueAt(TransferFunction& transfer, ScriptValueKind kind, void* address, const char* name,
                           int metaFlags)
{
    if constexpr (kIsScriptFieldTypeTree<TransferFunction>)
        DescribeValue(transfer, kind, address, name, metaFlags);
    else if constexpr (!kIsScriptFieldRemap<TransferFunction>)
    {
        // A matrix changes its order between memory and stream, so it cannot be copied as one
        // block. A remap does nothing here, since these values hold no references.
        if (kind == ScriptValueKind::kMatrix4x4)
            TransferMatrixAt(transfer, address, name, metaFlags);
        else
            MoveBytes(transfer, address, GetScriptValueSize(kind));
    }
}

ScriptingThreadAttachScope::ScriptingThreadAttachScope(bool needed)
{
    // A thread the runtime knows has a current domain.
    if (!needed || mono_domain_get())
        return;
    // The destructor detaches only after a counted attach made here, so a thread that was attached
    // before the scope stays attached.
    if (AttachCurrentThreadToMono())
        m_Detach = true;
    else
        // Every counted slot is taken: the thread stays attached until it ends.
        mono_thread_attach(mono_get_root_domain());
}

ScriptingThreadAttachScope::~ScriptingThreadAttachScope()
{
    if (m_Detach)
        DetachCurrentThreadFromMono();
}

// The walk ----------------------------------------------------------------------------

template <class TransferFunction>
void TransferMonoObject(TransferFunction& transfer, MonoObject* instance, MonoClass* klass)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (!klass || !manager)
        return;
    // Has to come before the first runtime call that touches the class. The scope lasts to the end
    // of the function, so the thread is detached only after the walk.
    ScriptingThreadAttachScope attach((transfer.GetFlags() & kScriptTransferOnLoadingThread) != 0);
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    MonoTransferInfo info = {instance, klass, HasSerializePrivateVariables(klass, common), &common, 0};
    TransferMonoFields(info, transfer);
}

template <class TransferFunction>
void TransferMonoFields(MonoTransferInfo& info, TransferFunction& transfer)
{
    const CommonScriptingClasses& common = *info.commonClasses;
    MonoClass* parent = mono_class_get_parent(info.klass);
    // The runtime lists only the fields a class declares itself, so inherited ones need this
    // recursion. It stops below the engine's script base classes, whose own fields are not walked.
    if (parent && parent != common.monoBehaviour && parent != common.scriptableObject)
    {
        // The copy keeps instance and depth, so a long chain of base classes does not use up the
        // nesting limit. The private-field rule is looked up again, as it belongs to the class
        // that declares the fields.
        MonoTransferInfo baseInfo = info;
        baseInfo.klass = parent;
        baseInfo.serializePrivate = HasSerializePrivateVariables(parent, common);
        TransferMonoFields(baseInfo, transfer);
    }

    // The runtime keeps its place in this pointer; null starts at the first field. Declaration
    // order becomes stream order.
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(info.klass, &iterator))
    {
        if (!IsSerializedScriptField(info.klass, field, info.serializePrivate, common))
            continue;
        MonoType* type = mono_field_get_type(field);
        const int typeCode = mono_type_get_type(type);
        const char* name = mono_field_get_name(field);
        switch (typeCode)
        {
        // Managed bool and byte share one kind: both take one byte and are followed by padding.
        case MONO_TYPE_BOOLEAN:
        case MONO_TYPE_U1:
            TransferInPlaceField(info.instance, field, name, ScriptValueKind::kUInt8, kScriptByteFieldMetaFlags,
                                 transfer);
            break;
        case MONO_TYPE_I4:
            TransferInPlaceField(info.instance, field, name, ScriptValueKind::kInt, kScriptFieldMetaFlags, transfer);
            break;
        case MONO_TYPE_R4:
            TransferInPlaceField(info.instance, field, name, ScriptValueKind::kFloat, kScriptFieldMetaFlags,
                                 transfer);
            break;
        case MONO_TYPE_R8:
        {
            ScratchValue scratch;
            TransferDoubleAt(transfer, info.instance ? FieldAddress(info.instance, field) : scratch.bytes, name,
                             kScriptFieldMetaFlags);
            break;
        }
        case MONO_TYPE_STRING:
            // Without an instance there is no string to fetch, so a type tree describes an empty
            // one. Other transfers skip the field.
            if (info.instance)
                TransferStringField(info.instance, field, name, transfer);
            else if constexpr (kIsScriptFieldTypeTree<TransferFunction>)
            {
                std::string empty;
                transfer.Transfer(empty, name, kScriptFieldMetaFlags);
                transfer.Align();
            }
            break;
        case MONO_TYPE_VALUETYPE: TransferValueTypeField(info, field, name, type, transfer); break;
        case MONO_TYPE_CLASS:
            // Ends this level only. If it happens in a base class, the derived class still goes on
            // with its own fields.
            if (TransferClassField(info, field, name, type, transfer) == ClassFieldOutcome::kEndLevel)
                return; // The level ends here, without its GUI style hook.
            break;
        case MONO_TYPE_GENERICINST:
        case MONO_TYPE_SZARRAY: TransferMonoArrayField(info.instance, field, name, info, transfer, type, typeCode); break;
        // Types without a case are left out of stream and tree alike.
        default: break;
        }
    }

    if constexpr (kIsScriptFieldRead<TransferFunction> || kIsScriptFieldRemap<TransferFunction>)
    {
        // Runs after the fields of the level have arrived, so the hook sees the new values. A
        // write or a type tree never calls it.
        if (WritesResultsBack(transfer))
            ApplyGUIStyleAfterTransfer(info);
    }
}

// The template bodies are in a source file, so code elsewhere can link only to the versions
// instantiated here. A new transfer type needs its own line below.
#define ORVEX_INSTANTIATE_SCRIPT_FIELD_TRANSFER(TransferFunction)                                                   \
    template void TransferMonoObject<TransferFunction>(TransferFunction&, MonoObject*, MonoClass*);                 \
    template void TransferMonoFields<TransferFunction>(MonoTransferInfo&, TransferFunction&);                       \
    template void TransferScriptValueAt<TransferFunction>(TransferFunction&, ScriptValueKind, void*, const char*, \
                                                          int);

ORVEX_INSTANTIATE_SCRIPT_FIELD_TRANSFER(WriteTransfer)
ORVEX_INSTANTIATE_SCRIPT_FIELD_TRANSFER(ReadTransfer)
ORVEX_INSTANTIATE_SCRIPT_FIELD_TRANSFER(TypeTreeTransfer)
ORVEX_INSTANTIATE_SCRIPT_FIELD_TRANSFER(PPtrRemapTransfer)

#undef ORVEX_INSTANTIATE_SCRIPT_FIELD_TRANSFER
