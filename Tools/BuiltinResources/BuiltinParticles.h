#pragma once
// The particles' built-in texture "Default-Particle.psd" (a white glow whose
// alpha falls off from the centre) and material "Default-Particle.mat" (that
// texture through "Particle Alpha Blend.shader"), which new particle
// renderers start with.

#include <span>
#include <vector>

class DataFolderWriter;
class Object;
class Shader;

// Adds both to the writer's file; the shader comes from the built-in shaders
// already made. Nothing is added (the reason logged) without that shader.
void AddBuiltinParticleResources(DataFolderWriter& writer, const char* fileName, std::span<Shader* const> shaders,
                                 std::vector<Object*>& objects);
