#pragma once
// What the sample's levels look like: a camera, a sun and a lamp, fog, and
// shapes drawn with the built-in meshes and the diffuse shader. Level 0 has
// a checkered cube (the game object the mover script drives), a sphere and
// a plane under a pale sky in linear fog, the lamp with a halo, and the
// material of the camera's tint effect; level 1 a dusk scene without fog,
// lit by three coloured point lights.

#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"

class DataFolderWriter;
namespace Orvex
{
class GameObject;
class Material;
}
using Orvex::GameObject;

// Before the built-in resources are made: shaders parse (so materials learn
// their properties) and the fog setters push their values, as in the
// engine; this tool draws nothing, so the null device takes it all.
void PrepareSampleLook();

struct SampleFirstLevel
{
    GameObject& mover;
    GameObject& camera;
    GameObject& sun;
    GameObject& lamp;
    GameObject& sphere;
    GameObject& plane;
    // Off in the variants that compare the two devices without it.
    bool fog = true;
};
// Returns the tint material, for the resources to list.
Orvex::Material& AddFirstLevelLook(DataFolderWriter& writer, const BuiltinResourceObjects& builtins,
                                   const SampleFirstLevel& level);

struct SampleSecondLevel
{
    GameObject& camera;
    GameObject& sun;
    GameObject& sphere;
    GameObject& plane;
};
void AddSecondLevelLook(DataFolderWriter& writer, const BuiltinResourceObjects& builtins, const SampleSecondLevel& level);
// Level 1's three coloured point lights.
void AddSecondLevelLamps(GameObject& warm, GameObject& green, GameObject& cool);
