/*
 * Turns one GLSL program text into linked GL programs and feeds them their uniforms. The text is
 * split into two stages, which are compiled and linked at once as variant 0, the unfogged program.
 * A fogged variant is patched from the same two texts when GetVariant is first asked for its mode,
 * and variant 0 stands in if that fails. After a link the active uniforms are sorted into
 * parameter records kept per variant, because locations differ between linked programs. The upload
 * at the end walks those records, so it needs the chosen variant's program to be current.
 */
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "External/shaderlang/Library/fastpropertyname.h"
#include "External/shaderlang/Library/shadererrors.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderProperties.h"
#include "Runtime/GfxDevice/opengles20/GLSLFogPatch.h"
#include "Runtime/GfxDevice/opengles20/ProgramsGLES20.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr GLsizei kAttributeNameBytes = 256;
// Longer uniform arrays are reported and cut: of 120 elements, only 0 to 98 get a parameter.
constexpr int kMaxArraySize = 99;
constexpr int kTangentChannel = 5;

// The mesh channel each attribute of kGLSLAttributesGLES20 reads, and the
// vertex input it stands for.
constexpr const char* kAttributeChannels[12] = {"Vertex",    "Color",     "Normal",    "",
                                                "TexCoord",  "TexCoord1", "TexCoord2", "TexCoord3",
                                                "TexCoord4", "TexCoord5", "TexCoord6", "TexCoord7"};
// Each target is the table index plus one, so TexCoord2 at index 6 feeds target 7. The tangent
// search in BindAttributes relies on this numbering.
constexpr int kAttributeTargets[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Offsets into the searched text. The content runs from just after the name to the "#endif", while
// begin to end also takes in both directives. All stay 0 unless found is set.
struct Block
{
    bool found = false;
    size_t begin = 0, contentBegin = 0, contentEnd = 0, end = 0;
};

// "#ifdef <name>" to its matching "#endif": every "#if" met first nests.
Block FindBlock(const std::string& text, const char* name)
{
    Block block;
    const std::string opening = std::string("#ifdef ") + name;
    const size_t start = text.find(opening);
    if (start == std::string::npos)
        return block;
    size_t position = start + opening.size();
    int depth = 1;
    for (;;)
    {
        const size_t nextIf = text.find("#if", position);
        const size_t nextEndif = text.find("#endif", position);
        // No "#endif" is left to close the block, so it counts as not found.
        if (nextEndif == std::string::npos)
            return block;
        // "#ifdef" and "#ifndef" also start with "#if", so they nest too. In "#ifdef VERTEX, #if
        // A, #endif, #endif" the depth goes 1, 2, 1, 0 and the second "#endif" closes the block.
        // When no "#if" is left, npos is larger than any offset and the "#endif" is taken.
        if (nextIf < nextEndif)
        {
            ++depth;
            position = nextIf + 3;
            continue;
        }
        position = nextEndif + 6;
        if (--depth == 0)
        {
            block.found = true;
            block.begin = start;
            block.contentBegin = start + opening.size();
            block.contentEnd = nextEndif;
            // The line break after the "#endif" goes with the block.
            block.end = std::min(position + 1, text.size());
            return block;
        }
    }
}

// Counts hits that don't overlap, since the search resumes after each one. The piece must not be
// empty, or the search would never move on.
int CountOccurrences(const std::string& text, const char* piece)
{
    int count = 0;
    const size_t length = std::strlen(piece);
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + length))
        ++count;
    return count;
}

} // namespace

GLSLStagesGLES20 SplitGLSLProgramText(const std::string& text)
{
    const Block vertex = FindBlock(text, "VERTEX");
    const Block fragment = FindBlock(text, "FRAGMENT");
    // What lies outside both blocks is common to both stages.
    std::string common = text;
    const Block* blocks[2] = {&vertex, &fragment};
    // The block that starts later must be erased first, because erasing shifts everything behind
    // it. With VERTEX at 0 to 50 and FRAGMENT at 50 to 90, removing FRAGMENT first leaves the
    // offsets 0 and 50 valid.
    if (vertex.found && fragment.found && fragment.begin > vertex.begin)
        std::swap(blocks[0], blocks[1]);
    for (const Block* block : blocks)
    {
        // A block inside the other one is removed with it.
        if (block->found && block->end <= common.size())
            common.erase(block->begin, block->end - block->begin);
    }
    // The contents are cut from the original text, where the block offsets still hold, and not
    // from the shortened copy. A stage whose block was not found stays empty.
    GLSLStagesGLES20 stages;
    if (vertex.found)
        stages.vertex = common + text.substr(vertex.contentBegin, vertex.contentEnd - vertex.contentBegin);
    if (fragment.found)
        stages.fragment = common + text.substr(fragment.contentBegin, fragment.contentEnd - fragment.contentBegin);
    return stages;
}

