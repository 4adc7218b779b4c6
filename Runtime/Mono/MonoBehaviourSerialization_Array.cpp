// Arrays and List<T> fields of scripts. Both have one stream form, an SInt32
// count and the elements, so a field may change between the two without
// changing its data. A list is handled as its element array ("_items") and
// its count ("_size"), looked up by name: the class library's field order is
// not the same in every runtime.
//
// Counts read from data are checked against the bytes left in the object
// before anything is allocated.

#include <cstring>
#include <type_traits>

#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{


// What the walk does with one element of an array. The kind is chosen once per field from the
// element class, and it decides both the stream form and which transfer function runs.
enum class ElementKind
{
    kSkip,
    kValue, // in place, see ScriptValueKind
    kString,
    kReference,
    kNested,
};

// The default kind is kSkip, so any early return of an untouched result means the field is not
// transferred. valueKind has a meaning only with kValue; for strings it stays kNone, which also
// keeps them out of the one-byte alignment tests below.
struct ElementClassification
{
    ElementKind kind = ElementKind::kSkip;
    ScriptValueKind valueKind = ScriptValueKind::kNone;
    int metaFlags = kScriptFieldMetaFlags;
};

// Depends on nothing but the element class and the depth, never on the instance. That makes the
// type tree, write, read and remap walks reach the same answer for a field, which the match
// between tree and bytes relies on.
ElementClassification ClassifyElement(MonoClass* elementClass, const char* fieldName, const MonoTransferInfo& info)
{
    const CommonScriptingClasses& common = *info.commonClasses;
    ElementClassification result;
    // Fills in the captured result and returns a copy, so each value case is a single return
    // statement.
    auto value = [&result](ScriptValueKind kind, int metaFlags = kScriptFieldMetaFlags) {
        result.kind = ElementKind::kValue;
        result.valueKind = kind;
        result.metaFlags = metaFlags;
        return result;
    };
    // An enum's own type code is MONO_TYPE_VALUETYPE, not that of its base type, so an int enum
    // does not match the I4 case here and is handled further down.
    const int code = mono_type_get_type(mono_class_get_type(elementClass));
    switch (code)
    {
    case MONO_TYPE_I4: return value(ScriptValueKind::kInt);
    case MONO_TYPE_R4: return value(ScriptValueKind::kFloat);
    case MONO_TYPE_U1: return value(ScriptValueKind::kUInt8);
    case MONO_TYPE_STRING: result.kind = ElementKind::kString; return result;
    default: break;
    }
    const ScriptValueKind mathKind = ClassifyScriptMathClass(elementClass, common);
    // Bounds travel as a single field only.
    if (mathKind != ScriptValueKind::kNone && mathKind != ScriptValueKind::kBounds)
        return value(mathKind);
    // A bool travels as one byte, the same as a byte element; only the meta flags of the outer
    // node differ, 0x900 instead of 0x800.
    if (code == MONO_TYPE_BOOLEAN)
        return value(ScriptValueKind::kUInt8, kScriptByteFieldMetaFlags);
    if (code == MONO_TYPE_VALUETYPE && mono_class_is_enum(elementClass))
    {
        // Enums are stored as their base type and need no conversion. With a base type other than
        // byte or int the result is still kSkip, so after the log entry the whole array is left
        // out.
        switch (mono_type_get_type(mono_class_enum_basetype(elementClass)))
        {
        case MONO_TYPE_U1: return value(ScriptValueKind::kUInt8);
        case MONO_TYPE_I4: return value(ScriptValueKind::kInt);
        default: LogUnsupportedScriptEnum(LogSite::kUnsupportedScriptArrayEnum, fieldName); return result;
        }
    }
    // Must come before the nested test: engine object classes have the type code of a class too,
    // but are stored as references and not by their contents.
    if (GetEngineClassID(elementClass) != -1)
    {
        result.kind = ElementKind::kReference;
        return result;
    }
    // The depth limit affects nested elements only, since the other kinds have returned by now. At
    // depth 7 the elements are still walked, at depth 8; an array found at depth 8 is skipped.
    // This is what ends the type tree walk for a class that holds an array of itself.
    if (code != MONO_TYPE_CLASS || info.depth > kMaxScriptFieldDepth)
        return result;
    if (IsNestedSerializableClass(elementClass))
        result.kind = ElementKind::kNested;
    return result;
}

