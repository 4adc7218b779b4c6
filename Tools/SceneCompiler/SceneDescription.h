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
#include <vector>

#include "Tools/SceneCompiler/Refusals.h"
#include "Tools/SceneCompiler/SceneYaml.h"

struct ComponentDescription
{
    std::string className;
    int line = 0;
    // A mapping, or null for a component with no fields given; a value of
    // the scene's document.
    const YamlValue* fields = &YamlValue::Missing();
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
    std::vector<ComponentDescription> components;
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
