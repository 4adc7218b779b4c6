#include "Tools/PlayerBundle/KeyboardSample.h"

#include <filesystem>
#include <fstream>

#include "Platform/MovieFile.h"

namespace
{
// The keyboard opens in the first frame; the movie starts once the typing
// is done and pauses the player for its two seconds.
const char kEvents[] = R"({"frame": 5, "kind": "keyboard", "event": "type", "text": "hello"}
{"frame": 10, "kind": "keyboard", "event": "return"}
{"frame": 20, "kind": "movie", "path": "Intro.mp4"}
)";

bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    return static_cast<bool>(file);
}
} // namespace

bool WriteKeyboardSampleFiles(const std::string& dataFolder)
{
    const std::filesystem::path raw = std::filesystem::path(dataFolder) / "Raw";
    std::error_code error;
    std::filesystem::create_directories(raw, error);
    return WriteFile(raw / "Intro.mp4", Platform::MakeMovieFile(2.0)) &&
           WriteFile(std::filesystem::path(dataFolder).parent_path() / "KeyboardSample.events", kEvents);
}