// Where the elements live: the field itself for an array; the list's items
// field inside the list object for a list.
struct ArraySlot
{
    MonoObject* container = nullptr;
    MonoClassField* field = nullptr;
    // The list's "_size", or null for a plain array.
    MonoClassField* countField = nullptr;
    MonoObject* list = nullptr;
    MonoClass* elementClass = nullptr;

    // Reads the field anew on each call, so it sees an array put there by Store. Null without a
    // container, as in a type tree or when no list object could be made.
    MonoArray* GetArray() const
    {
        MonoArray* array = nullptr;
        if (container)
            mono_field_get_value(container, field, &array);
        return array;
    }
    // The list's count (never more than its array holds), else the array's length.
    int GetCount() const
    {
        MonoArray* array = GetArray();
        const int length = GetMonoArrayLength(array);
        if (!countField || !container)
            return length;
        int count = 0;
        mono_field_get_value(container, countField, &count);
        // A list's array is usually longer than its count. With 4 slots, a count of 3 gives 3, a
        // count of 9 gives 4 and a count of -1 gives 0, so loops up to the result stay inside the
        // array.
        return count < 0 ? 0 : (count > length ? length : count);
    }
    // Puts the array in place and, for a list, sets its count to match. Without a container it
    // does nothing, so readers can consume their stream data and call it regardless.
    void Store(MonoArray* array, int count) const
    {
        if (!container)
            return;
        // The runtime's setter takes the object pointer itself for a reference field but the
        // address of the value for a value field, hence array here and &count below.
        mono_field_set_value(container, field, array);
        if (countField)
            mono_field_set_value(container, countField, &count);
    }
};

// The image check keeps out a script's own class that is also named List. The "`1" is the
// runtime's suffix for one type parameter.
bool IsCoreLibraryList(MonoClass* klass)
{
    return klass && mono_class_get_image(klass) == mono_get_corlib() &&
           std::strcmp(mono_class_get_name(klass), "List`1") == 0;
}

// The slot of the field and its element class; false for anything but a
// one-dimensional array or a List<T> of the class library.
bool ResolveArrayElementType(MonoObject* container, MonoClassField* field, MonoType* type, int typeCode,
                             ArraySlot& slot)
{
    if (typeCode == MONO_TYPE_SZARRAY)
    {
        slot.container = container;
        slot.field = field;
        // For a one-dimensional array type this yields the element class, not the class of the
        // array.
        slot.elementClass = mono_type_get_class(type);
        return slot.elementClass != nullptr;
    }
    // The class of the closed generic type, such as List<int>, so the type of its items field
    // below is already int[] and gives the real element class.
    MonoClass* listClass = mono_class_from_mono_type(type);
    if (!IsCoreLibraryList(listClass))
        return false;
    MonoClassField* items = mono_class_get_field_from_name(listClass, "_items");
    MonoClassField* size = mono_class_get_field_from_name(listClass, "_size");
    // GetCount and Store move the count through a 4-byte int and treat the items as a plain array,
    // so both field types are confirmed before the slot is used.
    if (!items || !size || mono_type_get_type(mono_field_get_type(items)) != MONO_TYPE_SZARRAY ||
        mono_type_get_type(mono_field_get_type(size)) != MONO_TYPE_I4)
        return false;
    // The slot's container is still null at this point: these fields belong to the list object,
    // which PrepareListObject supplies.
    slot.field = items;
    slot.countField = size;
    slot.elementClass = mono_type_get_class(mono_field_get_type(items));
    return slot.elementClass != nullptr;
}