GlslGpuProgramGLES20::GlslGpuProgramGLES20(SubProgram& owner, const std::string& text) : m_Owner(owner)
{
    owner.SetupParameterRecords(true);
    if (text.empty())
    {
        // Nothing to run, but nothing wrong either.
        m_Empty = true;
        return;
    }
    // The tests run left to right, so a device without GLSL or a text that is too long never
    // reaches GL. After a failed build, any GL objects already made stay in variant 0 until the
    // destructor, and GetVariant returns null.
    if (!GetGraphicsCaps().hasGLSL || text.size() > kMaxTextBytes || !BuildVariant0(text))
    {
        if (text.size() > kMaxTextBytes)
            ErrorString(FormatString("GLES20: program text of %zu bytes is too long", text.size()));
        m_Variants[0].failed = true;
        SetNotSupported();
    }
}

// Skips zero names, which covers variants that were never asked for or that stopped halfway
// through a build.
GlslGpuProgramGLES20::~GlslGpuProgramGLES20()
{
    GLDispatch& gl = GetGL();
    for (Variant& variant : m_Variants)
    {
        if (variant.program)
            gl.DeleteProgram(variant.program);
        if (variant.vertexShader)
            gl.DeleteShader(variant.vertexShader);
        if (variant.fragmentShader)
            gl.DeleteShader(variant.fragmentShader);
    }
}

GpuProgramParameters& GlslGpuProgramGLES20::GetParamsOfVariant(int index)
{
    return m_Owner.GetParams(index);
}

// Must run before the link, because GL applies bound attribute locations only when it links. It
// also records in the owner's channels which mesh channel feeds which vertex input. An attribute
// counts as used when its name occurs anywhere in the vertex text.
bool GlslGpuProgramGLES20::BindAttributes(GLuint program, const std::string& vertex)
{
    GLDispatch& gl = GetGL();
    const int maxAttributes = GetGraphicsCaps().maxVertexAttributes;
    ShaderLang::ChannelAssigns& channels = m_Owner.GetChannels();
    for (int i = 0; i < 12; ++i)
    {
        const GLSLAttributeGLES20& attribute = kGLSLAttributesGLES20[i];
        if (vertex.find(attribute.name) == std::string::npos)
            continue;
        // Valid locations run from 0 to the limit minus one: with 8 attributes, 7 is the last.
        if (attribute.location < 0 || attribute.location >= maxAttributes)
        {
            ErrorString("Shader uses too many vertex attributes for this platform");
            return false;
        }
        gl.BindAttribLocation(program, static_cast<GLuint>(attribute.location), attribute.name);
        const int source = ShaderLang::ShaderChannelFromName(kAttributeChannels[i]);
        if (source >= 0)
            channels.Bind(source, kAttributeTargets[i]);
    }
    // A tangent rides in the first coordinate set of units 2 to 6 nothing feeds.
    if (CountOccurrences(vertex, "TANGENT") >= 2)
    {
        for (int target = 7; target <= 11; ++target)
        {
            // A set bit means the target is already fed. With the bits of 7 and 8 set, the tangent
            // takes target 9 at location 7.
            if (channels.targetMask & (1u << target))
                continue;
            if (target - 2 < maxAttributes)
            {
                channels.Bind(kTangentChannel, target);
                gl.BindAttribLocation(program, static_cast<GLuint>(target - 2), "_glesTANGENT");
            }
            // Only the first unfed target is considered. If its location is past the device's
            // limit, the tangent stays unbound, as later targets have higher locations still.
            break;
        }
    }
    return true;
}

// Stores each shader in the variant before compiling it, so a failed one is still owned and gets
// deleted with the program object.
bool GlslGpuProgramGLES20::CompileStages(Variant& variant, const std::string& vertex, const std::string& fragment)
{
    GLDispatch& gl = GetGL();
    variant.vertexShader = gl.CreateShader(GL_VERTEX_SHADER);
    if (!variant.vertexShader || !CompileGLSLShader(variant.vertexShader, vertex))
        return false;
    // ES fragment shaders have no default precision for floats, unlike vertex shaders, so one is
    // added. It goes into a copy: the caller's text stays as it was, and a fog variant made from
    // it gets the line only once.
    std::string precise = fragment;
    InsertGLSLPreamble(precise, "precision mediump float;\n");
    variant.fragmentShader = gl.CreateShader(GL_FRAGMENT_SHADER);
    return variant.fragmentShader && CompileGLSLShader(variant.fragmentShader, precise);
}

