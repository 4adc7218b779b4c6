#pragma once
// Descriptions made into engine objects, in two passes: first every game
// object, its Transform and its components of every scene and prefab
// (script components bound to their scripts, their managed instances
// constructed); then every component's values, when every object a
// reference may name exists. The objects are made as a data file holds
// them: inactive while they are built, nothing of them awake; the caller
// writes them into a bundle or wakes them in the running engine.
//
// A reference names an object by its path from the scene's roots, or from
// the prefab's root in a prefab ("@Menu/Panel/Launcher A"), optionally with
// the class of the component meant (":UISceneLoadButton"); without one, the
// field's own class picks the object's first component of that class. A
// path two objects answer to is refused, and so is a prefab's reference to
// a scene's object (the prefab outlives the scene).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Runtime/Mono/MonoIncludes.h"
#include "Tools/SceneCompiler/Refusals.h"
#include "Tools/SceneCompiler/SceneDescription.h"

class AssetTable;
struct NativeComponentClass;
struct NativeProperty;
struct NativeValue;
class ScriptFieldCache;
struct ClassAnswers;
class MonoScript;
class Object;
struct CommonScriptingClasses;
namespace Orvex
{
class Component;
class GameObject;
}

// The script component classes of the assemblies a game names, by name.
class ClassCatalog
{
public:
    struct ScriptClass
    {
        std::string name;
        std::string nameSpace;
        std::string assembly;
        MonoClass* klass = nullptr;
    };

    // Every class of the image that derives from the behaviour base and is
    // not abstract, in the image's own order.
    void AddAssembly(MonoImage* image, const std::string& assembly, MonoClass* behaviourBase);
    // By "Name" (when no two assemblies or namespaces have it) or
    // "Namespace.Name"; null, with why in the text, otherwise.
    const ScriptClass* Find(const std::string& name, std::string& problem) const;
    const std::vector<ScriptClass>& Classes() const { return m_Classes; }
    // Every name a component may be written with, the engine's own first.
    std::vector<std::string> ComponentNames() const;

private:
    std::vector<ScriptClass> m_Classes;
    // "Name" and "Namespace.Name" -> the classes of that name.
    std::unordered_map<std::string, std::vector<size_t>> m_ByName;
};

struct BuiltObject
{
    const ObjectDescription* description = nullptr;
    Orvex::GameObject* gameObject = nullptr;
    // Where its components start in its scene's list of them.
    size_t firstComponent = 0;
    std::vector<BuiltObject> children;
};

// The objects of one scene or prefab.
struct BuiltScene
{
    std::string file;
    std::string name;
    bool prefab = false;
    std::vector<BuiltObject> roots;
    // Every object made, game objects each followed by their components, in
    // the description's order: the order a level file holds them.
    std::vector<Object*> made;
    // Every object's components, one per described component, null for a
    // refused one: one list for the scene rather than one an object.
    std::vector<Orvex::Component*> components;

    // The objects answering to a path: the first of them, and how many.
    struct PathAnswer
    {
        const BuiltObject* first = nullptr;
        size_t count = 0;
    };

    // The game object at the path; null when none or several answer.
    Orvex::GameObject* Find(std::string_view path) const;
    PathAnswer FindAll(std::string_view path) const;

private:
    struct IndexedPath
    {
        size_t at = 0;
        size_t length = 0;
        size_t hash = 0;
        PathAnswer answer;
    };
    void IndexPaths(const std::vector<BuiltObject>& level, std::string& path) const;
    IndexedPath* Slot(std::string_view path, size_t hash) const;

    // Full path -> objects, made on the first lookup (after the first pass:
    // nothing is added to a scene once its values are being set): every
    // path in one text, found through a table open at the hash, where a
    // node and a string a path cost more than the lookups.
    mutable std::string m_PathText;
    mutable std::vector<IndexedPath> m_Paths;
    // Each an index in m_Paths plus one; 0 for none. A power of two long.
    mutable std::vector<uint32_t> m_PathSlots;
    mutable bool m_Indexed = false;
};

struct AssemblerSetup
{
    const ClassCatalog* classes = nullptr;
    const CommonScriptingClasses* common = nullptr;
    AssetTable* assets = nullptr;
    Refusals* refusals = nullptr;
    // The script asset a component of the class refers to.
    std::function<MonoScript*(const ClassCatalog::ScriptClass&)> scriptOf;
    // The tag names a description may use (built-in and the game's).
    std::vector<std::string> tagNames;
    // Told the file and line of each component before it is made and filled,
    // so that what the engine reports meanwhile can name them.
    std::function<void(const std::string& file, int line)> placing;
};

class SceneAssembler
{
public:
    explicit SceneAssembler(AssemblerSetup setup);
    ~SceneAssembler();

    // The first pass of a scene or a prefab (one root); the scene stays
    // owned by the assembler.
    BuiltScene& Make(const SceneDescription& description, bool prefab);
    // The second pass, for everything made so far.
    void Fill();
    // Game objects active as described (prefabs stay inactive: copies of a
    // prefab are made active whatever it holds).
    void SetActiveFlags();

    const std::vector<std::unique_ptr<BuiltScene>>& Scenes() const { return m_Scenes; }

private:
    class References;
    void MakeObject(BuiltScene& scene, const ObjectDescription& description, Orvex::GameObject* parent,
                    BuiltObject& built);
    Orvex::Component* MakeComponent(BuiltScene& scene, Orvex::GameObject& gameObject,
                                    const ComponentDescription& component);
    void FillObject(BuiltScene& scene, BuiltObject& built);
    void FillNative(BuiltScene& scene, Orvex::Component& component, const ComponentDescription& description);
    // The property's value of the node; false, refused at the line, when it is none.
    bool ReadNativeValue(BuiltScene& scene, const NativeComponentClass& native, const NativeProperty& property,
                         const YamlValue& node, int line, References& references, NativeValue& value);

    AssemblerSetup m_Setup;
    std::unique_ptr<ScriptFieldCache> m_FieldCache;
    std::unique_ptr<ClassAnswers> m_Answers;
    std::vector<std::unique_ptr<BuiltScene>> m_Scenes;
    size_t m_Filled = 0;
};
