/*
 * Writes the fields a scene description gives for a script into a managed object through the Mono
 * runtime. WriteScriptFields looks up each key of a mapping among the fields ScriptFieldCache
 * lists for the class, and ValueWriter turns the YAML value into a value of the field's type,
 * coming back through WriteScriptFieldsAtDepth for records nested in records. A value that does
 * not fit is added to the context's refusals with a line and its field is not set, while the
 * remaining keys are still handled, so one run reports many mistakes. The cache is shared by all
 * levels of one call.
 */
#include "Tools/SceneCompiler/ScriptFields.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/SceneCompiler/GameAssets.h"
#include "Tools/SceneCompiler/SceneDescription.h"
#include "Tools/SceneCompiler/SceneYaml.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

namespace
{
constexpr char kCellPrefix[] = "cell:";
constexpr float kDegreesToRadians = 0.017453294f;
constexpr char kAtlasPrefix[] = "atlas:";

struct SerializedField
{
    MonoClassField* field;
    MonoClass* owner;
};

// Base classes first, as the transfer walks them.
void CollectFields(MonoClass* klass, const CommonScriptingClasses& common, std::vector<SerializedField>& fields)
{
    // The walk stops below MonoBehaviour and ScriptableObject, so their own fields never become
    // keys. Recursing before this class's fields are read is what puts base fields first; FieldsOf
    // counts on that order when two levels use the same name.
    MonoClass* parent = mono_class_get_parent(klass);
    if (parent && parent != common.monoBehaviour && parent != common.scriptableObject)
        CollectFields(parent, common, fields);
    // Asked anew at each level, so a base class's private fields go by the base's answer and not
    // by the derived class's.
    const bool serializePrivate = HasSerializePrivateVariables(klass, common);
    // The runtime keeps its place in this pointer. It must start as null for each class, and the
    // loop ends when the runtime gives back null.
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        if (IsSerializedScriptField(klass, field, serializePrivate, common))
            fields.push_back({field, klass});
    }
}

// The text as a managed string, by its length: it lies in its file's text,
// and may hold NULs.
MonoString* ManagedString(std::string_view text)
{
    // The text is a view into a longer buffer with no NUL after it, so the length has to be
    // passed. Should the runtime give no string, an empty one stands in, which leaves a null
    // reference to mean that nothing was written.
    MonoString* string = mono_string_new_len(mono_domain_get(), text.data(), static_cast<unsigned int>(text.size()));
    return string ? string : mono_string_new(mono_domain_get(), "");
}

// Any field of the name up the chain, kept or not: a dropped one is refused
// as such rather than as unknown.
MonoClassField* FindAnyField(MonoClass* klass, const std::string& name)
{
    for (MonoClass* level = klass; level; level = mono_class_get_parent(level))
    {
        if (MonoClassField* field = mono_class_get_field_from_name(level, name.c_str()))
            return field;
    }
    return nullptr;
}

// The image is compared as well as the name, so a class named List`1 in another assembly is not
// taken for the library's. Container relies on this before it reaches into the list's inner
// fields.
bool IsCoreLibraryList(MonoClass* klass)
{
    return klass && mono_class_get_image(klass) == mono_get_corlib() &&
           std::strcmp(mono_class_get_name(klass), "List`1") == 0;
}

// One field's or element's value: its type, where it lands, and the line
// for refusals (the node's own, else the nearest written one).
class ValueWriter
{
public:
    // The context is held by reference and has to outlive the writer. Depth is 0 for a script's
    // own fields and grows by one for each record entered; a list adds nothing, since its elements
    // go through the same writer.
    ValueWriter(const ScriptFieldContext& context, int depth)
        : m_Context(context)
        , m_Depth(depth)
    {
    }

    // Returns false so that a caller can refuse and fail in one statement. Each false from Write
    // has a refusal behind it, so callers drop the value without adding a second one.
    bool Refuse(int line, const std::string& reason) const
    {
        m_Context.refusals->Add(m_Context.file, line, reason);
        return false;
    }

