#include "Tools/PlayerBundle/GUISample.h"

#include <filesystem>
#include <fstream>

namespace
{
// Points of a 320 x 480 portrait screen, which the GUI sees unscaled. The
// menu's rows are 30 high in an area at (10, 10), 4 apart (the skin's
// margins); the window starts at (20, 60) with a 24-point title bar.
const char kEvents[] = R"({"frame": 30, "id": 1, "phase": "began", "x": 60, "y": 59}
{"frame": 33, "id": 1, "phase": "ended", "x": 60, "y": 59}
{"frame": 45, "id": 1, "phase": "began", "x": 60, "y": 127}
{"frame": 47, "id": 1, "phase": "moved", "x": 100, "y": 127}
{"frame": 49, "id": 1, "phase": "moved", "x": 140, "y": 127}
{"frame": 51, "id": 1, "phase": "ended", "x": 140, "y": 127}
{"frame": 60, "id": 1, "phase": "began", "x": 60, "y": 161}
{"frame": 62, "id": 1, "phase": "ended", "x": 60, "y": 161}
{"frame": 66, "kind": "keyboard", "event": "type", "text": " One"}
{"frame": 72, "kind": "keyboard", "event": "done"}
{"frame": 90, "id": 1, "phase": "began", "x": 60, "y": 195}
{"frame": 93, "id": 1, "phase": "ended", "x": 60, "y": 195}
{"frame": 130, "id": 1, "phase": "began", "x": 120, "y": 70}
{"frame": 133, "id": 1, "phase": "moved", "x": 140, "y": 120}
{"frame": 136, "id": 1, "phase": "moved", "x": 160, "y": 170}
{"frame": 139, "id": 1, "phase": "ended", "x": 160, "y": 170}
)";
} // namespace

bool WriteGUISampleFiles(const std::string& dataFolder)
{
    std::ofstream events(std::filesystem::path(dataFolder).parent_path() / "GUISample.events",
                         std::ios::binary | std::ios::trunc);
    events << kEvents;
    return static_cast<bool>(events);
}
