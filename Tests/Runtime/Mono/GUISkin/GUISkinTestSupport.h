#pragma once
// OnGUI scripts drawn with the built-in skin on a real OpenGL ES 1.1
// context of 320 x 480: the built-in resources file the build writes is
// registered as the player registers it, so the GUI loads its default skin
// through the real reader. The scene script is SkinScene (Scripts/), one
// OnGUI body per scenario.

#include <memory>
#include <string>

#include "Tests/Runtime/Mono/ScriptedGUI/ScriptedGUITestSupport.h"
#include "Tests/Support/GLESTestContext.h"
#include "Tests/Support/PNGTestImage.h"

class GUISkinTest : public ScriptedGUITest
{
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 480;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // A layout and repaint of the scene in the scenario, on a dark grey
    // background, read back top row first.
    PNGTestImage Draw(const std::string& scenario);

    static std::string Golden(const char* name) { return std::string(ORVEX_GUI_GOLDEN_FOLDER) + "/" + name; }

private:
    static inline std::unique_ptr<GLESTestContext> s_Context;
};