// The list object of a list field: made (and constructed, inside a
// container) when null. Without a container it only stands in while a type
// tree is built, and the slot has no container.
void PrepareListObject(MonoObject* container, MonoClassField* listField, MonoType* type, ArraySlot& slot)
{
    MonoObject* list = nullptr;
    if (container)
    {
        mono_field_get_value(container, listField, &list);
        if (!list)
            list = CreateScriptFieldObject(mono_class_from_mono_type(type), true);
        // From here on the slot's fields are read and written inside the list, not inside the
        // script object. If no list could be made, the container stays null and Store has no
        // effect.
        slot.list = list;
        slot.container = list;
    }
    else
    {
        CreateScriptFieldObject(mono_class_from_mono_type(type), false);
        slot.container = nullptr;
    }
}

// Resource-image arrays hold no script elements: their pair is read and dropped.
bool SkipResourceImageArray(ReadTransfer& transfer)
{
    if (!transfer.HasSelectedResourceImage())
        return false;
    UInt32 size = 0;
    UInt32 offset = 0;
    transfer.ReadRaw(&size, sizeof(size));
    transfer.ReadRaw(&offset, sizeof(offset));
    transfer.ClearResourceImageSelection();
    return true;
}

// For value elements. The size comes from GetScriptValueSize, and the math classes are only
// classified when their managed size equals it, so the step from one element to the next is right.
char* ElementAddress(MonoArray* array, size_t elementSize, int index)
{
    return mono_array_addr_with_size(array, static_cast<int>(elementSize), static_cast<uintptr_t>(index));
}

// For elements that are object references only. The index is not checked by the runtime macro, so
// it must stay below the slot's count.
MonoObject* GetArrayElement(MonoArray* array, int index)
{
    return mono_array_get(array, MonoObject*, index);
}

// Value elements --------------------------------------------------------------------------

void DescribeValueArray(TypeTreeTransfer& transfer, const char* name, const ElementClassification& element)
{
    transfer.BeginNode(name, "vector", nullptr, element.metaFlags);
    SInt32 size = 0;
    transfer.BeginArrayNode("Array", "Array", &size, 0);
    if (element.kind == ElementKind::kString)
    {
        std::string standIn;
        transfer.Transfer(standIn, "data");
    }
    else
    {
        // Has to hold the largest value kind, a 4x4 float matrix of 64 bytes.
        char standIn[64] = {};
        TransferScriptValueAt(transfer, element.valueKind, standIn, "data", 0);
    }
    transfer.EndArrayNode();
    // One-byte elements are padded once after the whole array, not after each element. The writer
    // and reader align at the same point, so the three must change together.
    if (element.valueKind == ScriptValueKind::kUInt8)
        transfer.Align();
    transfer.EndNode();
}

void WriteValueArray(WriteTransfer& transfer, const ArraySlot& slot, const ElementClassification& element)
{
    MonoArray* array = slot.GetArray();
    const int count = slot.GetCount();
    // The count of used elements, not the array length: a list with 4 slots and 3 entries writes
    // 3, and its spare slots never reach the stream.
    transfer.WriteCount(static_cast<size_t>(count));
    if (element.kind == ElementKind::kString)
    {
        for (int i = 0; i < count; ++i)
        {
            std::string text = MonoStringToCpp(reinterpret_cast<MonoString*>(GetArrayElement(array, i)));
            transfer.Transfer(text, "data");
        }
        return;
    }
    const size_t elementSize = GetScriptValueSize(element.valueKind);
    // Matrices go one at a time through their native transfer and everything else as one block.
    // The reader makes the same split.
    if (element.valueKind == ScriptValueKind::kMatrix4x4)
    {
        for (int i = 0; i < count; ++i)
            TransferScriptValueAt(transfer, element.valueKind, ElementAddress(array, elementSize, i), "data", 0);
    }
    else if (count > 0)
    {
        // Array elements lie next to each other and match the stream layout, so ten Vector3 values
        // of 12 bytes go out as a single write of 120. The count test above avoids taking an
        // element address in an empty or null array.
        transfer.GetCache().Write(ElementAddress(array, elementSize, 0), elementSize * static_cast<size_t>(count));
    }
    if (element.valueKind == ScriptValueKind::kUInt8)
        transfer.Align();
}

