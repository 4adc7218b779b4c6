#pragma once
// A GL driver stand-in for tests: while a RecordingGL exists its table is
// the current one, every GL call is logged with its arguments, and the
// queries a device makes are answered from settable values. Later tests use
// it to check "no redundant call" rules without a context.
//
// Calls are logged as text such as "glTexEnvi(0x2300, 0x2200, 0x8570)":
// integers from 0x100 up in hex (GL enums), smaller ones and floats in
// decimal, pointers as "ptr" or "null" (the address, or the buffer offset,
// kept in the value's integer), strings quoted, and the values behind
// the float-array setters (matrices, colours, light and material values) as
// "[1, 0, ...]". GLCallText formats expected calls the same way.
//
// Answers: glGetString gives what SetString stored (null until then);
// glGetIntegerv, glGetFloatv and glGetBooleanv write what was set for the
// name (zeros otherwise), and so do the renderbuffer and framebuffer
// attachment queries for their parameter name; glGetError pops the errors pushed (GL_NO_ERROR when
// none); framebuffer status is GL_FRAMEBUFFER_COMPLETE until set; glGen*,
// glCreateShader and glCreateProgram hand out names counting from 1 per
// kind; shader and program queries answer GL_TRUE for the status names and
// 0 otherwise; uniform and attribute locations come from SetLocation (-1
// otherwise); glMapBufferOES gives the pointer set (null until then).
//
// One recorder at a time; it restores the previous table when it goes.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLDispatch.h"

struct GLValue
{
    enum Kind
    {
        kInteger,
        kFloat,
        kPointer,
        kString,
        kFloats,
    };
    Kind kind = kInteger;
    int64_t integer = 0;
    double real = 0.0;
    bool isNull = false;
    std::string text;
    std::vector<float> floats;

    std::string ToString() const;
};

inline GLValue ToGLValue(const GLValue& value)
{
    return value;
}
GLValue ToGLValue(const char* text);
// Output buffers are never read.
GLValue ToGLValue(char* buffer);
GLValue ToGLValue(const void* pointer);
GLValue ToGLValue(float value);
GLValue ToGLValue(double value);
template <class T>
GLValue ToGLValue(T value)
    requires std::is_integral_v<T> || std::is_enum_v<T>
{
    GLValue v;
    v.integer = static_cast<int64_t>(value);
    return v;
}
template <class T>
GLValue ToGLValue(T* pointer)
    requires(!std::is_same_v<std::remove_cv_t<T>, char>)
{
    return ToGLValue(static_cast<const void*>(pointer));
}

template <class... Args>
std::vector<GLValue> MakeGLValues(Args... args)
{
    return {ToGLValue(args)...};
}

struct GLCall
{
    std::string name;
    std::vector<GLValue> args;

    std::string ToString() const;
};

template <class... Args>
std::string GLCallText(const char* name, Args... args)
{
    return GLCall{name, MakeGLValues(args...)}.ToString();
}

// The values of a float array argument, for GLCallText.
GLValue GLFloats(std::initializer_list<float> values);

class RecordingGL
{
public:
    RecordingGL();
    ~RecordingGL();
    RecordingGL(const RecordingGL&) = delete;
    RecordingGL& operator=(const RecordingGL&) = delete;

    const std::vector<GLCall>& GetCalls() const { return m_Calls; }
    std::vector<std::string> GetCallTexts() const;
    int CountCalls(const char* name) const;
    void ClearCalls() { m_Calls.clear(); }

    // Null makes glGetString answer null for the name.
    void SetString(GLenum name, const char* value);
    void SetIntegers(GLenum name, std::vector<GLint> values);
    void SetFloats(GLenum name, std::vector<GLfloat> values);
    void SetFramebufferStatus(GLenum status) { m_FramebufferStatus = status; }
    void PushError(GLenum error) { m_Errors.push_back(error); }
    void SetLocation(const char* name, GLint location) { m_Locations[name] = location; }
    void SetMappedBuffer(void* pointer) { m_MappedBuffer = pointer; }

    // The recorder whose table is current; only valid while one exists.
    static RecordingGL& Active();

    // The table's entry points log through these.
    void Record(const char* name, std::vector<GLValue> args);
    const GLubyte* AnswerString(GLenum name) const;
    void AnswerIntegers(GLenum name, GLint* out) const;
    void AnswerFloats(GLenum name, GLfloat* out) const;
    GLenum AnswerError();
    GLenum AnswerFramebufferStatus() const { return m_FramebufferStatus; }
    GLuint NextName(const char* kind) { return ++m_NextNames[kind]; }
    GLint AnswerLocation(const char* name) const;
    void* AnswerMappedBuffer() const { return m_MappedBuffer; }

private:
    GLDispatch m_Previous;
    RecordingGL* m_PreviousActive;
    std::vector<GLCall> m_Calls;
    std::map<GLenum, std::string> m_Strings;
    std::map<GLenum, std::vector<GLint>> m_Integers;
    std::map<GLenum, std::vector<GLfloat>> m_Floats;
    std::deque<GLenum> m_Errors;
    GLenum m_FramebufferStatus = GL_FRAMEBUFFER_COMPLETE;
    std::map<std::string, GLuint> m_NextNames;
    std::map<std::string, GLint> m_Locations;
    void* m_MappedBuffer = nullptr;
};
