#pragma once
// A scene description built into the running engine, no files between:
// the objects made and their values set exactly as the scene compiler
// writes them, then woken as a loaded level's objects are (Awake now,
// Start at the next frame's start). Classes come from the assemblies the
// engine has loaded; tests make their fixture scenes in a few lines:
//
//     EngineScene scene = BuildEngineScene(R"(
//     objects:
//       - name: Menu
//         components:
//           UIManager: {inputSource: TOUCH_ONLY}
//     )");
//     ASSERT_TRUE(scene.Built()) << scene.RefusalText();
//     GameObject* menu = scene.Find("Menu");
//
// A refused description leaves nothing behind: no object of it exists.

#include <memory>
#include <string>
#include <vector>

namespace Orvex
{
class Component;
class GameObject;
}
class Object;

struct EngineSceneOptions
{
    // Asset list lines (as in assets.txt), made in memory for "res:" values;
    // text files are read from the folder.
    std::string assetList;
    std::string folder;
    // Prefab descriptions (one object each), found as "res:<root name>".
    std::vector<std::string> prefabs;
    // The name refusals give the description.
    std::string file = "scene";
};

class EngineScene
{
public:
    EngineScene();
    ~EngineScene();
    EngineScene(EngineScene&&) noexcept;
    EngineScene& operator=(EngineScene&&) noexcept;

    bool Built() const;
    // "file:line: reason", one a line; empty when built.
    std::string RefusalText() const;
    // The game object at the path from the roots; null when none or several answer.
    Orvex::GameObject* Find(const std::string& path) const;
    // The component of the class (an engine class or a script class) on it.
    Orvex::Component* FindComponent(const std::string& path, const std::string& className) const;
    std::vector<Orvex::GameObject*> Roots() const;
    // What "res:" values reach: the assets made from the list, the prefab
    // roots; of the class when given (an atlas holds a Material and a Texture2D).
    Object* FindResource(const std::string& path, const std::string& className = std::string()) const;

    struct State;

private:
    friend EngineScene BuildEngineScene(const std::string&, const EngineSceneOptions&);
    std::unique_ptr<State> m_State;
};

EngineScene BuildEngineScene(const std::string& description, const EngineSceneOptions& options = {});
