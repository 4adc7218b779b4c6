#pragma once
// Writes the built-in resources file, "orvex default resources" in a data
// folder, from objects made in code: the shaders of BuiltinShaders.h, the
// default material, the primitive meshes, a soft disc texture, the built-in
// font, the particles' texture and material and the GUI skin, each at the
// local identifier the built-in resource table gives it. The engine
// knows the file as "library/orvex default resources".

#include <string>
#include <vector>

class DataFolderWriter;
class Shader;

constexpr const char* kBuiltinResourcesFileName = "orvex default resources";

// Adds the objects to the writer (which writes them with the rest) and
// returns the shaders, for the shader name map of the bundle. The objects
// live as long as the caller keeps them; DestroyBuiltinResources frees them.
struct BuiltinResourceObjects
{
    std::vector<Shader*> shaders;
    std::vector<class Object*> objects;
};
BuiltinResourceObjects AddBuiltinResources(DataFolderWriter& writer);
void DestroyBuiltinResources(BuiltinResourceObjects& resources);
// The whole file into the folder on its own.
bool WriteBuiltinResources(const std::string& dataFolder);
