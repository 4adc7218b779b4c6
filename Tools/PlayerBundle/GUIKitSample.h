#pragma once
// The GUI kit's sample menu, level 3: a UI camera, and a script that makes
// the UI manager, its two screens and their sections from resources stored with level
// 0's shared assets (a bitmap font of capitals drawn in code, its material,
// and a white material the controls tint). The events file
// (GUIKitMenu.events beside the data folder, part of what `make play` plays) drags
// the menu's card onto its drop zone, then switches to the options screen,
// turns its sound toggle off and on, and switches back.

#include <functional>
#include <string>

class Object;
namespace Orvex
{
class GameObject;
}

// Stores an object as a resource under a path.
using AddResource = std::function<void(const char* path, Object& object)>;

void AddGUIKitMenuLevel(Orvex::GameObject& camera, const AddResource& addResource);
bool WriteGUIKitMenuEvents(const std::string& dataFolder);
