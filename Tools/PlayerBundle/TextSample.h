#pragma once
// Level 0's text and screen images: the camera's GUI layer, a title and a
// line telling where the mover is (GUI texts in the built-in font), a badge
// drawn nine-sliced from a small framed texture, and a 3D text riding above
// the mover's cube.

#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"

class DataFolderWriter;
namespace Orvex
{
class GameObject;
}
using Orvex::GameObject;

struct SampleText
{
    GameObject& camera;
    GameObject& title;
    GameObject& moverLine;
    GameObject& badge;
    // A child of the mover.
    GameObject& cubeLabel;
};
void AddFirstLevelText(DataFolderWriter& writer, const BuiltinResourceObjects& builtins, const SampleText& level);
