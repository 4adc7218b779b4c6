/*
 * Exercises the table of GL entry points that GetGL() returns, first with a recorder in place of a
 * driver and then with real OpenGL ES contexts. A RecordingGL puts its own table in place while it
 * lives, logs each call as text and answers queries from values the test has set. Other tests
 * reset the table to see what unloaded entry points do, or load it from the system libraries and
 * draw. The extension tests cover word matching and the kept extension text. The last test starts
 * this program again as a child process to check how it ends when no context can be made.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../Support/EGLTestContext.h"
#include "../../Support/LogCapture.h"
#include "Runtime/GfxDevice/GLDispatch.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/GfxDevice/RecordingGL.h"

using Texts = std::vector<std::string>;

TEST(RecordingGLTest, LogsCallsAsTextAndAnswersQueries)
{
    // The recorder must exist before the first call, since its lifetime decides where GetGL()
    // leads.
    RecordingGL recorder;
    GLDispatch& gl = GetGL();
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    gl.TexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 2.0f);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    const float color[4] = {0.5f, 1, 0, 1};
    gl.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
    gl.LoadMatrixf(Matrix4x4f::identity.data);
    // Enums are logged in hex, counts in decimal and a whole float without a fraction. Array
    // arguments are logged by value, with the length the call implies: 4 floats for a colour, 16
    // for a matrix.
    EXPECT_EQ(recorder.GetCallTexts(),
              (Texts{"glTexEnvi(0x2300, 0x2200, 0x8570)", "glTexEnvf(0x2300, 0x8573, 2)", "glActiveTexture(0x84C1)",
                     "glDrawElements(4, 6, 0x1403, null)", "glTexEnvfv(0x2300, 0x2201, [0.5, 1, 0, 1])",
                     "glLoadMatrixf([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])"}));
    // GLCallText builds the same text from typed arguments, so tests need not spell out hex
    // values; GLFloats stands for an array passed by pointer.
    EXPECT_EQ(recorder.GetCallTexts()[1], GLCallText("glTexEnvf", GL_TEXTURE_ENV, GL_RGB_SCALE, 2.0f));
    EXPECT_EQ(recorder.GetCallTexts()[4],
              GLCallText("glTexEnvfv", GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, GLFloats({0.5f, 1, 0, 1})));
    EXPECT_EQ(recorder.CountCalls("glTexEnvi"), 1);
    recorder.ClearCalls();

    EXPECT_EQ(gl.GetString(GL_RENDERER), nullptr);
    recorder.SetString(GL_RENDERER, "Fake");
    EXPECT_STREQ(reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)), "Fake");

    // Starting at -1 shows that an unset query really writes 0 and does not just leave the
    // variable alone.
    GLint size = -1;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    EXPECT_EQ(size, 0);
    recorder.SetIntegers(GL_MAX_TEXTURE_SIZE, {2048});
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    EXPECT_EQ(size, 2048);

    // Names count up from 1 for each kind of object, so the first buffer is 1 although two
    // textures were made before it.
    GLuint names[2] = {};
    gl.GenTextures(2, names);
    GLuint buffer = 0;
    gl.GenBuffers(1, &buffer);
    EXPECT_EQ(names[0], 1u);
    EXPECT_EQ(names[1], 2u);
    EXPECT_EQ(buffer, 1u);

    // A framebuffer counts as complete until a test sets another status.
    EXPECT_EQ(gl.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    recorder.SetFramebufferStatus(GL_FRAMEBUFFER_UNSUPPORTED);
    EXPECT_EQ(gl.CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_UNSUPPORTED));

    recorder.PushError(GL_INVALID_ENUM);
    // A pushed error is handed out once, after which GetError is back to GL_NO_ERROR.
    EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));

    recorder.SetLocation("_Color", 3);
    EXPECT_EQ(gl.GetUniformLocation(1, "_Color"), 3);
    EXPECT_EQ(gl.GetUniformLocation(1, "_Other"), -1);
    EXPECT_EQ(recorder.GetCallTexts().back(), "glGetUniformLocation(1, \"_Other\")");
}

TEST(RecordingGLTest, RestoresThePreviousTableWhenItGoes)
{
    RecordingGL outer;
    {
        RecordingGL inner;
        GetGL().Flush();
        EXPECT_EQ(inner.CountCalls("glFlush"), 1);
    }
    GetGL().Flush();
    // Exactly one: the flush made while the inner recorder lived must not reach the outer one.
    EXPECT_EQ(outer.CountCalls("glFlush"), 1);
}

TEST(GLDispatchTest, EntryPointsWithoutATableReportTheirNameOnce)
{
    // Drops whatever table is in place, so that the calls below meet entry points that were never
    // loaded.
    ResetGLDispatch();
    LogCapture log;
    GetGL().Hint(GL_FOG_HINT, GL_NICEST);
    GetGL().Hint(GL_FOG_HINT, GL_NICEST);
    EXPECT_EQ(GetGL().GetError(), 0u);
    // Stops the test before Entries()[0] is read from an empty log.
    ASSERT_GE(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "GL entry point glHint is not available");
    EXPECT_EQ(log.Entries()[0].type, kLogTypeError);
    EXPECT_EQ(log.Entries().size(), 2u); // glHint once, glGetError once
}

TEST(GLExtensionTest, WholeWordsOfTheExtensionText)
{
    const char* text = "GL_OES_depth24 GL_OES_depth_texture";
    const struct
    {
        const char* name;
        // A plain substring search would get several of these wrong: "GL_OES_depth" starts both
        // words, the empty name is found anywhere, and "GL_OES_depth24 " with its space does stand
        // in the text.
        bool found;
    } cases[] = {
        {"GL_OES_depth24", true},
        {"GL_OES_depth_texture", true},
        {"GL_OES_depth", false},
        {"", false},
        {nullptr, false},
        {"GL_OES_depth24 ", false},
        {"OES_depth24", false},
        {"depth_texture", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "null");
        EXPECT_EQ(HasExtensionWord(text, c.name), c.found);
    }
    EXPECT_FALSE(HasExtensionWord(nullptr, "GL_OES_depth24"));
    // A hit overlapping an earlier partial one is still only a whole word
    // when a space or the start of the text comes before it.
    EXPECT_FALSE(HasExtensionWord("aaa", "aa"));
    // The search has to go on after the failed hits in "aaa" to find the word at position 4.
    EXPECT_TRUE(HasExtensionWord("aaa aa", "aa"));
}

TEST(GLExtensionTest, AQueryBeforeAContextKeepsNoTextAndALaterOneFetchesIt)
{
    RecordingGL recorder;
    // No extension string is set yet, so glGetString answers null, as it may before a context
    // exists. Keeping that answer would make the later queries fail.
    EXPECT_FALSE(QueryGLExtension("GL_OES_depth24"));
    recorder.SetString(GL_EXTENSIONS, "GL_IMG_texture_npot GL_OES_depth24");
    // Removes the unsuccessful fetch from the log, so the count below covers only the queries
    // after the text is there.
    recorder.ClearCalls();
    EXPECT_TRUE(QueryGLExtension("GL_OES_depth24"));
    EXPECT_FALSE(QueryGLExtension("GL_OES_texture_npot"));
    EXPECT_TRUE(QueryGLExtension("GL_IMG_texture_npot"));
    // The text is fetched once and kept.
    EXPECT_EQ(recorder.CountCalls("glGetString"), 1);
}

TEST(GLDispatchTest, LoadsFromTheSystemLibrariesAndDrawsIntoARealContext)
{
    for (int api : {1, 2})
    {
        SCOPED_TRACE(api);
        EGLTestContext context(api, 4, 4);
        if (!context.IsValid())
            GTEST_SKIP() << "no OpenGL ES " << api << " context on this machine";
        GLDispatch table;
        std::vector<std::string> missing;
        // Loading can succeed and still list missing names, which are sorted into core and
        // extension ones below.
        ASSERT_TRUE(LoadGLDispatch(api, table, &missing));
        InstallGLDispatch(table);

        GLDispatch& gl = GetGL();
        EXPECT_NE(gl.GetString(GL_VERSION), nullptr);
        // Channels of 0 and 1 read back as exactly 0 and 255 at any colour depth, so no tolerance
        // is needed.
        gl.ClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        uint8_t pixel[4] = {};
        gl.ReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[0], 255);
        EXPECT_EQ(pixel[1], 0);
        EXPECT_EQ(pixel[2], 255);
        EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Every core entry point of the API is found; only extensions may be missing.
        std::vector<std::string> core;
// The function lists call this macro once per entry point; only the name is used, so Hint becomes
// "glHint", the form in which missing names are reported.
#define ORVEX_TEST_CORE_NAME(ret, name, params, args) core.push_back("gl" #name);
        ORVEX_GL_COMMON_FUNCTIONS(ORVEX_TEST_CORE_NAME)
        if (api == 1)
        {
            ORVEX_GL_ES1_FUNCTIONS(ORVEX_TEST_CORE_NAME)
        }
        else
        {
            ORVEX_GL_ES2_FUNCTIONS(ORVEX_TEST_CORE_NAME)
        }
#undef ORVEX_TEST_CORE_NAME
        for (const std::string& name : missing)
            EXPECT_EQ(std::find(core.begin(), core.end(), name), core.end()) << name;
        // Takes the driver's functions out of the table before the context goes at the end of this
        // pass.
        ResetGLDispatch();
    }
}

// This program again, on the real-context test, with an EGL that finds no
// driver: under CI it ends with status 1 and the one line; a developer's
// machine, or CI told that skipping is meant, skips it.
TEST(GLDispatchTest, UnderCIAMissingContextFailsTheProgramWithOneLine)
{
    // The link is resolved here because inside the command /proc/self would mean the child
    // process.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string output = testing::TempDir() + "missing-gl.txt";
    const struct
    {
        const char* environment;
        int status;
        bool oneLine;
    } runs[] = {
        {"CI=true", 1, true},
        {"CI=true ORVEX_ALLOW_GL_SKIP=1", 0, false},
        {"", 0, false},
    };
    for (const auto& run : runs)
    {
        SCOPED_TRACE(*run.environment ? run.environment : "no CI");
        // Both variables are removed first, so the three runs behave alike on a CI machine and
        // elsewhere. The vendor file that does not exist leaves EGL without a driver, and the
        // filter keeps the child from running this test again and starting children of its own.
        const std::string command = std::string("env -u CI -u ORVEX_ALLOW_GL_SKIP ") + run.environment +
                                    " __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json '" + self +
                                    "' --gtest_filter=GLDispatchTest.LoadsFromTheSystemLibrariesAndDrawsIntoARealContext"
                                    " > '" + output + "' 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, so the exit code may be read only after a normal exit
        // is confirmed.
        ASSERT_TRUE(WIFEXITED(status));
        std::ifstream file(output);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_EQ(WEXITSTATUS(status), run.status) << text.str();
        const std::string line = "No OpenGL ES 1 context could be made";
        EXPECT_EQ(text.str().find(line) != std::string::npos, run.oneLine) << text.str();
        // Status 0 alone would also fit a run that found a context and passed, so the output must
        // say that the test was skipped.
        if (run.status == 0)
            EXPECT_NE(text.str().find("SKIPPED"), std::string::npos) << text.str();
    }
    std::remove(output.c_str());
}
