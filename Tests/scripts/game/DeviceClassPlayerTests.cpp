// The device class as the player computes it: one fresh headless player per
// device, posing through its configuration file as that platform, screen
// and model, on a scene whose two objects both ask for the class. The
// engine reads the model once per process, which is why every row has a
// process of its own.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "Tests/Classes/PlayerProcess.h"
#include "Tests/Support/ScratchFolder.h"

namespace
{
struct DeviceRow
{
    int platform;
    // The screen in points and its scale; pixels are their product.
    int width, height, scale;
    const char* model;
    const char* expected;
};

const DeviceRow kRows[] = {
    {8, 320, 480, 2, "iPhone", "RetinaPhone"},
    {8, 480, 320, 2, "iPhone", "RetinaPhone"},
    {8, 480, 320, 1, "iPhone", "Phone"},
    {8, 568, 320, 2, "iPhone", "TallPhone"},
    {8, 1024, 768, 1, "iPad", "Tablet"},
    {8, 1024, 768, 2, "iPad", "RetinaTablet"},
    {8, 375, 667, 2, "iPhone", "Phone"}, // 750 × 1334: no rule of its own
    // Off the phone player the model decides, then the platform.
    {5, 320, 480, 2, "Kestrel Tab 7", "ModelGroupA"},
    {5, 320, 480, 2, "Kestrel Tab 7 LTE", "ModelGroupA"},
    {5, 320, 480, 2, "Orion X", "ModelC"},
    {5, 320, 480, 2, "Vega One", "ModelD"},
    {5, 320, 480, 2, "Vega One S", "ModelD"},
    {5, 320, 480, 2, "Kestrel Mini", "ModelGroupA"},
    {5, 320, 480, 2, "Nimbus Pad", "ModelGroupB"},
    {5, 320, 480, 2, "Nimbus Pad 2", "ModelGroupB"},
    {5, 320, 480, 2, "Lyra 10", "ModelE"},
    {5, 320, 480, 2, "Lyra 10 Pro", "ModelE"},
    {5, 320, 480, 2, "Atlas Note", "ModelF"},
    {5, 320, 480, 2, "Atlas Note 2", "ModelF"},
    {5, 320, 480, 2, "Nimbus Mini", "ModelGroupB"},
    {5, 320, 480, 2, "Nimbus by Kestrel", "ModelGroupA"}, // both fragments: the first rule's
    {5, 320, 480, 2, "nimbus pad", "OtherPlayerA"},       // case counts
    {11, 320, 480, 2, "Generic", "OtherPlayerB"},
    {15, 320, 480, 2, "Generic", "OtherPlayerC"},
    {12, 320, 480, 2, "Generic", "OtherPlayerD"},
    {5, 320, 480, 2, "Generic", "OtherPlayerA"},
    {7, 320, 480, 2, "Generic", "OtherPlayer"},
};

std::string RowName(const DeviceRow& row)
{
    return std::to_string(row.platform) + " " + std::to_string(row.width * row.scale) + "x" +
           std::to_string(row.height * row.scale) + " " + row.model;
}

PlayerRun RunRow(const DeviceRow& row, const std::string& configPath)
{
    std::ofstream config(configPath);
    config << "{\"platform\": " << row.platform << ", \"deviceModel\": \"" << row.model
           << "\", \"screenWidth\": " << row.width << ", \"screenHeight\": " << row.height
           << ", \"scale\": " << row.scale << "}\n";
    config.close();
    return RunPlayer(std::string("--bundle ") + ORVEX_GAME_DEVICE_BUNDLE +
                     " --fixed-clock --frames 3 --audio-output null --config " + configPath);
}

std::vector<std::string> ClassLines(const std::string& output)
{
    std::vector<std::string> lines;
    const std::string prefix = "Device class: ";
    for (size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at + 1))
        lines.push_back(output.substr(at + prefix.size(), output.find('\n', at) - at - prefix.size()));
    return lines;
}

TEST(DeviceClassPlayerTest, EachDeviceGetsItsClassLoggedOnceThoughAskedTwice)
{
    ScratchFolder folder;
    std::vector<std::future<PlayerRun>> runs;
    constexpr size_t kAtOnce = 4;
    std::vector<PlayerRun> results;
    for (size_t i = 0; i < std::size(kRows); ++i)
    {
        const std::string path = folder / ("device" + std::to_string(i) + ".json");
        runs.push_back(std::async(std::launch::async, RunRow, kRows[i], path));
        if (runs.size() == kAtOnce || i + 1 == std::size(kRows))
        {
            for (auto& run : runs)
                results.push_back(run.get());
            runs.clear();
        }
    }
    for (size_t i = 0; i < std::size(kRows); ++i)
    {
        SCOPED_TRACE(RowName(kRows[i]));
        EXPECT_EQ(results[i].status, 0) << results[i].output;
        EXPECT_EQ(ClassLines(results[i].output), std::vector<std::string>{kRows[i].expected}) << results[i].output;
    }
}
} // namespace
