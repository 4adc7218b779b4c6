#pragma once
// The YAML side of scene descriptions, over yaml-cpp: reading a file into a
// node tree (refusing text that is not UTF-8, YAML that does not parse and
// mappings with a key twice, which yaml-cpp would keep silently), and the
// small questions the compiler asks of nodes, each answer with the node's
// line.

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include <optional>
#include <string>

#include "Tools/SceneCompiler/Refusals.h"

// The text as a node tree; nothing, with the reason refused, when it is no
// YAML the compiler reads. The file name is the one refusals carry.
std::optional<YAML::Node> ParseYamlText(const std::string& text, const std::string& file, Refusals& refusals);
std::optional<YAML::Node> LoadYamlFile(const std::string& path, const std::string& file, Refusals& refusals);

// The line of the first byte that is not part of valid UTF-8 (or is a NUL);
// 0 when the text is valid.
int FindInvalidUtf8Line(const std::string& text);

// 1-based line of the node; 0 for a node made in code.
int LineOf(const YAML::Node& node);
// A scalar written in quotes: always text, never a number, a truth or null.
bool IsQuotedScalar(const YAML::Node& node);
bool IsNullNode(const YAML::Node& node);
// What the node is, for refusals: "a mapping", "a list", "nothing", "\"text\"".
std::string DescribeNode(const YAML::Node& node);

// Scalars read as numbers and truths; false when the node is no such scalar
// (or the number does not fit).
bool ReadInteger(const YAML::Node& node, long long& value);
bool ReadNumber(const YAML::Node& node, double& value);
bool ReadTruth(const YAML::Node& node, bool& value);