void ReadValueArray(ReadTransfer& transfer, const ArraySlot& slot, const ElementClassification& element)
{
    SInt32 count = 0;
    if (!SkipResourceImageArray(transfer))
    {
        // The fewest bytes one element can take, used to reject a count the remaining data cannot
        // hold. A string is reckoned at 4 bytes at least, so with 100 bytes left no more than 25
        // strings are possible.
        const size_t minimumSize = element.kind == ElementKind::kString ? 4 : GetScriptValueSize(element.valueKind);
        transfer.ReadCount(count, minimumSize);
    }
    // A new array is made on each read, even for a count of 0. A null field therefore ends up with
    // an empty array, as it does after a dropped resource-image pair, and an array shared with
    // other holders is not altered.
    MonoArray* array = mono_array_new(mono_domain_get(), slot.elementClass, static_cast<uintptr_t>(count));
    if (!array)
        return;
    if (element.kind == ElementKind::kString)
    {
        for (int i = 0; i < count; ++i)
        {
            std::string text;
            transfer.Transfer(text, "data");
            // Stores through the runtime's macro and not by a plain assignment, so that the
            // garbage collector learns of the new reference.
            mono_array_setref(array, i, CreateScriptingString(text));
        }
    }
    else
    {
        const size_t elementSize = GetScriptValueSize(element.valueKind);
        if (element.valueKind == ScriptValueKind::kMatrix4x4)
        {
            for (int i = 0; i < count; ++i)
                TransferScriptValueAt(transfer, element.valueKind, ElementAddress(array, elementSize, i), "data", 0);
        }
        else if (count > 0)
        {
            // Reads straight into managed memory. This is allowed because value kinds contain no
            // object references the collector would have to be told about.
            transfer.ReadRaw(ElementAddress(array, elementSize, 0), elementSize * static_cast<size_t>(count));
        }
        if (element.valueKind == ScriptValueKind::kUInt8)
            transfer.Align();
    }
    // For a list this also sets the count; a freshly constructed list would otherwise still report
    // itself empty despite its new items.
    slot.Store(array, count);
}

// References ---------------------------------------------------------------------------------

void DescribeReferenceArray(TypeTreeTransfer& transfer, const char* name, MonoClass* elementClass)
{
    transfer.BeginNode(name, "vector", nullptr, kScriptFieldMetaFlags);
    SInt32 size = 0;
    transfer.BeginArrayNode("Array", "Array", &size, 0);
    const std::string typeName = BuildScriptPPtrTypeName(elementClass);
    transfer.BeginNode("data", typeName.c_str(), nullptr, 0);
    transfer.DescribePPtrFields();
    transfer.EndNode();
    transfer.EndArrayNode();
    transfer.EndNode();
}

void WriteReferenceArray(WriteTransfer& transfer, const ArraySlot& slot)
{
    MonoArray* array = slot.GetArray();
    const int count = slot.GetCount();
    transfer.WriteCount(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        // A null element becomes ID 0 and is still written, so the others keep their positions
        // when read back.
        int instanceID = GetScriptReferenceInstanceID(GetArrayElement(array, i));
        transfer.TransferPPtrInstanceID(instanceID);
    }
}

void ReadReferenceArray(ReadTransfer& transfer, const ArraySlot& slot)
{
    SInt32 count = 0;
    // Each reference is reckoned at 8 stream bytes at least, so 80 remaining bytes allow a count
    // of 10 at most.
    if (!SkipResourceImageArray(transfer))
        transfer.ReadCount(count, 8);
    MonoArray* array = mono_array_new(mono_domain_get(), slot.elementClass, static_cast<uintptr_t>(count));
    if (!array)
        return;
    for (int i = 0; i < count; ++i)
    {
        int instanceID = 0;
        transfer.TransferPPtrInstanceID(instanceID);
        // The flags tell the lookup whether it runs on the loading thread. An ID that resolves to
        // nothing, or to an object of the wrong class, leaves null in its place, and the array
        // keeps its length.
        mono_array_setref(array, i, ScriptReferenceToObject(instanceID, transfer.GetFlags(), slot.elementClass));
    }
    slot.Store(array, count);
}