    // Value types written in place at the address; reference types made and
    // handed back through object. Element says whether the value is an
    // array's element, which the transfer keeps of fewer kinds.
    bool Write(MonoType* type, const YamlValue& node, int line, void* address, MonoObject** object,
               MonoObject* existing, bool element)
    {
        // A null node's mark lies past it: the key's line is the one meant.
        line = LineOf(node) && !IsNullNode(node) ? LineOf(node) : line;
        // The type's code decides which out parameter is used: value types go to address and leave
        // object alone, reference types set object and ignore address. Callers pass null for the
        // one that does not apply, so a new case must keep to its side.
        const int code = mono_type_get_type(type);
        switch (code)
        {
        case MONO_TYPE_BOOLEAN:
        {
            // Read into a local first, because a managed boolean has its own type, MonoBoolean,
            // and is stored as exactly 1 or 0.
            bool value = false;
            if (!ReadTruth(node, value))
                return Expected(line, "true or false", node);
            *static_cast<MonoBoolean*>(address) = value ? 1 : 0;
            return true;
        }
        case MONO_TYPE_U1: return WholeNumber(node, line, 0, 255, 1, address);
        case MONO_TYPE_I4:
            return WholeNumber(node, line, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 4,
                               address);
        case MONO_TYPE_R4:
        {
            // Read as a double so that a number too large for a float can be refused before the
            // cast: 1e38 is taken, 1e39 is refused instead of turning into infinity.
            double value = 0.0;
            if (!ReadNumber(node, value) || std::fabs(value) > std::numeric_limits<float>::max())
                return Expected(line, "a number", node);
            *static_cast<float*>(address) = static_cast<float>(value);
            return true;
        }
        case MONO_TYPE_R8:
        {
            // A double is kept as a field but not as an element, so a double field is written and
            // a double[] is refused item by item.
            if (element)
                return NotKept(line, type);
            double value = 0.0;
            if (!ReadNumber(node, value))
                return Expected(line, "a number", node);
            *static_cast<double*>(address) = value;
            return true;
        }
        case MONO_TYPE_STRING:
            // Nothing written means a null reference, while a quoted empty text is a scalar and
            // gives an empty string. An unquoted 12 is a scalar too and arrives as the text "12".
            if (IsNullNode(node))
                *object = nullptr;
            else if (!node.IsScalar())
                return Expected(line, "a text", node);
            else
                *object = reinterpret_cast<MonoObject*>(ManagedString(node.Scalar()));
            return true;
        case MONO_TYPE_VALUETYPE: return ValueType(type, node, line, address, element);
        case MONO_TYPE_CLASS: return ClassValue(type, node, line, object, existing, element);
        case MONO_TYPE_SZARRAY:
        case MONO_TYPE_GENERICINST:
            // A list or array inside another is refused here, so containers nest only by way of a
            // record that holds one.
            if (element)
                return NotKept(line, type);
            return Container(type, code, node, line, object, existing);
        default: return NotKept(line, type);
        }
    }

private:
    bool Expected(int line, const std::string& what, const YamlValue& node) const
    {
        std::string reason = "wrong value type: expected " + what + ", not " + DescribeNode(node);
        // An unquoted #FF0000FF is a comment to YAML, so the field arrives as nothing. The hint is
        // chosen by the word "colour" in the expectation, so that word must stay in the texts
        // Colour passes.
        if (IsNullNode(node) && what.find("colour") != std::string::npos)
            reason += " (a colour is written in quotes: a bare # starts a comment)";
        return Refuse(line, reason);
    }

    bool NotKept(int line, MonoType* type) const
    {
        return Refuse(line, "a field of type " + DescribeManagedType(type) + " is not kept in scene files");
    }

    bool WholeNumber(const YamlValue& node, int line, long long lowest, long long highest, int size, void* address)
    {
        // Read at full width and checked against the range before narrowing, so 256 for a byte is
        // refused instead of wrapping to 0.
        long long value = 0;
        if (!ReadInteger(node, value))
        {
            double number = 0.0;
            if (ReadNumber(node, number))
                return Refuse(line, "wrong value type: expected a whole number, not " + DescribeNode(node));
            return Expected(line, "a whole number", node);
        }
        if (value < lowest || value > highest)
            return Refuse(line, "the number " + std::string(node.Scalar()) + " lies outside " + std::to_string(lowest) + " to " +
                                    std::to_string(highest));
        // Size is the field's width in bytes and must match the room at the address: 1 for a byte,
        // anything else is stored as 4.
        if (size == 1)
            *static_cast<uint8_t*>(address) = static_cast<uint8_t>(value);
        else
            *static_cast<int32_t*>(address) = static_cast<int32_t>(value);
        return true;
    }

    bool Floats(const YamlValue& node, int line, float* values, int count, const char* what)
    {
        if (!ReadFloats(node, values, count))
            return Expected(line, what, node);
        return true;
    }

