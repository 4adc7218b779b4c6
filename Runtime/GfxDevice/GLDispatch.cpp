/*
 * Keeps the process-wide GL function table and the three ways it gets its contents: stubs built at
 * compile time, a table handed in by a caller, and addresses looked up in the system libraries.
 * Loading and installing are separate steps: LoadGLDispatch only fills the caller's table, and GL
 * calls go to the driver once that table is passed to InstallGLDispatch. Every table built here
 * starts as a full set of stubs, so an entry that cannot be resolved is still callable. Installing
 * also drops the cached extension text, which belongs to the table it was fetched through.
 */
#include "Runtime/GfxDevice/GLDispatch.h"

#include <dlfcn.h>

#include <atomic>

#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Logs a missing entry point on its first call only. The flag belongs to the calling stub, so each
// entry point gets its own single report, and a call repeated every frame does not flood the log.
void ReportMissing(std::atomic<bool>& reported, const char* name)
{
    // exchange sets the flag and hands back its old value in one step: the first call gets false
    // and goes on, later ones get true and leave. Because the flag is set before the message goes
    // out, a call to the same stub made during the reporting returns here too.
    if (reported.exchange(true))
        return;
    std::string message = "GL entry point ";
    message += name;
    message += " is not available";
    ErrorString(message.c_str());
}

// Expands to one function per entry point, with the exact signature and calling convention of the
// real one, so its address fits the table member without a cast. The static flag sits inside the
// function body, which is what makes it separate for each entry. For Clear the result is
// Missing_Clear, reported as "glClear". Output parameters are left untouched, so a caller of
// GenTextures or GetIntegerv on a stub keeps whatever its variable held before.
#define ORVEX_GL_MISSING_STUB(ret, name, params, args)         \
    ret GL_APIENTRY Missing_##name params                      \
    {                                                          \
        static std::atomic<bool> s_Reported{false};            \
        ReportMissing(s_Reported, "gl" #name);                 \
        return GLDispatchDetail::DefaultReturn<ret>();                            \
    }
// The stubs must be defined before MissingTable, which takes the address of each one.
ORVEX_GL_FUNCTIONS(ORVEX_GL_MISSING_STUB)
#undef ORVEX_GL_MISSING_STUB

constexpr GLDispatch MissingTable()
{
    // Starts with all pointers null, then overwrites each of them. The struct members and these
    // assignments come from the same list, so no null pointer remains. The function has to stay
    // constexpr, because the initializer of g_GL is evaluated at compile time.
    GLDispatch table{};
#define ORVEX_GL_SET_MISSING(ret, name, params, args) table.name = &Missing_##name;
    ORVEX_GL_FUNCTIONS(ORVEX_GL_SET_MISSING)
#undef ORVEX_GL_SET_MISSING
    return table;
}

using ProcAddressFunction = void* (*)(const char*);

// Tries the names in order and returns the first library that opens, or null when none does. The
// array must end with nullptr, which is the only thing that stops the loop.
void* OpenLibrary(const char* const* names)
{
    for (const char* const* name = names; *name; ++name)
    {
        // RTLD_NOW resolves the library's symbols here, so an unusable library fails at this point
        // and the next name is tried, instead of failing in the middle of a later GL call.
        // RTLD_GLOBAL makes its symbols available to libraries loaded afterwards. The handle is
        // not closed, since the table will hold addresses inside the library.
        if (void* handle = dlopen(*name, RTLD_NOW | RTLD_GLOBAL))
            return handle;
    }
    return nullptr;
}
} // namespace

namespace GLDispatchDetail
{
// constinit demands compile-time initialization, so the stubs are in place before any dynamic
// initializer runs, and a GL call made from a static constructor reaches a stub and not a null
// pointer. If MissingTable could no longer be evaluated at compile time, this line would fail to
// compile.
constinit GLDispatch g_GL = MissingTable();
}

// Gives other files a stub table to start from, for example to replace only some entries and then
// install the result. The current table is not touched.
GLDispatch MakeMissingGLDispatch()
{
    return MissingTable();
}

