#pragma once
// Fog added to a GLSL ES program's text for OpenGL ES 2.0, which has no
// fixed-function fog: a per-vertex fog factor from the clip-space depth, and
// the fragment output mixed towards the fog colour by it. Works on the text
// alone (no GLSL parsing); the device links the patched texts as the
// program's variant for that fog mode.
//
// The patch declares "_orvex_FogParams" (highp vec4: x the density of mode 3,
// y that of mode 2, z and w the scale and offset of mode 1) and
// "_orvex_FogColor" (lowp vec4), which the device sets, and the varying
// "_orvex_FogVar" (1 = no fog).

#include <string>

// Mode 1 linear, 2 exponential, 3 exponential squared. True when both texts
// were patched; on false they may hold only the added declarations.
bool PatchShaderFogGLES2(std::string& vertex, std::string& fragment, int fogMode);

// Inserts lines at the start of a GLSL text, after its leading "#version"
// and "#extension" lines, which must come before anything else.
void InsertGLSLPreamble(std::string& text, const char* lines);

// Moves position just past the next ";" and the line breaks after it; false
// when there is no ";" or nothing follows it.
bool SkipToNextStatement(const std::string& text, size_t& position);

// isArray0: the name is at least 4 characters and ends in "[0]". True when
// GL reports 2 or more elements, else isArray0.
bool IsArrayUniformName(const char* name, size_t length, int arraySize, bool& isArray0);