    // Bytes tells the two colour types apart: four bytes, or four floats from 0 to 1. With
    // "#FF8000FF" the channels are 255, 128, 0, 255, stored as they are or as 1, about 0.502, 0
    // and 1.
    bool Colour(const YamlValue& node, int line, void* address, bool bytes)
    {
        unsigned rgba = 0;
        if (node.IsScalar() && ParseHexColour(std::string(node.Scalar()), rgba))
        {
            // The first pair of digits is in the highest byte, so shifting by 24, 16, 8 and 0
            // gives red, green, blue and alpha in the order the fields lie in memory.
            const uint8_t channels[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
            for (int i = 0; i < 4; ++i)
            {
                if (bytes)
                    static_cast<uint8_t*>(address)[i] = channels[i];
                else
                    static_cast<float*>(address)[i] = channels[i] / 255.0f;
            }
            return true;
        }
        // The list form is for float colours; a byte colour written as a list falls through to the
        // refusal, whose text leaves the list form out.
        if (!bytes && ReadFloats(node, static_cast<float*>(address), 4))
            return true;
        return Expected(line, bytes ? "a colour \"#RRGGBBAA\"" : "a colour \"#RRGGBBAA\" or [r, g, b, a]", node);
    }

    bool CellRect(const YamlValue& node, int line, float* rect)
    {
        // The split is at the last slash because an atlas path may hold slashes itself:
        // "cell:Art/Tiles/12" gives the atlas "Art/Tiles" and the cell "12". Without a slash there
        // is no atlas to look up and the text is refused below.
        const std::string text(node.Scalar().substr(std::strlen(kCellPrefix)));
        const size_t slash = text.rfind('/');
        const AssetEntry* entry = slash == std::string::npos ? nullptr : m_Context.assets->Find(text.substr(0, slash));
        // An atlas already marked as refused gets no second refusal here. The rectangle is left
        // untouched though the result is true, which is why FieldsOf has Rect fields read before
        // they are written; in a new array the element stays zero.
        if (entry && entry->refused)
            return true;
        if (!entry || !entry->atlas)
            return Refuse(line, "\"" + std::string(node.Scalar()) + "\" names no cell: write cell:ATLAS/N of a listed atlas");
        long long cell = -1;
        const std::string index = text.substr(slash + 1);
        char* end = nullptr;
        cell = std::strtoll(index.c_str(), &end, 10);
        // The whole index must be digits that strtoll consumes: empty text and "12x" are refused.
        // A number too long for the type comes back as its limit and then fails the range check.
        // With 16 cells, 0 to 15 pass.
        if (index.empty() || *end != '\0' || cell < 0 || cell >= static_cast<long long>(entry->atlas->colours.size()))
            return Refuse(line, "the atlas \"" + entry->path + "\" has no cell \"" + index + "\" (0 to " +
                                    std::to_string(entry->atlas->colours.size() - 1) + ")");
        entry->atlas->CellRect(static_cast<int>(cell), rect);
        return true;
    }

    bool LayerMask(const YamlValue& node, int line, void* address)
    {
        // Anything but a list is read as the mask itself, over the full signed range, so -1 sets
        // all 32 bits.
        if (!node.IsSequence())
            return WholeNumber(node, line, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                               4, address);
        // Each name sets the bit of its layer: names of layers 8 and 10 give 256 | 1024 = 1280. An
        // empty list gives 0, and an item that is not a scalar is refused as an unknown layer.
        uint32_t mask = 0;
        for (const YamlValue& name : node.Items())
        {
            const int layer = name.IsScalar() ? StringToLayer(std::string(name.Scalar())) : -1;
            if (layer < 0)
                return Refuse(LineOf(name) ? LineOf(name) : line, "unknown layer " + DescribeNode(name));
            mask |= 1u << layer;
        }
        std::memcpy(address, &mask, sizeof(mask));
        return true;
    }

    bool Enum(MonoClass* enumClass, const YamlValue& node, int line, void* address)
    {
        // Only enums over int and byte pass. The stores at the end write 4 bytes or 1, so another
        // base type would need its own width there.
        const int baseCode = mono_type_get_type(mono_class_enum_basetype(enumClass));
        if (baseCode != MONO_TYPE_I4 && baseCode != MONO_TYPE_U1)
            return Refuse(line, "the enum " + std::string(mono_class_get_name(enumClass)) +
                                    " is not kept in scene files (only int and byte enums are)");
        std::vector<std::string> names;
        std::vector<int64_t> values;
        MonoVTable* vtable = mono_class_vtable(mono_domain_get(), enumClass);
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(enumClass, &iterator))
        {
            // An enum's members are its static fields; the instance field that holds the number is
            // skipped. Without a vtable the statics cannot be read, no names are gathered, and
            // whatever is written is refused as unknown.
            if (!(mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) || !vtable)
                continue;
            // The runtime writes just the base type's bytes, so the rest must start as zero.
            // Narrowing first restores the sign: an int member of -1 arrives as 4294967295 and is
            // kept as -1.
            int64_t value = 0;
            mono_field_static_get_value(vtable, field, &value);
            names.push_back(mono_field_get_name(field));
            values.push_back(baseCode == MONO_TYPE_U1 ? int64_t(uint8_t(value)) : int64_t(int32_t(value)));
        }
        int64_t result = 0;
        const bool list = node.IsSequence();
        if (!list && !node.IsScalar())
            return Expected(line, "a member of " + std::string(mono_class_get_name(enumClass)), node);
        // A lone name is handled as a list of one, so both forms share the loop below.
        std::vector<const YamlValue*> members;
        if (list)
        {
            for (const YamlValue& member : node.Items())
                members.push_back(&member);
        }
        else
            members.push_back(&node);
        for (const YamlValue* listed : members)
        {
            const YamlValue& member = *listed;
            const int memberLine = LineOf(member) && !IsNullNode(member) ? LineOf(member) : line;
            const std::string name = member.IsScalar() ? std::string(member.Scalar()) : std::string();
            size_t index = 0;
            // Names must match exactly. A number is looked up as a name as well, so writing 2 for
            // a member of value 2 is refused.
            while (index < names.size() && names[index] != name)
                ++index;
            if (index == names.size())
                return Refuse(memberLine, "unknown enum member \"" + name + "\" of " + mono_class_get_name(enumClass) +
                                              DidYouMean(name, names));
            // Listed members are combined as flags: values 1 and 4 give 5, and repeating one
            // changes nothing. An empty list gives 0.
            result |= values[index];
        }
        if (baseCode == MONO_TYPE_U1)
            *static_cast<uint8_t*>(address) = static_cast<uint8_t>(result);
        else
            *static_cast<int32_t*>(address) = static_cast<int32_t>(result);
        return true;
    }

