/*
 * Builds a table of GL entry points that log each call into the active recorder, and installs it
 * for as long as that recorder lives. Calls with nothing useful to answer only log; queries log
 * first and then read their answer from the recorder's stored values. The entry points are plain
 * functions with no context argument, so they find the recorder through one file-level pointer,
 * which the constructor sets and the destructor puts back. Arguments become GLValue records at
 * call time, and text is made from them only when asked for.
 */
#include "Runtime/GfxDevice/RecordingGL.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Set and restored together with the installed table, so that a logged call lands in the recorder
// whose table is in use.
RecordingGL* s_Active = nullptr;

// Six significant digits, so 1.0 gives "1" and both 0.1f and 0.1 give "0.1". Values that differ
// only beyond the sixth digit produce the same text.
std::string FormatFloat(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", value);
    return buffer;
}

// The number of floats behind the fixed-function setters' array argument.
int FloatCountForName(GLenum name)
{
    // The count decides how far the caller's array is read. A scalar name such as GL_SHININESS may
    // come with a pointer to a single float, so it must be listed here; names left to the default,
    // such as GL_POSITION or the colours, must have four floats behind them.
    switch (name)
    {
    case GL_SPOT_DIRECTION:
        return 3;
    case GL_SPOT_EXPONENT:
    case GL_SPOT_CUTOFF:
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
    case GL_SHININESS:
    case GL_FOG_MODE:
    case GL_FOG_DENSITY:
    case GL_FOG_START:
    case GL_FOG_END:
    case GL_LIGHT_MODEL_TWO_SIDE:
    case GL_RGB_SCALE:
    case GL_ALPHA_SCALE:
    case GL_TEXTURE_ENV_MODE:
        return 1;
    default:
        return 4;
    }
}

// Copies the values while the call is being made, so a caller that reuses its array afterwards
// does not change the log. With a null array the count is ignored and the value prints as "null".
GLValue Floats(const GLfloat* values, int count)
{
    GLValue v;
    v.kind = GLValue::kFloats;
    if (values)
        v.floats.assign(values, values + count);
    else
        v.isNull = true;
    return v;
}

