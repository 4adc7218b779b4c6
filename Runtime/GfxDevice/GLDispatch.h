#pragma once
// The one way the engine reaches GL: a table with a pointer for every entry
// point of GLFunctions.h. The devices call through GetGL() and never link a
// GL library, so the same device code runs on the real driver (the table is
// loaded from the GL ES libraries) or on the recording fake of
// RecordingGL.h, which lets tests check which calls a device makes without a
// context.
//
// Until a table is installed every entry is a stub that reports its name
// once as an error and does nothing. Main thread only, like GL itself.

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/GfxDevice/GLFunctions.h"

struct GLDispatch
{
#define ORVEX_GL_DISPATCH_MEMBER(ret, name, params, args) ret(GL_APIENTRY* name) params;
    ORVEX_GL_FUNCTIONS(ORVEX_GL_DISPATCH_MEMBER)
#undef ORVEX_GL_DISPATCH_MEMBER
};

// Every entry a stub.
GLDispatch MakeMissingGLDispatch();

namespace GLDispatchDetail
{
extern GLDispatch g_GL;

// What a stub answers: zero, or nothing.
template <class T>
T DefaultReturn()
{
    if constexpr (!std::is_void_v<T>)
        return T{};
}
} // namespace GLDispatchDetail

inline GLDispatch& GetGL()
{
    return GLDispatchDetail::g_GL;
}

// Makes the table current. A new table is a new driver: the kept extension
// text of the previous one is forgotten.
void InstallGLDispatch(const GLDispatch& table);
// Back to the stubs.
void ResetGLDispatch();

// Drains the errors GL holds, so a check after the next call sees only its
// own. Bounded: a broken driver that always answers an error cannot hang it.
void ClearGLErrors();

// Fills the table from the system's GL ES library of that API version (1 or
// 2) and its EGL's eglGetProcAddress, for the context current on this
// thread. Entry points the driver lacks stay stubs and are listed in
// missing; false when the library cannot be opened. The libraries stay
// loaded for the life of the process.
bool LoadGLDispatch(int apiVersion, GLDispatch& table, std::vector<std::string>* missing = nullptr);