    bool ValueType(MonoType* type, const YamlValue& node, int line, void* address, bool element)
    {
        MonoClass* valueClass = mono_type_get_class(type);
        // An enum is settled before the maths kinds, since the cache leaves its maths kind as
        // kNone and the switch would refuse it.
        const ScriptFieldCache::ValueKind kind = m_Context.cache->ValueKindOf(valueClass, *m_Context.common);
        if (kind.isEnum)
            return Enum(valueClass, node, line, address);
        float* floats = static_cast<float*>(address);
        switch (kind.math)
        {
        case ScriptValueKind::kVector2: return Floats(node, line, floats, 2, "a list of 2 numbers");
        case ScriptValueKind::kVector3: return Floats(node, line, floats, 3, "a list of 3 numbers");
        case ScriptValueKind::kVector4: return Floats(node, line, floats, 4, "a list of 4 numbers");
        case ScriptValueKind::kRect:
            // A Rect has two forms, a cell of an atlas or four plain numbers. The prefix is tested
            // first, as a scalar would otherwise be refused as no list.
            if (node.IsScalar() && node.Scalar().starts_with(kCellPrefix))
                return CellRect(node, line, floats);
            return Floats(node, line, floats, 4, "a list [x, y, width, height]");
        case ScriptValueKind::kQuaternion:
            // The count of numbers picks the meaning: three are angles in degrees, turned to
            // radians (90 becomes about 1.5708) and then to a rotation; any other count must be
            // the four components, stored as given.
            if (node.IsSequence() && node.Size() == 3)
            {
                float euler[3];
                if (!Floats(node, line, euler, 3, "3 angles or 4 numbers"))
                    return false;
                const Quaternionf rotation =
                    EulerToQuaternion(Vector3f(euler[0], euler[1], euler[2]) * kDegreesToRadians);
                std::memcpy(address, &rotation, sizeof(rotation));
                return true;
            }
            return Floats(node, line, floats, 4, "3 angles or 4 numbers");
        case ScriptValueKind::kColor: return Colour(node, line, address, false);
        case ScriptValueKind::kColor32: return Colour(node, line, address, true);
        case ScriptValueKind::kLayerMask: return LayerMask(node, line, address);
        case ScriptValueKind::kBounds:
            if (element)
                return NotKept(line, type);
            return Floats(node, line, floats, 6, "[centre x, y, z, extent x, y, z]");
        case ScriptValueKind::kMatrix4x4: return Floats(node, line, floats, 16, "a list of 16 numbers");
        default: return NotKept(line, type);
        }
    }