bool GlslGpuProgramGLES20::Link(Variant& variant)
{
    GLDispatch& gl = GetGL();
    gl.AttachShader(variant.program, variant.vertexShader);
    gl.AttachShader(variant.program, variant.fragmentShader);
    gl.LinkProgram(variant.program);
    // Starts as false, so a query that writes nothing reads as a failed link.
    GLint linked = GL_FALSE;
    gl.GetProgramiv(variant.program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
        return true;
    const std::string log = GetProgramInfoLogGLES20(variant.program);
    if (!log.empty())
        PrintConsole("-------- GLSL error: %s\n\n", log.c_str());
    ErrorString(FormatString("GLES20: failed to link program:\nVertex Shader:\n%s\nFragment Shader:\n%s\n",
                             m_VertexText.c_str(), m_FragmentText.c_str()));
    return false;
}

// Sorts the active uniforms of a linked program into vectors, matrices and textures in params, and
// built-in matrices in the variant. Returns false when the samplers need more texture units than
// the device has.
bool GlslGpuProgramGLES20::CollectUniforms(Variant& variant, GpuProgramParameters& params)
{
    GLDispatch& gl = GetGL();
    // Uniform1i below writes to the current program, so this one has to be in use. It is still
    // current on return.
    gl.UseProgram(variant.program);
    GLint count = 0;
    gl.GetProgramiv(variant.program, GL_ACTIVE_UNIFORMS, &count);
    int textures = 0;
    for (GLint i = 0; i < count; ++i)
    {
        char rawName[kGLSLUniformNameBytes];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        rawName[0] = '\0';
        gl.GetActiveUniform(variant.program, static_cast<GLuint>(i), kGLSLUniformNameBytes, &length, &size, &type,
                            rawName);
        // Keeps the terminator inside the buffer whatever length the driver reports.
        length = std::clamp<GLsizei>(length, 0, kGLSLUniformNameBytes - 1);
        rawName[length] = '\0';
        // The two fog uniforms have their own locations in the variant, looked up by
        // BuildFogVariant, and "gl_" names belong to GLSL itself and have no location to set.
        if (std::strcmp(rawName, "_orvex_FogParams") == 0 || std::strcmp(rawName, "_orvex_FogColor") == 0 ||
            std::strncmp(rawName, "gl_", 3) == 0)
            continue;
        // Parameters are recorded under the mapped name if there is one, while GL is asked by the
        // raw name.
        const char* mapped = MapGLSLUniformName(rawName);
        std::string name = mapped ? mapped : rawName;

        bool isArray0 = false;
        const bool isArray = IsArrayUniformName(rawName, static_cast<size_t>(length), size, isArray0);
        int elements = 1;
        std::string baseName = name;
        if (isArray)
        {
            // Drops the "[0]". An unmapped "_Foo[0]" of size 4 becomes parameters "_Foo0" to
            // "_Foo3", with locations asked for as "_Foo[0]" to "_Foo[3]".
            if (isArray0)
                baseName = name.substr(0, name.size() - 3);
            elements = std::max(size, 1);
            if (elements > kMaxArraySize)
            {
                ErrorString("GLSL: array sizes larger than 99 not supported");
                elements = kMaxArraySize;
            }
        }
        for (int element = 0; element < elements; ++element)
        {
            GLint location = gl.GetUniformLocation(variant.program, rawName);
            std::string entryName = name;
            if (isArray)
            {
                entryName = baseName + std::to_string(element);
                if (elements > 1)
                    location = gl.GetUniformLocation(variant.program,
                                                     (baseName + "[" + std::to_string(element) + "]").c_str());
            }
            // A uniform whose type no branch takes is not recorded, so the upload never sets it.
            int builtin = -1;
            if (const int dimension = GLSLVectorDimension(type); dimension != 0)
                params.AddVector(location, dimension, entryName);
            else if (type == GL_FLOAT_MAT3 || type == GL_FLOAT_MAT4)
            {
                const uint16_t rows = type == GL_FLOAT_MAT3 ? 3 : 4;
                // Built-in matrices go to the variant's own table, indexed by their built-in
                // number, and so are not part of the upload from params.
                if (IsBuiltinMatrixParamName(entryName.c_str(), &builtin))
                    variant.matrices[builtin] = {location, rows, rows};
                else
                    params.AddMatrix(location, entryName, rows, rows);
            }
            else if (type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE)
            {
                // Units are handed out in the order samplers are met, one per array element: an
                // array of two and then a cube map get 0, 1 and 2. The value is program state, so
                // setting it once is enough. AddTexture is called in the same order, which lets
                // the upload use a texture's place in the list as its unit.
                gl.Uniform1i(location, textures++);
                params.AddTexture(location, entryName, type == GL_SAMPLER_CUBE ? kTexDimCube : kTexDim2D);
            }
        }
    }
    return textures <= GetGraphicsCaps().maxTexImageUnits;
}

bool GlslGpuProgramGLES20::BuildVariant0(const std::string& text)
{
    GLDispatch& gl = GetGL();
    Variant& variant = m_Variants[0];
    variant.program = gl.CreateProgram();
    if (!variant.program)
        return false;
    const GLSLStagesGLES20 stages = SplitGLSLProgramText(text);
    // Attribute locations may be bound before any shader is attached; the link picks them up.
    if (!BindAttributes(variant.program, stages.vertex) ||
        !CompileStages(variant, stages.vertex, stages.fragment))
        return false;
    // Stored before the link because its error message prints them. They are also the source that
    // the fog variants are patched from.
    m_VertexText = stages.vertex;
    m_FragmentText = stages.fragment;
    if (!Link(variant))
        return false;
    return CollectUniforms(variant, GetParamsOfVariant(0));
}

// Builds the program for one fog mode from copies of the stored texts, with its own parameter
// records. Needs variant 0 to be linked, since attribute locations are copied from it. On failure
// it leaves the cleanup to GetVariant.
bool GlslGpuProgramGLES20::BuildFogVariant(int fogMode)
{
    GLDispatch& gl = GetGL();
    Variant& variant = m_Variants[fogMode];
    std::string vertex = m_VertexText;
    std::string fragment = m_FragmentText;
    variant.program = gl.CreateProgram();
    if (!variant.program || !PatchShaderFogGLES2(vertex, fragment, fogMode) ||
        !CompileStages(variant, vertex, fragment))
        return false;

    // The same attribute locations as the unfogged program, so the vertex
    // inputs bound for it hold for this one.
    const GLuint base = m_Variants[0].program;
    GLint attributes = 0;
    gl.GetProgramiv(base, GL_ACTIVE_ATTRIBUTES, &attributes);
    for (GLint i = 0; i < attributes; ++i)
    {
        char name[kAttributeNameBytes];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        name[0] = '\0';
        gl.GetActiveAttrib(base, static_cast<GLuint>(i), kAttributeNameBytes, &length, &size, &type, name);
        name[std::clamp<GLsizei>(length, 0, kAttributeNameBytes - 1)] = '\0';
        const GLint location = gl.GetAttribLocation(base, name);
        // Built-in attributes report -1. There is nothing to copy for them, and the cast would
        // turn -1 into a huge index.
        if (location >= 0)
            gl.BindAttribLocation(variant.program, static_cast<GLuint>(location), name);
    }
    if (!Link(variant) || !CollectUniforms(variant, GetParamsOfVariant(fogMode)))
        return false;
    variant.fogColorLocation = gl.GetUniformLocation(variant.program, "_orvex_FogColor");
    variant.fogParamsLocation = gl.GetUniformLocation(variant.program, "_orvex_FogParams");
    return true;
}

// Returns the variant to draw with, or null when the text was empty or variant 0 did not build.
// The pointer refers into m_Variants, so it lasts as long as this object.
const GlslGpuProgramGLES20::Variant* GlslGpuProgramGLES20::GetVariant(int fogMode)
{
    if (m_Empty || m_Variants[0].failed || !m_Variants[0].program)
        return nullptr;
    // Mode 0 and modes outside the table draw unfogged.
    if (fogMode <= 0 || fogMode >= kVariantCount)
        return &m_Variants[0];
    Variant& variant = m_Variants[fogMode];
    // A mode is tried once. The failed flag stops later draws from building it and reporting the
    // error again.
    if (!variant.failed && !variant.program && !BuildFogVariant(fogMode))
    {
        GLDispatch& gl = GetGL();
        if (variant.program)
            gl.DeleteProgram(variant.program);
        // Zeroed so that the destructor doesn't delete the program a second time. The variant's
        // shaders are left for the destructor.
        variant.program = 0;
        variant.failed = true;
        ErrorString(FormatString("GLES20: fog mode %d could not be added to the program; it draws unfogged",
                                 fogMode));
    }
    return variant.failed ? &m_Variants[0] : &variant;
}

// Picks by the prefix of the source. A program that fails to build is still returned as an object;
// the failure shows when its GetVariant gives null.
GpuProgram* CreateGpuProgramGLES20(SubProgram* subProgram, const std::string& source, ShaderErrors& errors)
{
    if (source.empty())
    {
        errors.AddShaderError("Empty program string", -1, false);
        return nullptr;
    }
    if (source == "!!error")
    {
        PrintConsole("Shader had programs with errors, disabling subshader\n");
        return nullptr;
    }
    // Cuts the six characters of the prefix. A source of just "!!GLES" leaves an empty text, which
    // makes a valid program object with nothing to run.
    if (source.rfind("!!GLES", 0) == 0)
        return subProgram ? new GlslGpuProgramGLES20(*subProgram, source.substr(6)) : nullptr;
    // A source this check turns down gives null without an error. Only one that passes it and
    // still has no known prefix is reported, by its first ten characters.
    if (!IsProgramSourceSupported(source))
        return nullptr;
    errors.AddShaderError(FormatString("Unrecognized program string: %s ...", source.substr(0, 10).c_str()), -1,
                          false);
    return nullptr;
}

// Sends all recorded values on each call. The variant must be one of this program's, and its GL
// program must be in use, because uniform calls write to the current program.
void ApplyGpuProgramUniformsGLES20(GfxDevice& device, GlslGpuProgramGLES20& program,
                                   const GlslGpuProgramGLES20::Variant& variant,
                                   const ShaderLang::PropertySheet* sheet)
{
    GLDispatch& gl = GetGL();
    GpuProgramParameters& params = program.GetParamsOfVariant(program.GetVariantIndex(&variant));
    for (const GpuProgramParameters::VectorParam& vector : params.GetVectors())
    {
        ShaderLang::VectorRef ref;
        ref.name = vector.name;
        const Vector4f value = EvaluateVectorRef(ref, sheet);
        // The call has to match the declared size, or GL rejects it and the uniform keeps its old
        // value. A vec2 takes just the first two of the four floats.
        switch (vector.dimension)
        {
        case 1:
            gl.Uniform1fv(vector.index, 1, value.GetPtr());
            break;
        case 2:
            gl.Uniform2fv(vector.index, 1, value.GetPtr());
            break;
        case 3:
            gl.Uniform3fv(vector.index, 1, value.GetPtr());
            break;
        default:
            gl.Uniform4fv(vector.index, 1, value.GetPtr());
            break;
        }
    }
    // Stored built-in matrices ("_LightMatrix0", ...) come from the device's
    // block, the material's own from its sheet (the identity when no sheet
    // holds it, so it never keeps the previous material's).
    for (const GpuProgramParameters::MatrixParam& matrix : params.GetMatrices())
    {
        // The values here are 4x4, and UniformMatrix4fv can't set a mat3 uniform.
        if (matrix.rows != 4)
            continue;
        const uint32_t id = static_cast<uint32_t>(matrix.name);
        if (!FastPropertyName::IsBuiltin(matrix.name))
        {
            const Matrix4x4f value = EvaluateMatrixProperty(sheet, matrix.name);
            gl.UniformMatrix4fv(matrix.index, 1, GL_FALSE, value.GetPtr());
            continue;
        }
        if ((id & kPropertyNameCategoryMask) != kPropertyNameBuiltinMatrix)
            continue;
        const int index = FastPropertyName::BuiltinIndex(matrix.name);
        // The device's block stores only the matrices below this count, so a higher index must not
        // be looked up.
        if (index < kShaderStoredMatCount)
            gl.UniformMatrix4fv(matrix.index, 1, GL_FALSE, device.GetBuiltinParamValues().GetMatrixParam(index).data);
    }
    const std::vector<GpuProgramParameters::TextureParam>& textures = params.GetTextures();
    // The list position is the texture unit, as CollectUniforms assigned it to the sampler.
    for (size_t unit = 0; unit < textures.size(); ++unit)
    {
        TextureSlotBinding slot;
        GetTexturePropertyBinding(sheet, textures[unit].name, slot);
        const int index = static_cast<int>(unit);
        device.SetTexture(index, slot.texture, slot.dimension);
        device.SetTextureTransform(index, slot.dimension, slot.texGen, slot.identityMatrix, slot.matrix.data);
        device.SetTextureMipBias(index, slot.mipBias);
    }
    // A location of -1 means the linked program has no such uniform, for instance because the
    // linker dropped it as unused.
    if (variant.fogColorLocation != -1)
    {
        const ColorRGBAf& color = device.GetFogParams().color;
        const float value[4] = {color.r, color.g, color.b, color.a};
        gl.Uniform4fv(variant.fogColorLocation, 1, value);
    }
    if (variant.fogParamsLocation != -1)
        gl.Uniform4fv(variant.fogParamsLocation, 1, FogParamsGLES20(device.GetFogParams()).GetPtr());
}
