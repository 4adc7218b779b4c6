#pragma once
// The networking classes' log lines, by channel:
//
//     NetLogAlwaysError  an error, always
//     NetLogError        an error while the manager's debug level is 0 or more
//     NetLogInfo         a log entry at debug level 1 or more
//     NetLogFull         a log entry at debug level 2
//     NetLogAlways       a log entry, always
//
// The context, when given, is the instance ID of the object the line is
// about. Without a network manager the debug level counts as 0.

#include <string>

void NetLogAlwaysError(const std::string& message, int contextInstanceID = 0);
void NetLogError(const std::string& message, int contextInstanceID = 0);
void NetLogInfo(const std::string& message, int contextInstanceID = 0);
void NetLogFull(const std::string& message, int contextInstanceID = 0);
void NetLogAlways(const std::string& message, int contextInstanceID = 0);
// Whether NetLogInfo and NetLogFull lines are written now; lets call sites
// skip building a line nobody sees.
bool NetLogInfoEnabled();
bool NetLogFullEnabled();
