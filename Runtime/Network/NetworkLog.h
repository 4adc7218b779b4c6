#pragma once
// The networking classes' log lines, by channel:
//
//     NetLogAlwaysError  an error, always
//     NetLogError        an error while the manager's debug level is 0 or more
//     NetLogInfo         a log entry at debug level 1 or more
//     NetLogFull         a log entry at debug level 2
//     NetLogAlways       a log entry, always
//
//     NetLogError(message[, contextInstanceID]);
//
// The context, when given, is the instance ID of the object the line is
// about. Without a network manager the debug level counts as 0. Every line
// names the network manager as its source and the line of its call.

#include <string>

namespace NetworkLogDetail
{
void AlwaysError(int line, const std::string& message, int contextInstanceID = 0);
void Error(int line, const std::string& message, int contextInstanceID = 0);
void Info(int line, const std::string& message, int contextInstanceID = 0);
void Full(int line, const std::string& message, int contextInstanceID = 0);
void Always(int line, const std::string& message, int contextInstanceID = 0);
} // namespace NetworkLogDetail

#define NetLogAlwaysError(...) NetworkLogDetail::AlwaysError(__LINE__, __VA_ARGS__)
#define NetLogError(...) NetworkLogDetail::Error(__LINE__, __VA_ARGS__)
#define NetLogInfo(...) NetworkLogDetail::Info(__LINE__, __VA_ARGS__)
#define NetLogFull(...) NetworkLogDetail::Full(__LINE__, __VA_ARGS__)
#define NetLogAlways(...) NetworkLogDetail::Always(__LINE__, __VA_ARGS__)

// Whether NetLogInfo and NetLogFull lines are written now; lets call sites
// skip building a line nobody sees.
bool NetLogInfoEnabled();
bool NetLogFullEnabled();