    bool ClassValue(MonoType* type, const YamlValue& node, int line, MonoObject** object, MonoObject* existing,
                    bool element)
    {
        MonoClass* fieldClass = mono_type_get_class(type);
        // A class the engine knows is a reference to an object and goes to the resolver; the test
        // comes first so that such a class is never filled in as a record.
        if (fieldClass && m_Context.cache->EngineClassID(fieldClass) != -1)
        {
            if (IsNullNode(node))
            {
                *object = nullptr;
                return true;
            }
            if (!node.IsScalar())
                return Expected(line, "a reference (\"@Path/Object\" or \"res:path\")", node);
            return m_Context.references->Resolve(node, fieldClass, line, *object);
        }
        // The depth limit keeps a record type that holds itself from nesting without end. Beyond
        // it the field is refused the same way as a type that is never kept.
        if (!fieldClass || fieldClass == m_Context.common->animationCurve || !IsNestedSerializableClass(fieldClass) ||
            m_Depth >= kMaxScriptFieldDepth)
            return NotKept(line, type);
        // Nothing written is refused for a record, unlike for a text, a list or a reference, where
        // it means null.
        if (!node.IsMap())
            return Expected(line, "a mapping of " + std::string(mono_class_get_name(fieldClass)) + "'s fields", node);
        // A record the object already holds is filled in place, so fields the description leaves
        // out keep their values. A new one is made when there is none, as for every element of a
        // list.
        MonoObject* record = existing ? existing : CreateScriptFieldObject(fieldClass, true);
        if (!record)
            return Refuse(line, "a " + std::string(mono_class_get_name(fieldClass)) + " cannot be made");
        // Mistakes inside the record are refused field by field in there. The record still counts
        // as written, so its good fields are not lost to a bad one.
        WriteScriptFieldsAtDepth(record, fieldClass, node, line, m_Context, m_Depth + 1);
        *object = record;
        return true;
    }

    // The atlas's animations as records, for a list of records.
    bool ExpandAtlas(const YamlValue& node, int line, std::shared_ptr<const YamlDocument>& expanded)
    {
        // The whole path is tried first, since an atlas path may hold slashes. If
        // "atlas:Art/Hero/run" names no asset, it is split at the last slash into the atlas
        // "Art/Hero" and its one animation "run".
        std::string path(node.Scalar().substr(std::strlen(kAtlasPrefix)));
        std::string only;
        const AssetEntry* entry = m_Context.assets->Find(path);
        if (!entry && path.rfind('/') != std::string::npos)
        {
            only = path.substr(path.rfind('/') + 1);
            entry = m_Context.assets->Find(path.substr(0, path.rfind('/')));
        }
        // The records are built as YAML values so that they pass through the same checks as
        // written ones. They carry no line, so a refusal inside them falls back to the line of the
        // field.
        YamlTreeBuilder records;
        records.StartSequence();
        // A refused atlas expands to an empty list, so the field is written without a further
        // refusal.
        if (entry && entry->refused)
        {
            records.End();
            expanded = records.Finish();
            return true;
        }
        if (!entry || !entry->atlas)
            return Refuse(line, "\"" + std::string(node.Scalar()) + "\" names no atlas of the asset list");
        // Numbers as the shortest text that reads back as the same value.
        const auto number = [&records](double value) {
            // The longest shortest form of a double takes 24 characters, as in
            // -2.2250738585072014e-308, so 32 are enough. No NUL is added, hence the text is made
            // from both ends.
            char text[32];
            const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
            records.Scalar(std::string(text, end));
        };
        for (const AtlasAnimation& animation : entry->atlas->animations)
        {
            if (!only.empty() && animation.name != only)
                continue;
            records.StartMap();
            records.Scalar("name");
            records.Scalar(animation.name);
            records.Scalar("frameRate");
            number(animation.framesPerSecond);
            records.Scalar("repeatCount");
            // The game's record counts repeats: -1 for an animation that loops, 0 for one that
            // plays once.
            number(animation.loop ? -1 : 0);
            records.Scalar("frames");
            records.StartSequence();
            for (int cell : animation.frames)
            {
                // Each frame becomes a mapping with the single key uvs, whose value is the four
                // numbers of the cell's rectangle.
                float rect[4];
                entry->atlas->CellRect(cell, rect);
                records.StartMap();
                records.Scalar("uvs");
                records.StartSequence();
                for (float value : rect)
                    number(value);
                records.End();
                records.End();
            }
            records.End();
            records.End();
        }
        // The outermost End returns the list itself, so its size is the number of animations that
        // passed the filter. It must be taken before Finish hands the document over.
        const size_t count = records.End().Size();
        expanded = records.Finish();
        // An atlas without animations is accepted when no name was asked for; a name that matches
        // none is refused.
        if (!only.empty() && count == 0)
            return Refuse(line, "the atlas \"" + entry->path + "\" has no animation \"" + only + "\"");
        return true;
    }

