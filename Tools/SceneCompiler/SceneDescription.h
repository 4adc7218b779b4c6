#pragma once
// A scene or a prefab as its file describes it, before any engine object is
// made. A scene file is a mapping whose "objects" lists its root objects; a
// prefab file is one object. An object is a mapping:
//
//     name: Launcher A            # required; no "/" (paths use it)
//     active: true                # default true
//     tag: MainCamera             # a built-in tag or one of the manifest's
//     layer: UI                   # a built-in layer or one of the manifest's
//     transform: {position: [0, 1, 0], rotation: [0, 0, 90], scale: [1, 1, 1]}
//     components:                 # class -> its fields, one component a class
//       Camera: {orthographic: true, orthographicSize: 240}
//       UISceneLoadButton: {sceneName: PlayA}
//     children: [...]             # objects, in order
//
// Fields stay YAML values until the class that reads them is known.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Tools/SceneCompiler/Refusals.h"
#include "Tools/SceneCompiler/SceneYaml.h"

struct ComponentDescription
{
    // Of the scene's document, good as long as that.
    std::string_view className;
    int line = 0;
    // A mapping, or null for a component with no fields given; a value of
    // the scene's document.
    const YamlValue* fields = &YamlValue::Missing();
};

// An object's components: the entries of its "components" mapping, read
// where the document keeps them rather than copied into a list an object
// (an object refused for any of them is dropped whole).
class ComponentList
{
public:
    class Iterator
    {
    public:
        Iterator(const YamlValue* map, size_t index)
            : m_Map(map)
            , m_Index(index)
        {
        }
        ComponentDescription operator*() const { return ComponentList::Describe(m_Map->EntryAt(m_Index)); }
        Iterator& operator++()
        {
            ++m_Index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_Index != other.m_Index; }

    private:
        const YamlValue* m_Map;
        size_t m_Index;
    };

    // The mapping of class names to fields; nothing for none.
    void Set(const YamlValue& map) { m_Map = &map; }
    size_t size() const { return m_Map ? m_Map->Size() : 0; }
    bool empty() const { return size() == 0; }
    ComponentDescription operator[](size_t index) const { return Describe(m_Map->EntryAt(index)); }
    Iterator begin() const { return Iterator(m_Map, 0); }
    Iterator end() const { return Iterator(m_Map, size()); }

private:
    static ComponentDescription Describe(const YamlValue::Entry entry)
    {
        return {entry.key.Scalar(), entry.key.Line(), &entry.value};
    }

    const YamlValue* m_Map = nullptr;
};

struct ObjectDescription
{
    std::string name;
    int line = 0;
    bool active = true;
    std::string tag;
    int tagLine = 0;
    std::string layer;
    int layerLine = 0;
    // Local position, rotation (Euler angles in degrees, applied z, x, y)
    // and scale.
    float position[3] = {0.0f, 0.0f, 0.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    ComponentList components;
    std::vector<ObjectDescription> children;
};

struct SceneDescription
{
    // As refusals name it ("game/scenes/FrontEnd.scene").
    std::string file;
    // The level's name: Application.LoadLevel's argument.
    std::string name;
    std::vector<ObjectDescription> roots;
    // The file's values, which the components' fields are of.
    std::shared_ptr<const YamlDocument> document;
};

// False (with the reasons refused) when the node is no scene or no object.
// The scene keeps the document.
bool ParseSceneDescription(std::shared_ptr<const YamlDocument> document, SceneDescription& scene,
                           Refusals& refusals);
// The caller keeps the value's document as long as the object.
bool ParseObjectDescription(const YamlValue& node, const std::string& file, ObjectDescription& object,
                            Refusals& refusals);

// A list of exactly count numbers.
bool ReadFloats(const YamlValue& node, float* values, int count);