// Runs in two phases: collect every ID and pass it to the transfer, then, only when writing back,
// turn the resulting IDs into objects and store them.
void RemapReferenceArray(PPtrRemapTransfer& transfer, const ArraySlot& slot)
{
    MonoArray* array = slot.GetArray();
    const int count = slot.GetCount();
    // The IDs go through the functor first; the objects change only after.
    std::vector<int> instanceIDs(static_cast<size_t>(count));
    transfer.PushFieldFlags(kScriptFieldMetaFlags);
    for (int i = 0; i < count; ++i)
    {
        instanceIDs[i] = GetScriptReferenceInstanceID(GetArrayElement(array, i));
        // Takes the ID by reference, so the vector holds the answer afterwards, which may differ
        // from the ID put in.
        transfer.TransferPPtrInstanceID(instanceIDs[i]);
    }
    // Popped before the early returns below, so that push and pop stay paired on every path.
    transfer.PopFieldFlags();
    // Decided by the transfer, not by any element, so an empty or null array
    // is stored as well; without a functor nothing answers and nothing is stored.
    if (!transfer.IsWriteBack() || !transfer.GetGenerateIDFunctor())
        return;
    // An existing array is updated in place; a new one is made only for a null field.
    if (!array)
        array = mono_array_new(mono_domain_get(), slot.elementClass, static_cast<uintptr_t>(count));
    if (!array)
        return;
    for (int i = 0; i < count; ++i)
        mono_array_setref(array, i, ScriptReferenceToObject(instanceIDs[i], transfer.GetFlags(), slot.elementClass));
    slot.Store(array, count);
}

// Nested objects -------------------------------------------------------------------------------

// The element, created, constructed and stored when null.
MonoTransferInfo GetNestedArrayElement(MonoArray* array, int index, MonoClass* elementClass,
                                       const MonoTransferInfo& level)
{
    MonoObject* element = GetArrayElement(array, index);
    if (!element)
    {
        element = CreateScriptFieldObject(elementClass, true);
        mono_array_setref(array, index, element);
    }
    // Uses the declared element class even when the object is of a derived class. The type tree
    // knows only the declared class, so fields added by a derived one must not be transferred.
    return {element, elementClass, HasSerializePrivateVariables(elementClass, *level.commonClasses),
            level.commonClasses, level.depth + 1};
}

template <class TransferFunction>
void TransferNestedElements(TransferFunction& transfer, MonoArray* array, int count, MonoClass* elementClass,
                            const MonoTransferInfo& level)
{
    for (int i = 0; i < count; ++i)
    {
        MonoTransferInfo element = GetNestedArrayElement(array, i, elementClass, level);
        // Null has a meaning of its own to the field walk, that of describing a type tree, so an
        // element that could not be created is not passed on.
        if (element.instance)
            TransferMonoFields(element, transfer);
    }
}

void DescribeNestedArray(TypeTreeTransfer& transfer, const char* name, MonoClass* elementClass,
                         const MonoTransferInfo& level)
{
    // The outer node is typed with the element class's name, where value and reference arrays use
    // "vector".
    transfer.BeginNode(name, mono_class_get_name(elementClass), nullptr, kScriptFieldMetaFlags);
    SInt32 size = 0;
    transfer.BeginArrayNode("Array", "Array", &size, 0);
    transfer.BeginNode("data", "Generic Mono", nullptr, 0);
    // The same for every array of the class: walked without an element.
    MonoTransferInfo element = {nullptr, elementClass, HasSerializePrivateVariables(elementClass, *level.commonClasses),
                                level.commonClasses, level.depth + 1};
    // The element level is one deeper, just as for real elements, so the tree stops at the same
    // depth as the data.
    TransferMonoFields(element, transfer);
    transfer.EndNode();
    transfer.EndArrayNode();
    transfer.EndNode();
}