    bool Container(MonoType* type, int code, const YamlValue& written, int line, MonoObject** object,
                   MonoObject* existing)
    {
        MonoClass* containerClass = mono_class_from_mono_type(type);
        MonoClassField* itemsField = nullptr;
        MonoClassField* sizeField = nullptr;
        MonoClass* elementClass = nullptr;
        if (code == MONO_TYPE_SZARRAY)
            elementClass = mono_type_get_class(type);
        else if (IsCoreLibraryList(containerClass))
        {
            // The list is filled through its inner fields, not its methods. The type of _items is
            // an array, and its element class is the list's.
            itemsField = mono_class_get_field_from_name(containerClass, "_items");
            sizeField = mono_class_get_field_from_name(containerClass, "_size");
            if (itemsField)
                elementClass = mono_type_get_class(mono_field_get_type(itemsField));
        }
        // A generic type other than the library's List has no size field here and is refused, as
        // is a container whose element class cannot be told.
        if (!elementClass || (code == MONO_TYPE_GENERICINST && !sizeField))
            return NotKept(line, type);
        if (IsNullNode(written))
        {
            *object = nullptr;
            return true;
        }
        std::shared_ptr<const YamlDocument> expanded;
        if (written.IsScalar() && written.Scalar().starts_with(kAtlasPrefix) && !ExpandAtlas(written, line, expanded))
            return false;
        // The node may lie in the expanded document, which the shared pointer above keeps alive to
        // the end of the method.
        const YamlValue& node = expanded ? expanded->Root() : written;
        if (!node.IsSequence())
            return Expected(line, "a list", node);
        MonoType* elementType = mono_class_get_type(elementClass);
        const int count = static_cast<int>(node.Size());
        MonoArray* array = mono_array_new(mono_domain_get(), elementClass, static_cast<uintptr_t>(count));
        const bool valueElements = mono_class_is_valuetype(elementClass);
        // Value elements are written straight into the array, so their addresses are counted in
        // the runtime's element size. Reference elements have no address and are stored after
        // Write has made them.
        const int elementSize = mono_array_element_size(mono_array_class_get(elementClass, 1));
        bool allWritten = true;
        for (int i = 0; i < count; ++i)
        {
            MonoObject* item = nullptr;
            void* address = valueElements ? mono_array_addr_with_size(array, elementSize, static_cast<uintptr_t>(i))
                                          : nullptr;
            if (!Write(elementType, node[i], line, address, &item, nullptr, true))
            {
                // The loop goes on after a bad item so that each one is refused in the same run;
                // the array is then dropped and the field keeps its old value.
                allWritten = false;
                continue;
            }
            if (!valueElements)
                mono_array_setref(array, i, item);
        }
        if (!allWritten)
            return false;
        if (code == MONO_TYPE_SZARRAY)
        {
            *object = reinterpret_cast<MonoObject*>(array);
            return true;
        }
        // An existing list object is kept and given the new array, so its old items are replaced
        // and not added to.
        MonoObject* list = existing ? existing : CreateScriptFieldObject(containerClass, true);
        if (!list)
            return Refuse(line, "a list cannot be made");
        // Both fields change together: the array is exactly as long as the size set after it. A
        // reference is passed as the object itself, a number by its address, as
        // mono_field_set_value expects.
        mono_field_set_value(list, itemsField, array);
        int size = count;
        mono_field_set_value(list, sizeField, &size);
        *object = list;
        return true;
    }

public:
    // Static and public so that WriteScriptFields can start it at depth 0 and ClassValue can come
    // back to it one level deeper, each level with a writer of its own.
    static void WriteScriptFieldsAtDepth(MonoObject* instance, MonoClass* klass, const YamlValue& fields, int line,
                                         const ScriptFieldContext& context, int depth);

private:
    const ScriptFieldContext& m_Context;
    int m_Depth;
};

