/*
 * Writes the greeting into the data folder's Raw folder, replacing an old one; a folder that can't
 * be made shows as a failed stream.
 */
#include "Tools/PlayerBundle/WebSample.h"

#include <filesystem>
#include <fstream>

bool WriteWebSampleFiles(const std::string& dataFolder)
{
    const std::filesystem::path raw = std::filesystem::path(dataFolder) / "Raw";
    std::error_code error;
    std::filesystem::create_directories(raw, error);
    std::ofstream file(raw / "greeting.txt", std::ios::binary | std::ios::trunc);
    file << "Hello from the streaming assets\n";
    return static_cast<bool>(file);
}