// Elements that serialize nothing leave the data no way to bound their count;
// more than this many of them is taken for a damaged count.
constexpr SInt32 kMaxStreamlessNestedElements = 1 << 20;

// As ReadTransfer::ReadCount, with the element's real minimum size, which may be 0.
bool ReadNestedCount(ReadTransfer& transfer, MonoClass* elementClass, const MonoTransferInfo& level, SInt32& count)
{
    CacheReadCursor& cache = transfer.GetCache();
    count = 0;
    cache.Read(&count, sizeof(count));
    // Leaves early so that the minimum size, which takes a look at the element class, is not
    // worked out for an empty array.
    if (count == 0)
        return true;
    if (count > 0)
    {
        // Worked out from the class and level rather than fixed: a larger true minimum rejects
        // damaged counts sooner, while one set too high would refuse valid data.
        const size_t minimumSize = GetScriptClassMinimumStreamSize(elementClass, level);
        // The limit itself is accepted: 1048576 elements pass, 1048577 are reported as corruption.
        if (minimumSize == 0 && count <= kMaxStreamlessNestedElements)
            return true;
        // CheckRange reports the corruption itself.
        if (minimumSize > 0 && static_cast<size_t>(count) <= SIZE_MAX / minimumSize)
        {
            // The position is already past the count, so this covers the elements alone. With a
            // minimum of 12 bytes, a count of 100 needs 1200 bytes from here. The division above
            // keeps the product from overflowing.
            if (cache.CheckRange(cache.GetPosition(), static_cast<size_t>(count) * minimumSize))
                return true;
            count = 0;
            return false;
        }
    }
    // Reached for a negative count, for too many elements that take no data, and for a product
    // that would not fit in size_t.
    cache.ReportCorruption();
    count = 0;
    return false;
}

void ReadNestedArray(ReadTransfer& transfer, const ArraySlot& slot, const MonoTransferInfo& level)
{
    SInt32 count = 0;
    // Unlike the value and reference readers, this leaves the existing array as it is.
    if (SkipResourceImageArray(transfer))
        return;
    // The result can be ignored: a refused count has become 0, and the field then gets an empty
    // array.
    ReadNestedCount(transfer, slot.elementClass, level, count);
    MonoArray* array = slot.GetArray();
    // With a matching length the present array and its objects are kept and their fields read
    // over, so references to them held elsewhere stay valid. For a list the length is that of its
    // items array: 3 entries in 4 slots do not match a count of 3, and a new array is made.
    if (!array || GetMonoArrayLength(array) != count)
    {
        array = mono_array_new(mono_domain_get(), slot.elementClass, static_cast<uintptr_t>(count));
        if (!array)
            return;
        slot.Store(array, count);
    }
    else if (slot.countField)
    {
        // The reused items array is exactly as long as the count read, but the list may have been
        // using fewer of its slots, so its own count is brought up to date.
        slot.Store(array, count);
    }
    // Entries of a new array are null and get created on the way, each just before its fields are
    // read.
    TransferNestedElements(transfer, array, count, slot.elementClass, level);
}

template <class TransferFunction>
void TransferNestedArray(TransferFunction& transfer, const char* name, const ArraySlot& slot,
                         const MonoTransferInfo& level)
{
    if constexpr (kIsScriptFieldTypeTree<TransferFunction>)
    {
        DescribeNestedArray(transfer, name, slot.elementClass, level);
    }
    else if constexpr (kIsScriptFieldRead<TransferFunction>)
    {
        ReadNestedArray(transfer, slot, level);
    }
    else
    {
        // Write and remap work on the array the field already holds and never replace it. A remap
        // only changes references inside the elements.
        MonoArray* array = slot.GetArray();
        const int count = slot.GetCount();
        if constexpr (kIsScriptFieldWrite<TransferFunction>)
        {
            transfer.WriteCount(static_cast<size_t>(count));
            TransferNestedElements(transfer, array, count, slot.elementClass, level);
        }
        else
        {
            // The flags apply to everything transferred inside the elements and are taken off
            // again afterwards, as in RemapReferenceArray.
            transfer.PushFieldFlags(kScriptFieldMetaFlags);
            TransferNestedElements(transfer, array, count, slot.elementClass, level);
            transfer.PopFieldFlags();
        }
    }
}