void ValueWriter::WriteScriptFieldsAtDepth(MonoObject* instance, MonoClass* klass, const YamlValue& fields, int line,
                                           const ScriptFieldContext& context, int depth)
{
    // Nothing written for the fields leaves the object as it was made.
    if (IsNullNode(fields))
        return;
    // This reference is held while nested records ask the cache for other classes, so the cache's
    // container must not move its entries when it grows.
    const ScriptFieldCache::ClassFields& kept = context.cache->FieldsOf(klass, *context.common);
    ValueWriter writer(context, depth);
    for (const YamlValue::Entry entry : fields.Entries())
    {
        // A key that is a list or a mapping reads as empty text, matches no field and is refused
        // as unknown.
        const std::string_view name = entry.key.Scalar();
        const int keyLine = LineOf(entry.key) ? LineOf(entry.key) : line;
        const ScriptFieldCache::Field* found = kept.Find(name);
        if (!found)
        {
            const std::string spelt(name);
            std::vector<std::string> names;
            for (const ScriptFieldCache::Field& field : kept.fields)
                names.push_back(field.name);
            // The modifiers are tested in order, so a field both static and read-only would be
            // called static.
            if (MonoClassField* dropped = FindAnyField(klass, spelt))
                writer.Refuse(keyLine, "the field \"" + spelt + "\" of " + mono_class_get_name(klass) +
                                           " is not kept in scene files (" +
                                           (mono_field_get_flags(dropped) & MONO_FIELD_ATTR_STATIC ? "static" :
                                            mono_field_get_flags(dropped) & MONO_FIELD_ATTR_INIT_ONLY ? "read-only" :
                                            "private, without SerializeField") +
                                           ")");
            else
                writer.Refuse(keyLine, "unknown field \"" + spelt + "\" of " + mono_class_get_name(klass) +
                                           DidYouMean(spelt, names));
            continue;
        }
        MonoType* type = found->type;
        if (found->valueType)
        {
            // 64 bytes hold the largest value ValueType writes, a matrix of 16 floats at 4 bytes
            // each. The runtime copies a field's full size in both directions, so a larger kind
            // would need a larger buffer.
            alignas(16) unsigned char buffer[64] = {};
            // Read beforehand where Write may succeed without filling the buffer; otherwise
            // setting it back would clear the field to zeros.
            if (found->readFirst)
                mono_field_get_value(instance, found->field, buffer);
            if (writer.Write(type, entry.value, keyLine, buffer, nullptr, nullptr, false))
                mono_field_set_value(instance, found->field, buffer);
            continue;
        }
        MonoObject* existing = nullptr;
        // For a reference the runtime stores the object's pointer at the address given. A list or
        // record found here is then reused by Write.
        if (found->readFirst)
            mono_field_get_value(instance, found->field, &existing);
        MonoObject* value = nullptr;
        if (writer.Write(type, entry.value, keyLine, nullptr, &value, existing, false))
            mono_field_set_value(instance, found->field, value);
    }
}
} // namespace

namespace
{
// Whether a value of the class is written whole or not at all, so that its
// field needs no read before it is set: an enum, and an engine math or
// colour type but a Rect (a refused atlas's cell leaves it as it was).
bool WrittenWhole(MonoClass* valueClass, const CommonScriptingClasses& common)
{
    // Enum either stores the full number or refuses, so the old value is never needed.
    if (mono_class_is_enum(valueClass))
        return true;
    const ScriptValueKind kind = ClassifyScriptMathClass(valueClass, common);
    return kind != ScriptValueKind::kNone && kind != ScriptValueKind::kRect;
}
} // namespace

