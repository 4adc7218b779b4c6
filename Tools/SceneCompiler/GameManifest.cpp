/*
 * Turns the text of the manifest and of the asset list into structures that keep the line number
 * of each entry, so a later refusal can point back at it. Both parsers hand a lambda to
 * ForEachLine, which checks the encoding, splits the lines into words and counts them; the lambda
 * judges one line at a time. A bad line is refused and reading goes on, so one run can report
 * several. The structures may be partly filled when a parser returns false.
 */
#include "Tools/SceneCompiler/GameManifest.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "Tools/SceneCompiler/SceneYaml.h"

namespace
{
// Also the candidates for DidYouMean. A key added here needs its own branch in ParseGameManifest,
// or its lines pass the check and are dropped silently.
const std::vector<std::string> kManifestKeys = {"scene", "assembly", "order", "tag", "layer", "assets", "events",
                                                "settings"};
const std::vector<std::string> kAssetKinds = {"tone", "music", "atlas", "animation", "clip", "text"};

// from_chars takes no leading plus, so one is stepped over: "+10" gives 10. The whole word must be
// used up, so "10x" fails, as does a number too large for an int; value then keeps what it held.
bool ReadManifestInt(const std::string& word, int& value)
{
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data() + (!word.empty() && word[0] == '+'), end, value);
    return error == std::errc() && stop == end && !word.empty();
}

template <class Handle>
bool ForEachLine(const std::string& text, const std::string& file, Refusals& refusals, Handle handle)
{
    // The list may already hold refusals from other files, so the result compares counts instead
    // of asking whether it is empty.
    const size_t before = refusals.Count();
    if (const int line = FindInvalidUtf8Line(text))
    {
        refusals.Add(file, line, "the text is not valid UTF-8");
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // Blank and comment lines yield no words but still advance the number, which keeps
        // refusals in step with the file.
        const std::vector<std::string> words = SplitLineWords(line);
        if (!words.empty())
            handle(words, number);
    }
    return refusals.Count() == before;
}
} // namespace

bool IsPathInsideFolder(const std::string& relative)
{
    // Judged from the text alone, part by part: "a/../b" is refused although it would end up
    // inside, while "a..b" is an ordinary name.
    const std::filesystem::path path(relative);
    return !relative.empty() && !path.is_absolute() && std::find(path.begin(), path.end(), "..") == path.end();
}

std::vector<std::string> SplitLineWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;)
    {
        // Only a word's first character counts, so "colours=#E03030FF" stays whole.
        if (word[0] == '#')
            break;
        words.push_back(word);
    }
    return words;
}

bool ParseGameManifest(const std::string& text, GameManifest& manifest, Refusals& refusals)
{
    const std::string& file = manifest.file;
    // An empty value means not given yet, which works because a word is never empty. After a
    // repeat the later line replaces the earlier one.
    auto single = [&](ManifestEntry& entry, const std::string& key, const std::string& value, int line) {
        if (!entry.value.empty())
            refusals.Add(file, line, "\"" + key + "\" is given twice (first on line " + std::to_string(entry.line) + ")");
        entry = {value, line};
    };
    std::map<std::string, int> orderLines;
    return ForEachLine(text, file, refusals, [&](const std::vector<std::string>& words, int line) {
        const std::string& key = words[0];
        // The count includes the key itself, hence the minus one in the message below.
        const size_t expected = key == "order" || key == "layer" ? 3 : 2;
        if (std::find(kManifestKeys.begin(), kManifestKeys.end(), key) == kManifestKeys.end())
        {
            refusals.Add(file, line, "unknown manifest line \"" + key + "\"" + DidYouMean(key, kManifestKeys));
            return;
        }
        if (words.size() != expected)
        {
            refusals.Add(file, line, "\"" + key + "\" takes " + std::to_string(expected - 1) +
                                         (expected == 2 ? " word" : " words") + ", not " +
                                         std::to_string(words.size() - 1));
            return;
        }
        if ((key == "assets" || key == "events" || key == "settings") && !IsPathInsideFolder(words[1]))
        {
            refusals.Add(file, line, "\"" + words[1] + "\" lies outside the game's folder");
            return;
        }
        if (key == "scene")
            manifest.scenes.push_back({words[1], line});
        else if (key == "assembly")
            manifest.assemblies.push_back({words[1], line});
        else if (key == "tag")
            manifest.tags.push_back({words[1], line});
        else if (key == "settings")
            manifest.settings.push_back({words[1], line});
        else if (key == "assets")
            single(manifest.assets, key, words[1], line);
        else if (key == "events")
            single(manifest.events, key, words[1], line);
        else if (key == "order")
        {
            ScriptOrderEntry entry{words[1], 0, line};
            // A line whose number is bad never reaches orderLines, so a later correct line for
            // that class is not called a second order.
            if (!ReadManifestInt(words[2], entry.order))
                refusals.Add(file, line, "the order of " + words[1] + " is a whole number, not \"" + words[2] + "\"");
            else if (auto [first, added] = orderLines.insert({words[1], line}); !added)
                refusals.Add(file, line, words[1] + " is given two orders (the first on line " +
                                             std::to_string(first->second) + ")");
            else
                manifest.orders.push_back(entry);
        }
        else if (key == "layer")
        {
            LayerEntry entry{0, words[2], line};
            if (!ReadManifestInt(words[1], entry.layer) || entry.layer < 8 || entry.layer > 31)
                refusals.Add(file, line, "a layer of the game is a number from 8 to 31, not \"" + words[1] + "\"");
            else
                manifest.layers.push_back(entry);
        }
    });
}

bool ParseAssetList(const std::string& text, const std::string& file, std::vector<AssetLine>& assets,
                    Refusals& refusals)
{
    return ForEachLine(text, file, refusals, [&](const std::vector<std::string>& words, int line) {
        AssetLine asset{words[0], words.size() > 1 ? words[1] : std::string(), {}, line};
        if (std::find(kAssetKinds.begin(), kAssetKinds.end(), asset.kind) == kAssetKinds.end())
        {
            refusals.Add(file, line, "unknown kind of asset \"" + asset.kind + "\"" + DidYouMean(asset.kind, kAssetKinds));
            return;
        }
        // A word with "=" here means the path was left out, as in "tone seconds=0.25".
        if (asset.path.empty() || asset.path.find('=') != std::string::npos)
        {
            refusals.Add(file, line, "a " + asset.kind + " line names its resource path first");
            return;
        }
        std::set<std::string> keys;
        for (size_t i = 2; i < words.size(); ++i)
        {
            const size_t equals = words[i].find('=');
            if (equals == std::string::npos || equals == 0)
            {
                refusals.Add(file, line, "\"" + words[i] + "\" is no setting (key=value)");
                return;
            }
            std::string key = words[i].substr(0, equals);
            if (!keys.insert(key).second)
            {
                refusals.Add(file, line, "\"" + key + "\" is given twice");
                return;
            }
            // Split at the first "=", so "a=b=c" gives key "a" and value "b=c"; "a=" gives an
            // empty value.
            asset.settings.emplace_back(std::move(key), words[i].substr(equals + 1));
        }
        // Reached only when all the settings passed, so a refused line adds no half-read asset.
        assets.push_back(std::move(asset));
    });
}