template <class TransferFunction>
void TransferArrayElements(TransferFunction& transfer, const char* name, const ArraySlot& slot,
                           const ElementClassification& element, const MonoTransferInfo& level)
{
    switch (element.kind)
    {
    case ElementKind::kValue:
    case ElementKind::kString:
        // There is no branch for a remap: values and strings hold no references, so their arrays
        // are left alone.
        if constexpr (kIsScriptFieldTypeTree<TransferFunction>)
            DescribeValueArray(transfer, name, element);
        else if constexpr (kIsScriptFieldWrite<TransferFunction>)
            WriteValueArray(transfer, slot, element);
        else if constexpr (kIsScriptFieldRead<TransferFunction>)
            ReadValueArray(transfer, slot, element);
        break;
    case ElementKind::kReference:
        if constexpr (kIsScriptFieldTypeTree<TransferFunction>)
            DescribeReferenceArray(transfer, name, slot.elementClass);
        else if constexpr (kIsScriptFieldWrite<TransferFunction>)
            WriteReferenceArray(transfer, slot);
        else if constexpr (kIsScriptFieldRead<TransferFunction>)
            ReadReferenceArray(transfer, slot);
        else
            RemapReferenceArray(transfer, slot);
        break;
    case ElementKind::kNested: TransferNestedArray(transfer, name, slot, level); break;
    case ElementKind::kSkip: break;
    }
}
} // namespace

// Finds the slot, classifies the element, readies the list object, transfers, then stores the
// list. Every exit before the transfer leaves both stream and field untouched, and is taken alike
// by all four kinds.
template <class TransferFunction>
void TransferMonoArrayField(MonoObject* container, MonoClassField* field, const char* name, MonoTransferInfo& info,
                            TransferFunction& transfer, MonoType* type, int typeCode)
{
    ArraySlot slot;
    if (!ResolveArrayElementType(container, field, type, typeCode, slot))
        return;
    // Comes before the list is prepared, so that a null list of an unsupported element type stays
    // null.
    const ElementClassification element = ClassifyElement(slot.elementClass, name, info);
    if (element.kind == ElementKind::kSkip)
        return;
    // Only the list branch of ResolveArrayElementType sets the count field, which makes it the
    // mark of a list.
    const bool isList = slot.countField != nullptr;
    if (isList)
        PrepareListObject(container, field, type, slot);
    TransferArrayElements(transfer, name, slot, element, info);
    // A null list field holds a list after any transfer.
    if (isList && container && slot.list)
        mono_field_set_value(container, field, slot.list);
}

// The template is defined in this source file, so the field walk can link only against the kinds
// instantiated here. A further transfer kind needs its own line.
template void TransferMonoArrayField<WriteTransfer>(MonoObject*, MonoClassField*, const char*, MonoTransferInfo&,
                                                    WriteTransfer&, MonoType*, int);
template void TransferMonoArrayField<ReadTransfer>(MonoObject*, MonoClassField*, const char*, MonoTransferInfo&,
                                                   ReadTransfer&, MonoType*, int);
template void TransferMonoArrayField<TypeTreeTransfer>(MonoObject*, MonoClassField*, const char*, MonoTransferInfo&,
                                                       TypeTreeTransfer&, MonoType*, int);
template void TransferMonoArrayField<PPtrRemapTransfer>(MonoObject*, MonoClassField*, const char*, MonoTransferInfo&,
                                                        PPtrRemapTransfer&, MonoType*, int);