// Gathers a class's fields once, with what writing them needs. Where a base and a derived class
// share a field name, the derived one is reached by it: base fields come first and the later entry
// replaces the earlier in the name table.
const ScriptFieldCache::ClassFields& ScriptFieldCache::FieldsOf(MonoClass* klass, const CommonScriptingClasses& common)
{
    auto [entry, added] = m_Fields.try_emplace(klass);
    if (added)
    {
        std::vector<SerializedField> kept;
        CollectFields(klass, common, kept);
        ClassFields& fields = entry->second;
        for (const SerializedField& field : kept)
        {
            MonoType* type = mono_field_get_type(field.field);
            MonoClass* typeClass = mono_class_from_mono_type(type);
            const bool valueType = typeClass && mono_class_is_valuetype(typeClass);
            const int code = mono_type_get_type(type);
            bool readFirst = false;
            // Plain numbers and booleans are named by code first; the rest ask WrittenWhole. A
            // Rect is read first, a Vector3 is not.
            if (valueType)
                readFirst = code != MONO_TYPE_BOOLEAN && code != MONO_TYPE_U1 && code != MONO_TYPE_I4 &&
                            code != MONO_TYPE_R4 && code != MONO_TYPE_R8 && !WrittenWhole(typeClass, common);
            else if (code == MONO_TYPE_GENERICINST)
                readFirst = true;
            else if (code == MONO_TYPE_CLASS)
            {
                // What ClassValue fills in place: a record, of no engine object's class.
                MonoClass* fieldClass = mono_type_get_class(type);
                // References to engine objects are replaced outright, so their old value is not
                // fetched. This must agree with the test in ClassValue, or a record would be made
                // anew and lose the values the description leaves out.
                readFirst = fieldClass && EngineClassID(fieldClass) == -1;
            }
            fields.fields.push_back({field.field, mono_field_get_name(field.field), type, valueType, readFirst});
        }
        // Keyed by the names the runtime keeps, once the list stops growing.
        for (const Field& field : fields.fields)
            fields.byName[field.name] = &field;
    }
    return entry->second;
}

ScriptFieldCache::ValueKind ScriptFieldCache::ValueKindOf(MonoClass* valueClass, const CommonScriptingClasses& common)
{
    // The entry goes in with the answer for neither an enum nor a maths type and is corrected
    // below, so a class that is neither is also remembered and classified once.
    auto [entry, added] = m_ValueKinds.try_emplace(valueClass, ValueKind{false, ScriptValueKind::kNone});
    if (added)
    {
        entry->second.isEnum = mono_class_is_enum(valueClass);
        if (!entry->second.isEnum)
            entry->second.math = ClassifyScriptMathClass(valueClass, common);
    }
    return entry->second;
}

int ScriptFieldCache::EngineClassID(MonoClass* klass)
{
    // -1 stands for a class the engine does not know. It is stored like any other answer, so such
    // a class is not looked up again.
    auto [entry, added] = m_EngineClassIDs.try_emplace(klass, -1);
    if (added)
        entry->second = GetEngineClassID(klass);
    return entry->second;
}

void WriteScriptFields(MonoObject* instance, MonoClass* klass, const YamlValue& fields, int line,
                       const ScriptFieldContext& context)
{
    // Every writer uses the cache without testing it, so a caller that brings none gets one for
    // this call. The context is const, so a copy carries the pointer; cache and copy both last
    // until the writing is done.
    ScriptFieldCache scratch;
    if (context.cache)
        return ValueWriter::WriteScriptFieldsAtDepth(instance, klass, fields, line, context, 0);
    ScriptFieldContext cached = context;
    cached.cache = &scratch;
    ValueWriter::WriteScriptFieldsAtDepth(instance, klass, fields, line, cached, 0);
}

std::string DescribeManagedType(MonoType* type)
{
    // The runtime allocates the name for the caller, so it is copied into a string and then
    // released with mono_free.
    char* name = mono_type_get_name(type);
    std::string text = name ? name : "?";
    mono_free(name);
    // "OrvexEngine.Vector3" reads as "Vector3", "System.Int32" as "int".
    static const std::pair<const char*, const char*> kAliases[] = {
        {"System.Int32", "int"},     {"System.Single", "float"}, {"System.Double", "double"},
        {"System.Boolean", "bool"},  {"System.Byte", "byte"},    {"System.String", "string"},
        {"System.Int64", "long"},    {"System.Int16", "short"},  {"System.UInt32", "uint"},
        {"System.Char", "char"},     {"System.Collections.Generic.", ""}, {"OrvexEngine.", ""},
    };
    for (const auto& [from, to] : kAliases)
    {
        // The search resumes after the text just put in, so a replacement is never scanned again
        // by its own rule. "System.Collections.Generic.List<System.Int32>" becomes "List<int>".
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + std::strlen(to)))
            text.replace(at, std::strlen(from), to);
    }
    return text;
}
