#pragma once
// The engine's own components a description may hold, and for each the
// properties it takes, named as the script API names them
// (Camera.orthographicSize, AudioSource.playOnAwake, ...), each with the
// kind of value it takes and the engine call that stores it. Only
// properties the component saves are listed: a value set on anything else
// would be gone by the time the scene loads.

#include <string>
#include <string_view>
#include <vector>

class Object;

enum class NativeValueKind
{
    kBool,
    kInt,
    kFloat,
    kVector2,
    kVector3,
    kColor,
    kRect,
    // A member's name of the property's list.
    kEnum,
    // An engine object of the property's class ID, or null.
    kReference,
    // A list of such objects (a list of nulls is refused: nothing plays them).
    kReferenceList,
    kString,
};

struct NativeValue
{
    bool truth = false;
    int whole = 0;
    float numbers[4] = {};
    Object* object = nullptr;
    std::vector<Object*> objects;
    std::string text;
};

struct NativeEnumMember
{
    const char* name;
    int value;
};

struct NativeProperty
{
    const char* name;
    NativeValueKind kind;
    void (*set)(Object& component, const NativeValue& value);
    // kEnum: its members, ended by a null name.
    const NativeEnumMember* members = nullptr;
    // kReference, kReferenceList: the class an object must derive from.
    int referenceClassID = 0;
    const char* referenceClassName = nullptr;
};

struct NativeComponentClass
{
    const char* name;
    int classID;
    std::vector<NativeProperty> properties;

    const NativeProperty* Find(std::string_view property) const;
    std::vector<std::string> PropertyNames() const;
};

// Null for a class that is no component a description may hold.
const NativeComponentClass* FindNativeComponentClass(std::string_view name);
const std::vector<NativeComponentClass>& NativeComponentClasses();
