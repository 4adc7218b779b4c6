#include "Tools/PlayerBundle/RestSample.h"

#include <filesystem>
#include <fstream>

namespace
{
// A native plugin answers the scene's signal manager a little after start,
// and the player chooses "Yes" for the utility plug-in's alert of level 2
// (a choice made before its alert waits for it); the player allows the
// Facebook login of level 0 (chosen before its screen shows, like the alert's
// answer) and closes its video ad three seconds in.
const char kEvents[] = R"({"frame": 10, "kind": "plugin", "action": "facebook.login", "text": "allow"}
{"frame": 40, "kind": "plugin", "target": "SignalPluginManager", "method": "signalB"}
{"frame": 45, "kind": "plugin", "action": "sundrio.alert", "text": "Yes"}
{"frame": 150, "kind": "plugin", "action": "vungle.ad", "text": "close"}
)";
} // namespace

bool WriteRestSampleFiles(const std::string& dataFolder)
{
    const std::filesystem::path raw = std::filesystem::path(dataFolder) / "Raw";
    std::error_code error;
    std::filesystem::create_directories(raw, error);
    std::ofstream file(raw / "scores.json", std::ios::binary | std::ios::trunc);
    file << "{\"scores\": [12, 30.5], \"player\": \"Ada\"}\n";
    const std::filesystem::path bundle = std::filesystem::absolute(dataFolder).parent_path();
    std::ofstream events(bundle / "PluginSample.events", std::ios::binary | std::ios::trunc);
    events << kEvents;
    return file && events;
}
