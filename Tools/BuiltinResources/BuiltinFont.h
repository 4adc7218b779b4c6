#pragma once
// The built-in font "Arial.ttf": a dynamic font over DejaVu Sans, read at
// build time from the system's fonts-dejavu-core package (never committed),
// with its Alpha8 cache texture and the two font materials. The package's
// copyright file is copied beside the resources file, as its licence asks.

#include <vector>

class DataFolderWriter;
class Object;
class Shader;

// False (nothing added, the reason logged) when the font file is missing.
bool AddBuiltinFont(DataFolderWriter& writer, const char* fileName, Shader* fontShader,
                    std::vector<Object*>& objects);
