#pragma once
// How long a movie runs, from its ISO media file's movie header ("mvhd" in
// "moov"). The stand-in movie player decodes no frames: nothing here needs
// them, only the length. The file is outside input: the box walk is bounded
// (box count, nesting, every box inside its parent and the file), and any
// fault is a reason, never a read past the end.

#include <string>

namespace Platform
{
// The duration in seconds, or false with the reason in error (the reason
// names no path, so it can be logged).
bool ReadMovieDuration(const std::string& path, double& seconds, std::string& error);
// The same for a file's bytes already in memory.
bool ParseMovieDuration(const std::string& bytes, double& seconds, std::string& error);

// The smallest file the reader takes: "ftyp", then "moov" holding an "mvhd"
// (version 0, 1000 units a second) of the length given. For tests and the
// sample bundle.
std::string MakeMovieFile(double seconds);
} // namespace Platform