void InstallGLDispatch(const GLDispatch& table)
{
    // The whole table is copied over the existing object. The caller's table may therefore be
    // destroyed afterwards, changes made to it later have no effect until it is installed again,
    // and references obtained from GetGL() see the new entries.
    GLDispatchDetail::g_GL = table;
    ResetGLExtensionCache();
}

// Goes through InstallGLDispatch and does not assign the table directly, so the extension text is
// forgotten as well. The next extension query then calls the GetString stub, gets null and answers
// false.
void ResetGLDispatch()
{
    InstallGLDispatch(MissingTable());
}

// Fills the table without making it current. On failure it returns before writing to table or
// missing, so the caller's values survive. Names are appended to missing without clearing it
// first, so a list reused for a second load holds the entries of both. A true result means only
// that the library opened: some or even all entries can still be stubs.
bool LoadGLDispatch(int apiVersion, GLDispatch& table, std::vector<std::string>* missing)
{
    // Each list puts the versioned name first and the plain one second, and ends with the nullptr
    // that OpenLibrary looks for.
    static const char* const kES1Names[] = {"libGLESv1_CM.so.1", "libGLESv1_CM.so", nullptr};
    static const char* const kES2Names[] = {"libGLESv2.so.2", "libGLESv2.so", nullptr};
    static const char* const kEGLNames[] = {"libEGL.so.1", "libEGL.so", nullptr};
    // Only the value 2 selects the ES 2.0 library; every other value falls to the ES 1.1 names.
    void* library = OpenLibrary(apiVersion == 2 ? kES2Names : kES1Names);
    if (!library)
        return false;
    // Stays null when EGL cannot be opened or lacks the symbol. That does not fail the load:
    // entries the GL library exports itself are still found, and the rest remain stubs.
    ProcAddressFunction getProcAddress = nullptr;
    if (void* egl = OpenLibrary(kEGLNames))
        getProcAddress = reinterpret_cast<ProcAddressFunction>(dlsym(egl, "eglGetProcAddress"));

    // Must come before the lookups, which overwrite only the entries they find. Whatever the
    // caller had in the table is discarded here, so entries from an earlier load cannot mix with
    // the new ones.
    table = MissingTable();
    // Core entry points come from the library itself; extensions, and the
    // other API's core, only through the EGL lookup.
    auto resolve = [&](const char* name) -> void* {
        // The library's own export wins. Asking EGL first would be less dependable for core
        // functions, which eglGetProcAddress did not have to return before EGL 1.5.
        if (void* address = dlsym(library, name))
            return address;
        // A non-null address from eglGetProcAddress does not prove that the current context
        // supports the function, so an extension entry being filled says nothing about whether it
        // may be called. QueryGLExtension answers that question.
        return getProcAddress ? getProcAddress(name) : nullptr;
    };
// For Clear this looks up "glClear" and, when found, casts the address to the exact pointer type
// of table.Clear. When it is not found, the stub set above stays and the name goes to missing if
// the caller passed a list. The address variable lives only within its own if statement, so the
// expansions can follow one another in one scope.
#define ORVEX_GL_LOAD(ret, name, params, args)                                       \
    if (void* address = resolve("gl" #name))                                         \
        table.name = reinterpret_cast<ret(GL_APIENTRY*) params>(address);            \
    else if (missing)                                                                \
        missing->push_back("gl" #name);
    // Runs over all the lists whatever apiVersion is, so entries belonging only to the other API
    // version can turn up in missing without anything being wrong with the driver.
    ORVEX_GL_FUNCTIONS(ORVEX_GL_LOAD)
#undef ORVEX_GL_LOAD
    return true;
}

// Calls GetError until it answers GL_NO_ERROR, since one call returns and clears just one recorded
// error.
void ClearGLErrors()
{
    // The count is tested before the call, so GetError runs at most 32 times. With two errors
    // pending it runs three times, the third answering GL_NO_ERROR. On the stub table it runs
    // once, because the stub returns 0, which is GL_NO_ERROR.
    for (int i = 0; i < 32 && GetGL().GetError() != GL_NO_ERROR; ++i)
    {
    }
}
