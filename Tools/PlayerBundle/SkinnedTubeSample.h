#pragma once
// Level 1's skinned tube: a tube mesh along x skinned to two bones (the
// root and the tip, one unit along), drawn by a skinned mesh renderer; the
// tip's script bends it.

#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"

class DataFolderWriter;
namespace Orvex
{
class GameObject;
}

void AddSkinnedTube(DataFolderWriter& writer, const BuiltinResourceObjects& builtins, Orvex::GameObject& tube,
                    Orvex::GameObject& root, Orvex::GameObject& tip);
