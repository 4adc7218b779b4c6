#pragma once
// The stand-in for the phone's native plugin packages: what their entries
// were called with (a log for tests), what an entry returns (set by tests or
// the configuration), and their answers to scripts.
//
// An answer (target object, method, text) is due a number of frames after
// it was queued (1 unless given). At the platform services' frame step the
// due answers go, in the order they were queued, to one worker thread that
// hands each to the answer sink (the player's NativeSendMessage), as a
// package's own thread would. Nothing is answered inside an entry's call:
// delivering there would run scripts in the middle of the script that
// called the entry. The main thread never waits for the worker while
// delivery holds the script message queue's mutex, which the sink takes;
// under the fixed clock it waits at the frame step, before delivery.
//
// Every function may be called from any thread, but ResetPlugins only from
// the main one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
struct PluginCall
{
    std::string entry;
    std::vector<std::string> arguments;
};

struct PluginAnswer
{
    std::string target;
    std::string method;
    std::string text;
};

using PluginAnswerSink = void (*)(const char* target, const char* method, const char* text);

// Null drops answers (nothing installed, or the player has stopped).
void SetPluginAnswerSink(PluginAnswerSink sink);

// The log keeps the newest calls, this many at most. A player, where
// nobody reads it, switches it off (it is on until then).
constexpr size_t kMaximumRecordedPluginCalls = 16384;
void SetPluginCallLogging(bool enabled);
bool IsPluginCallLogging();
void RecordPluginCall(const char* entry, std::vector<std::string> arguments);
std::vector<PluginCall> TakePluginCalls();

// What an entry returns from now on; none gives the entry's empty result.
void SetPluginResult(const std::string& entry, std::optional<std::string> result);
std::optional<std::string> GetPluginResult(const std::string& entry);

void QueuePluginAnswer(std::string_view target, std::string_view method, std::string_view text, int afterFrames = 1);
void QueuePluginAnswer(const PluginAnswer& answer, int afterFrames = 1);
// The frame step: one frame passes, and what is due goes to the worker.
void StepPluginFrame();
// Runs that must repeat exactly (the fixed clock) have the step wait until
// the worker has handed the frame's answers over, so they are delivered in
// the frame they fall due, however the threads are scheduled. Off unless set.
void SetPluginAnswersSettleEachFrame(bool settle);
// Tests only, never from a delivery: blocks until the worker has handed
// every answer given to it to the sink.
void WaitForPluginAnswersHandedOver();
// Answers waiting for their frame or for the worker.
size_t GetPendingPluginAnswerCount();
// Forgets calls, results and pending answers, and the fakes' screens and
// state (tests, and start-up).
void ResetPlugins();
} // namespace Platform