// The generic entry points: log and answer nothing.
#define ORVEX_GL_RECORD(ret, name, params, args)                         \
    ret GL_APIENTRY Record_##name params                                 \
    {                                                                    \
        RecordingGL::Active().Record("gl" #name, MakeGLValues args);     \
        return GLDispatchDetail::DefaultReturn<ret>();                                      \
    }
// Expands to one logging function per entry of the list. The args part carries its own
// parentheses, which is why it can follow MakeGLValues directly as a call.
ORVEX_GL_FUNCTIONS(ORVEX_GL_RECORD)
#undef ORVEX_GL_RECORD

// The entry points that answer, or whose array arguments are worth logging.
const GLubyte* GL_APIENTRY AnswerGetString(GLenum name)
{
    RecordingGL::Active().Record("glGetString", MakeGLValues(name));
    return RecordingGL::Active().AnswerString(name);
}

void GL_APIENTRY AnswerGetIntegerv(GLenum name, GLint* data)
{
    RecordingGL::Active().Record("glGetIntegerv", MakeGLValues(name, data));
    RecordingGL::Active().AnswerIntegers(name, data);
}

// Floats have their own store: a value given only through SetIntegers is not seen here.
void GL_APIENTRY AnswerGetFloatv(GLenum name, GLfloat* data)
{
    RecordingGL::Active().Record("glGetFloatv", MakeGLValues(name, data));
    RecordingGL::Active().AnswerFloats(name, data);
}

// Booleans have no store of their own. The answer comes from the integers, with nonzero turned
// into GL_TRUE, so a stored 4 reads back as GL_TRUE and an unset name as GL_FALSE.
void GL_APIENTRY AnswerGetBooleanv(GLenum name, GLboolean* data)
{
    RecordingGL::Active().Record("glGetBooleanv", MakeGLValues(name, data));
    GLint value = 0;
    RecordingGL::Active().AnswerIntegers(name, &value);
    *data = value != 0 ? GL_TRUE : GL_FALSE;
}

// Renderbuffer and attachment queries answer what was set for the
// parameter name, as glGetIntegerv does.
#define ORVEX_GL_ANSWER_BY_PARAMETER(function)                                          \
    void GL_APIENTRY Answer##function(GLenum target, GLenum name, GLint* params)        \
    {                                                                                   \
        RecordingGL::Active().Record("gl" #function, MakeGLValues(target, name, params)); \
        RecordingGL::Active().AnswerIntegers(name, params);                             \
    }
// The target is logged but plays no part in the answer, and the store is the one glGetIntegerv
// reads, so one SetIntegers call serves both kinds of query.
ORVEX_GL_ANSWER_BY_PARAMETER(GetRenderbufferParameteriv)
ORVEX_GL_ANSWER_BY_PARAMETER(GetRenderbufferParameterivOES)
#undef ORVEX_GL_ANSWER_BY_PARAMETER

#define ORVEX_GL_ANSWER_ATTACHMENT(function)                                                               \
    void GL_APIENTRY Answer##function(GLenum target, GLenum attachment, GLenum name, GLint* params)        \
    {                                                                                                      \
        RecordingGL::Active().Record("gl" #function, MakeGLValues(target, attachment, name, params));     \
        RecordingGL::Active().AnswerIntegers(name, params);                                                \
    }
ORVEX_GL_ANSWER_ATTACHMENT(GetFramebufferAttachmentParameteriv)
ORVEX_GL_ANSWER_ATTACHMENT(GetFramebufferAttachmentParameterivOES)
#undef ORVEX_GL_ANSWER_ATTACHMENT

GLenum GL_APIENTRY AnswerGetError()
{
    RecordingGL::Active().Record("glGetError", {});
    return RecordingGL::Active().AnswerError();
}

GLenum GL_APIENTRY AnswerCheckFramebufferStatus(GLenum target)
{
    RecordingGL::Active().Record("glCheckFramebufferStatus", MakeGLValues(target));
    return RecordingGL::Active().AnswerFramebufferStatus();
}

// Shares its status with the core entry point, so a single SetFramebufferStatus covers both.
GLenum GL_APIENTRY AnswerCheckFramebufferStatusOES(GLenum target)
{
    RecordingGL::Active().Record("glCheckFramebufferStatusOES", MakeGLValues(target));
    return RecordingGL::Active().AnswerFramebufferStatus();
}

// The names array is logged as a pointer only, before it is filled, so its contents are not read.
// On a new recorder, asking for 3 textures gives 1, 2, 3 and asking for 2 more gives 4, 5. With n
// at zero the call is still logged and nothing is written.
void GenerateNames(const char* call, const char* kind, GLsizei n, GLuint* names)
{
    RecordingGL::Active().Record(call, MakeGLValues(n, names));
    for (GLsizei i = 0; i < n; ++i)
        names[i] = RecordingGL::Active().NextName(kind);
}

#define ORVEX_GL_GENERATE(function, kind)                      \
    void GL_APIENTRY Answer##function(GLsizei n, GLuint* names) \
    {                                                          \
        GenerateNames("gl" #function, kind, n, names);         \
    }
// The kind string selects the counter. Core and OES variants pass the same kind, so names from the
// two never collide; different kinds count separately, so a texture and a buffer can both be 1.
ORVEX_GL_GENERATE(GenTextures, "texture")
ORVEX_GL_GENERATE(GenBuffers, "buffer")
ORVEX_GL_GENERATE(GenFramebuffers, "framebuffer")
ORVEX_GL_GENERATE(GenFramebuffersOES, "framebuffer")
ORVEX_GL_GENERATE(GenRenderbuffers, "renderbuffer")
ORVEX_GL_GENERATE(GenRenderbuffersOES, "renderbuffer")
ORVEX_GL_GENERATE(GenVertexArraysOES, "vertex array")
#undef ORVEX_GL_GENERATE

GLuint GL_APIENTRY AnswerCreateProgram()
{
    RecordingGL::Active().Record("glCreateProgram", {});
    return RecordingGL::Active().NextName("program");
}

GLuint GL_APIENTRY AnswerCreateShader(GLenum type)
{
    RecordingGL::Active().Record("glCreateShader", MakeGLValues(type));
    return RecordingGL::Active().NextName("shader");
}

// Compiling, linking and validating always succeed. Other names give 0, including
// GL_INFO_LOG_LENGTH, so a caller sees an empty log.
GLint StatusAnswer(GLenum name)
{
    return name == GL_COMPILE_STATUS || name == GL_LINK_STATUS || name == GL_VALIDATE_STATUS ? GL_TRUE : 0;
}

void GL_APIENTRY AnswerGetShaderiv(GLuint shader, GLenum name, GLint* params)
{
    RecordingGL::Active().Record("glGetShaderiv", MakeGLValues(shader, name, params));
    *params = StatusAnswer(name);
}

void GL_APIENTRY AnswerGetProgramiv(GLuint program, GLenum name, GLint* params)
{
    RecordingGL::Active().Record("glGetProgramiv", MakeGLValues(program, name, params));
    *params = StatusAnswer(name);
}

// The program is logged but not used for the lookup: a name has one location across all programs,
// and attributes share the same store.
GLint GL_APIENTRY AnswerGetUniformLocation(GLuint program, const GLchar* name)
{
    RecordingGL::Active().Record("glGetUniformLocation", MakeGLValues(program, name));
    return RecordingGL::Active().AnswerLocation(name);
}

GLint GL_APIENTRY AnswerGetAttribLocation(GLuint program, const GLchar* name)
{
    RecordingGL::Active().Record("glGetAttribLocation", MakeGLValues(program, name));
    return RecordingGL::Active().AnswerLocation(name);
}

// Hands out the same pointer whatever the target. The memory belongs to whoever called
// SetMappedBuffer and must stay valid while the device writes to it.
void* GL_APIENTRY AnswerMapBufferOES(GLenum target, GLenum access)
{
    RecordingGL::Active().Record("glMapBufferOES", MakeGLValues(target, access));
    return RecordingGL::Active().AnswerMappedBuffer();
}

void GL_APIENTRY LogLoadMatrixf(const GLfloat* m)
{
    RecordingGL::Active().Record("glLoadMatrixf", {Floats(m, 16)});
}

void GL_APIENTRY LogMultMatrixf(const GLfloat* m)
{
    RecordingGL::Active().Record("glMultMatrixf", {Floats(m, 16)});
}

// These setters bypass MakeGLValues because it would log the array as a bare pointer; the name
// argument tells how many floats to copy.
#define ORVEX_GL_LOG_NAMED_FLOATS(function)                                                                 \
    void GL_APIENTRY Log##function(GLenum target, GLenum name, const GLfloat* params)                      \
    {                                                                                                      \
        RecordingGL::Active().Record("gl" #function,                                                       \
                                     {ToGLValue(target), ToGLValue(name), Floats(params, FloatCountForName(name))}); \
    }
ORVEX_GL_LOG_NAMED_FLOATS(TexEnvfv)
ORVEX_GL_LOG_NAMED_FLOATS(Lightfv)
ORVEX_GL_LOG_NAMED_FLOATS(Materialfv)
#undef ORVEX_GL_LOG_NAMED_FLOATS

void GL_APIENTRY LogFogfv(GLenum name, const GLfloat* params)
{
    RecordingGL::Active().Record("glFogfv", {ToGLValue(name), Floats(params, FloatCountForName(name))});
}

void GL_APIENTRY LogLightModelfv(GLenum name, const GLfloat* params)
{
    RecordingGL::Active().Record("glLightModelfv", {ToGLValue(name), Floats(params, FloatCountForName(name))});
}

// Every listed entry first gets its generic logger, then the answering and array-logging functions
// replace some of them. The order matters: run last, the macro would overwrite the special entries
// with plain loggers.
GLDispatch RecordingTable()
{
    GLDispatch table;
#define ORVEX_GL_SET_RECORD(ret, name, params, args) table.name = &Record_##name;
    ORVEX_GL_FUNCTIONS(ORVEX_GL_SET_RECORD)
#undef ORVEX_GL_SET_RECORD
    table.GetString = &AnswerGetString;
    table.GetIntegerv = &AnswerGetIntegerv;
    table.GetFloatv = &AnswerGetFloatv;
    table.GetBooleanv = &AnswerGetBooleanv;
    table.GetError = &AnswerGetError;
    table.GetRenderbufferParameteriv = &AnswerGetRenderbufferParameteriv;
    table.GetRenderbufferParameterivOES = &AnswerGetRenderbufferParameterivOES;
    table.GetFramebufferAttachmentParameteriv = &AnswerGetFramebufferAttachmentParameteriv;
    table.GetFramebufferAttachmentParameterivOES = &AnswerGetFramebufferAttachmentParameterivOES;
    table.CheckFramebufferStatus = &AnswerCheckFramebufferStatus;
    table.CheckFramebufferStatusOES = &AnswerCheckFramebufferStatusOES;
    table.GenTextures = &AnswerGenTextures;
    table.GenBuffers = &AnswerGenBuffers;
    table.GenFramebuffers = &AnswerGenFramebuffers;
    table.GenFramebuffersOES = &AnswerGenFramebuffersOES;
    table.GenRenderbuffers = &AnswerGenRenderbuffers;
    table.GenRenderbuffersOES = &AnswerGenRenderbuffersOES;
    table.GenVertexArraysOES = &AnswerGenVertexArraysOES;
    table.CreateProgram = &AnswerCreateProgram;
    table.CreateShader = &AnswerCreateShader;
    table.GetShaderiv = &AnswerGetShaderiv;
    table.GetProgramiv = &AnswerGetProgramiv;
    table.GetUniformLocation = &AnswerGetUniformLocation;
    table.GetAttribLocation = &AnswerGetAttribLocation;
    table.MapBufferOES = &AnswerMapBufferOES;
    table.LoadMatrixf = &LogLoadMatrixf;
    table.MultMatrixf = &LogMultMatrixf;
    table.TexEnvfv = &LogTexEnvfv;
    table.Lightfv = &LogLightfv;
    table.Materialfv = &LogMaterialfv;
    table.Fogfv = &LogFogfv;
    table.LightModelfv = &LogLightModelfv;
    return table;
}
} // namespace

// Copies the text, so the log does not depend on the caller's string. Null stays distinct from an
// empty string: one prints as null, the other as a pair of quotes.
GLValue ToGLValue(const char* text)
{
    GLValue v;
    v.kind = GLValue::kString;
    if (text)
        v.text = text;
    else
        v.isNull = true;
    return v;
}

GLValue ToGLValue(char* buffer)
{
    // The cast selects the const void* overload; passing buffer unchanged would call this function
    // again without end.
    return ToGLValue(static_cast<const void*>(buffer));
}

// An offset of 12 prints as "ptr" with 12 kept in integer, while offset 0 cannot be told from a
// null pointer and prints as "null".
GLValue ToGLValue(const void* pointer)
{
    GLValue v;
    v.kind = GLValue::kPointer;
    v.isNull = pointer == nullptr;
    // Buffer offsets travel as pointers: tests read them here.
    v.integer = static_cast<int64_t>(reinterpret_cast<intptr_t>(pointer));
    return v;
}

GLValue ToGLValue(float value)
{
    return ToGLValue(static_cast<double>(value));
}

GLValue ToGLValue(double value)
{
    GLValue v;
    v.kind = GLValue::kFloat;
    v.real = value;
    return v;
}

// Gives the same kind of value as the logged array setters, so expected and recorded text match
// when the number of floats matches too.
GLValue GLFloats(std::initializer_list<float> values)
{
    GLValue v;
    v.kind = GLValue::kFloats;
    v.floats.assign(values.begin(), values.end());
    return v;
}

std::string GLValue::ToString() const
{
    switch (kind)
    {
    case kInteger:
    {
        char buffer[32];
        // The comparison is signed, so -1 stays "-1". 255 prints as "255", 256 as "0x100" and
        // 33984 (GL_TEXTURE0) as "0x84C0". Plain counts follow the same rule: 300 vertices appear
        // as "0x12C".
        if (integer >= 0x100)
            std::snprintf(buffer, sizeof(buffer), "0x%" PRIX64, static_cast<uint64_t>(integer));
        else
            std::snprintf(buffer, sizeof(buffer), "%" PRId64, integer);
        return buffer;
    }
    case kFloat:
        return FormatFloat(real);
    case kPointer:
        return isNull ? "null" : "ptr";
    case kString:
        return isNull ? "null" : "\"" + text + "\"";
    case kFloats:
    {
        if (isNull)
            return "null";
        std::string result = "[";
        for (size_t i = 0; i < floats.size(); ++i)
        {
            if (i > 0)
                result += ", ";
            result += FormatFloat(floats[i]);
        }
        return result + "]";
    }
    }
    // Reached only when kind holds none of the enumerators.
    return "?";
}

std::string GLCall::ToString() const
{
    std::string result = name + "(";
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (i > 0)
            result += ", ";
        result += args[i].ToString();
    }
    return result + ")";
}

// The initialisers save the current table and recorder before the body replaces them; saved any
// later, they would refer to this recorder itself.
RecordingGL::RecordingGL() : m_Previous(GetGL()), m_PreviousActive(s_Active)
{
    s_Active = this;
    InstallGLDispatch(RecordingTable());
}

// Undoes exactly what the constructor did, so nested recorders must be destroyed in reverse order
// of creation. Otherwise an inner one would bring back a recorder that is already gone.
RecordingGL::~RecordingGL()
{
    s_Active = m_PreviousActive;
    InstallGLDispatch(m_Previous);
}

RecordingGL& RecordingGL::Active()
{
    AssertMsg(s_Active, "A recording GL call was made without a RecordingGL; keep the recorder alive while the device runs.");
    return *s_Active;
}

std::vector<std::string> RecordingGL::GetCallTexts() const
{
    std::vector<std::string> texts;
    texts.reserve(m_Calls.size());
    for (const GLCall& call : m_Calls)
        texts.push_back(call.ToString());
    return texts;
}

// Compares the whole name, "gl" prefix included, over the calls logged since the last ClearCalls.
int RecordingGL::CountCalls(const char* name) const
{
    int count = 0;
    for (const GLCall& call : m_Calls)
        count += call.name == name ? 1 : 0;
    return count;
}

void RecordingGL::SetString(GLenum name, const char* value)
{
    // The kept extension text may point into the string being replaced.
    ResetGLExtensionCache();
    if (value)
    {
        m_Strings[name] = value;
    }
    else
    {
        // Erasing makes the query answer null, whereas storing "" would make it answer an empty
        // string.
        m_Strings.erase(name);
    }
}

void RecordingGL::SetIntegers(GLenum name, std::vector<GLint> values)
{
    // Replaces the earlier list as a whole. An empty list still counts as set, and the query then
    // leaves the caller's output untouched.
    m_Integers[name] = std::move(values);
}

void RecordingGL::SetFloats(GLenum name, std::vector<GLfloat> values)
{
    m_Floats[name] = std::move(values);
}

// Appending may move the stored calls, so references to elements obtained through GetCalls do not
// survive further GL calls.
void RecordingGL::Record(const char* name, std::vector<GLValue> args)
{
    m_Calls.push_back(GLCall{name, std::move(args)});
}

// The pointer leads into the stored string: it holds until SetString is called for that name or
// the recorder is destroyed.
const GLubyte* RecordingGL::AnswerString(GLenum name) const
{
    const auto found = m_Strings.find(name);
    return found == m_Strings.end() ? nullptr : reinterpret_cast<const GLubyte*>(found->second.c_str());
}

// A set name writes as many values as were stored, so out needs room for them all; an unset name
// writes only the first element.
void RecordingGL::AnswerIntegers(GLenum name, GLint* out) const
{
    const auto found = m_Integers.find(name);
    if (found == m_Integers.end())
        *out = 0;
    else
        std::copy(found->second.begin(), found->second.end(), out);
}

void RecordingGL::AnswerFloats(GLenum name, GLfloat* out) const
{
    const auto found = m_Floats.find(name);
    if (found == m_Floats.end())
        *out = 0.0f;
    else
        std::copy(found->second.begin(), found->second.end(), out);
}

// Oldest first, one per call: after two pushes the third query gives GL_NO_ERROR, which lets a
// loop that drains errors finish.
GLenum RecordingGL::AnswerError()
{
    if (m_Errors.empty())
        return GL_NO_ERROR;
    const GLenum error = m_Errors.front();
    m_Errors.pop_front();
    return error;
}

GLint RecordingGL::AnswerLocation(const char* name) const
{
    // Null is caught before the lookup because find would build a std::string from it, which is
    // undefined for a null pointer.
    const auto found = name ? m_Locations.find(name) : m_Locations.end();
    return found == m_Locations.end() ? -1 : found->second;
}
