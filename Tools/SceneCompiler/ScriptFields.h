#pragma once
// Script fields set from a description on a component's managed instance,
// where the engine's field transfer then writes them: the fields the
// transfer keeps (the same rule, IsSerializedScriptField) and of the kinds
// it keeps, each value checked against the field's type:
//
//     bool            true / false
//     byte, int       whole numbers in range
//     float, double   numbers
//     string          any text
//     enum            a member's name (a list of names is or-ed together)
//     Vector2/3/4     lists of 2, 3 or 4 numbers; Quaternion: 4 numbers, or 3
//                     Euler angles in degrees
//     Rect            [x, y, width, height], or "cell:ATLAS/N" (a cell's texture rectangle)
//     Color           "#RRGGBBAA", or [r, g, b, a] in 0..1; Color32 "#RRGGBBAA"
//     LayerMask       a whole number, or a list of layer names
//     Matrix4x4       16 numbers in the record's order (m00, m10, m20, m30, m01, ...);
//                     Bounds [cx, cy, cz, ex, ey, ez] (centre and extents)
//     engine objects  "@Path/Object[:Class]", "res:path[:Class]", or null
//     records         mappings of their own fields
//     arrays, List<T> lists; "atlas:ATLAS" is the list of the atlas's
//                     animations as records {name, frameRate, repeatCount,
//                     frames: [{uvs: rect}]}, "atlas:ATLAS/NAME" one of them
//
// An unknown field is refused with the nearest name offered; so is a field
// the transfer would drop (static, read-only, private or of a kind it does
// not write): a value set there would be lost without a word.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Runtime/Mono/MonoIncludes.h"
#include "Tools/SceneCompiler/Refusals.h"
#include "Tools/SceneCompiler/SceneYaml.h"

enum class ScriptValueKind;

struct CommonScriptingClasses;
class AssetTable;

// How the description's references become managed objects: what the
// assembler knows of the scene's objects, the prefabs and the resources.
class ScriptReferenceSource
{
public:
    virtual ~ScriptReferenceSource() = default;
    // The managed object the value names, of the field's class; false (the
    // reason refused at the line) when it names none. Null is not asked for.
    virtual bool Resolve(const YamlValue& value, MonoClass* fieldClass, int line, MonoObject*& object) = 0;
};

// The kept fields of the classes met so far: a class is walked once per build.
class ScriptFieldCache
{
public:
    struct Field
    {
        MonoClassField* field;
        const char* name;
        MonoType* type;
        // Written in place (numbers, vectors, records of the engine's).
        bool valueType;
        // Whether the value it holds is read before it is written: a value
        // type's is, but for the numbers and truths written whole; a
        // reference type's only when it is filled rather than replaced (a
        // record, a List<T>).
        bool readFirst;
    };
    struct ClassFields
    {
        std::vector<Field> fields;
        // Name -> the field it sets: of a name hidden by a subclass's, the
        // last, as the transfer's later one wins.
        std::unordered_map<std::string_view, const Field*> byName;

        const Field* Find(std::string_view name) const
        {
            const auto found = byName.find(name);
            return found == byName.end() ? nullptr : found->second;
        }
    };
    const ClassFields& FieldsOf(MonoClass* klass, const CommonScriptingClasses& common);
    // GetEngineClassID's answer, asked once a class.
    int EngineClassID(MonoClass* klass);
    // What a value class is written as, asked of the runtime once a class.
    struct ValueKind
    {
        bool isEnum;
        ScriptValueKind math;
    };
    ValueKind ValueKindOf(MonoClass* valueClass, const CommonScriptingClasses& common);

private:
    std::unordered_map<MonoClass*, ClassFields> m_Fields;
    std::unordered_map<MonoClass*, int> m_EngineClassIDs;
    std::unordered_map<MonoClass*, ValueKind> m_ValueKinds;
};

struct ScriptFieldContext
{
    std::string file;
    Refusals* refusals = nullptr;
    ScriptReferenceSource* references = nullptr;
    const AssetTable* assets = nullptr;
    const CommonScriptingClasses* common = nullptr;
    ScriptFieldCache* cache = nullptr;
};

// Sets the instance's fields from the mapping (null sets nothing); the class
// is the instance's, walked up to the engine's behaviour base. The line is
// the component's, for refusals of values made in code.
void WriteScriptFields(MonoObject* instance, MonoClass* klass, const YamlValue& fields, int line,
                       const ScriptFieldContext& context);

// The managed name of a type for refusals ("int", "Vector3", "Camera[]").
std::string DescribeManagedType(MonoType* type);
