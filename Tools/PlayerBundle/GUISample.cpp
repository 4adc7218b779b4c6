#include "Tools/PlayerBundle/GUISample.h"

#include <filesystem>
#include <fstream>

namespace
{
// Points of the sample's 320 x 480 portrait screen; the GUI works in its
// 640 x 960 pixels, two to a point. The menu's rows are 30 pixels high in an
// area at (10, 10), 4 apart (the skin's margins); the window starts at
// (20, 60) with a 24-pixel title bar. Played alone, "Next level" switches
// at frame 77 and level 1 lasts until about frame 170; in `make play` the
// sample's video ad pauses level 0 until frame 150, so the switch comes
// later: the window's drag falls inside level 1 either way.
const char kEvents[] = R"({"frame": 30, "id": 1, "phase": "began", "x": 30, "y": 29.5}
{"frame": 33, "id": 1, "phase": "ended", "x": 30, "y": 29.5}
{"frame": 45, "id": 1, "phase": "began", "x": 30, "y": 63.5}
{"frame": 47, "id": 1, "phase": "moved", "x": 50, "y": 63.5}
{"frame": 49, "id": 1, "phase": "moved", "x": 70, "y": 63.5}
{"frame": 51, "id": 1, "phase": "ended", "x": 70, "y": 63.5}
{"frame": 60, "id": 1, "phase": "began", "x": 30, "y": 80.5}
{"frame": 62, "id": 1, "phase": "ended", "x": 30, "y": 80.5}
{"frame": 64, "kind": "keyboard", "event": "type", "text": " One"}
{"frame": 68, "kind": "keyboard", "event": "done"}
{"frame": 73, "id": 1, "phase": "began", "x": 30, "y": 97.5}
{"frame": 77, "id": 1, "phase": "ended", "x": 30, "y": 97.5}
{"frame": 160, "id": 1, "phase": "began", "x": 60, "y": 35}
{"frame": 163, "id": 1, "phase": "moved", "x": 70, "y": 60}
{"frame": 166, "id": 1, "phase": "moved", "x": 80, "y": 85}
{"frame": 169, "id": 1, "phase": "ended", "x": 80, "y": 85}
)";
} // namespace

bool WriteGUISampleFiles(const std::string& dataFolder)
{
    std::ofstream events(std::filesystem::path(dataFolder).parent_path() / "GUISample.events",
                         std::ios::binary | std::ios::trunc);
    events << kEvents;
    return static_cast<bool>(events);
}
