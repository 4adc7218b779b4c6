/*
 * Adds fog to a GLSL ES program by editing its two texts as plain strings. The vertex text gets a
 * fog factor computed right after its first gl_Position statement; in the fragment text the output
 * variable is renamed to a temporary, and the fogged result is written to the real output after
 * the last use. Positions are found by searching for names and semicolons, so each insertion or
 * renaming shifts what follows and the order of the edits matters.
 */
#include "Runtime/GfxDevice/opengles20/GLSLFogPatch.h"

#include <cstring>
#include <string_view>

#include "Runtime/Utilities/Word.h"

namespace
{
const char kFragmentTemporary[] = "_patchFragColor";

// Where declarations may go: after the leading "#version" and "#extension"
// lines, which GLSL wants before anything else.
size_t DeclarationPosition(const std::string& text)
{
    size_t position = 0;
    while (position < text.size())
    {
        size_t start = text.find_first_not_of(" \t\r\n", position);
        if (start == std::string::npos)
            break;
        // The view is cut at the first non-blank character, so an indented directive is recognised
        // too; rfind with position 0 tests for a prefix.
        const std::string_view line(text.data() + start, text.size() - start);
        if (line.rfind("#version", 0) != 0 && line.rfind("#extension", 0) != 0)
            break;
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return text.size();
        // For "#version 100\nvoid main" this gives 13, the start of the second line.
        position = end + 1;
    }
    return position;
}

} // namespace

void InsertGLSLPreamble(std::string& text, const char* declarations)
{
    const size_t at = DeclarationPosition(text);
    // True when the text ends in a directive without a line break; the declarations would
    // otherwise join that directive's line.
    if (at > 0 && text[at - 1] != '\n')
        text.insert(at, std::string("\n") + declarations);
    else
        text.insert(at, declarations);
}

namespace
{

const char* FogFactorStatements(int fogMode)
{
    switch (fogMode)
    {
    case 3:
        return "  float _patchFog = _orvex_FogParams.x * gl_Position.z;\n"
               "  _patchFog = _patchFog * _patchFog;\n"
               "  _orvex_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    case 2:
        return "  float _patchFog = _orvex_FogParams.y * gl_Position.z;\n"
               "  _orvex_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    case 1:
        // Linear fog: with scale -0.01 and offset 1, a depth of 50 gives 0.5 and a depth of 100 or
        // more gives 0, which is full fog.
        return "  _orvex_FogVar = clamp (_orvex_FogParams.z * gl_Position.z + _orvex_FogParams.w, 0.0, 1.0);\n";
    default:
        return "";
    }
}

bool IsBlank(char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}
} // namespace

bool SkipToNextStatement(const std::string& text, size_t& position)
{
    const size_t semicolon = text.find(';', position);
    // On failure position is left as it was. A semicolon that ends the text counts as failure,
    // since no statement or brace follows to insert before.
    if (semicolon == std::string::npos || semicolon + 1 >= text.size())
        return false;
    position = semicolon + 1;
    while (position < text.size() && (text[position] == '\r' || text[position] == '\n'))
        ++position;
    return true;
}

bool IsArrayUniformName(const char* name, size_t length, int arraySize, bool& isArray0)
{
    // The length check comes first, so the three-character comparison cannot start before the
    // name.
    isArray0 = length >= 4 && std::strncmp(name + length - 3, "[0]", 3) == 0;
    return arraySize >= 2 || isArray0;
}

bool PatchShaderFogGLES2(std::string& vertex, std::string& fragment, int fogMode)
{
    InsertGLSLPreamble(vertex, "uniform highp vec4 _orvex_FogParams;\nvarying lowp float _orvex_FogVar;\n");
    InsertGLSLPreamble(fragment, "uniform lowp vec4 _orvex_FogColor;\nvarying lowp float _orvex_FogVar;\n");

    // The factor reads gl_Position.z, so it has to stand after the statement that writes it.
    size_t position = vertex.find("gl_Position");
    if (position == std::string::npos || !SkipToNextStatement(vertex, position))
        return false;
    vertex.insert(position, FogFactorStatements(fogMode));

    std::string output = "gl_FragData[0]";
    size_t first = fragment.find(output);
    if (first == std::string::npos)
    {
        output = "gl_FragColor";
        first = fragment.find(output);
    }
    if (first == std::string::npos)
        return false;
    // The mix goes after the last write, so every write reaches the output
    // fogged; the temporary is declared before the first.
    const size_t last = fragment.rfind(output);
    size_t end = last;
    if (!SkipToNextStatement(fragment, end))
        return false;
    // Every write before the last one grows by the length difference; the
    // first write's position stays.
    size_t writesBeforeLast = 0;
    for (size_t at = fragment.find(output); at < last; at = fragment.find(output, at + output.size()))
        ++writesBeforeLast;
    const size_t temporaryLength = std::strlen(kFragmentTemporary);
    ReplaceAll(fragment, output, kFragmentTemporary);
    // end was measured before the renaming. With gl_FragColor (12 characters) and the 15-character
    // temporary, two writes move it by 6. Adding before subtracting keeps the unsigned sum from
    // wrapping.
    end = end + (writesBeforeLast + 1) * temporaryLength - (writesBeforeLast + 1) * output.size();

    // Walks back to the start of the statement holding the first write, so the declaration does
    // not land in the middle of it.
    size_t start = first;
    while (start > 0 && fragment[start - 1] != ';' && fragment[start - 1] != '{')
        --start;
    while (start < fragment.size() && IsBlank(fragment[start]))
        ++start;
    const std::string declaration = std::string("lowp vec4 ") + kFragmentTemporary + ";\n";
    fragment.insert(start, declaration);
    // The declaration was inserted ahead of end, so end moves by its length before the mix goes
    // in.
    end += declaration.size();
    fragment.insert(end, std::string("  ") + kFragmentTemporary + ".rgb = mix (_orvex_FogColor.rgb, " +
                             kFragmentTemporary + ".rgb, _orvex_FogVar); " + output + " = " + kFragmentTemporary +
                             ";\n");
    return true;
}
