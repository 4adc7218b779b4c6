#pragma once
// The stand-in for the phone's game service: the local player's sign-in,
// players, friends, achievements, their descriptions and pictures, and
// boards, answered as the phone answers, over the game file of
// Platform/SocialGame.h. No network: reports and resets rewrite the file.
//
// Every request returns at once; its completion runs a configured number of
// frames later (default 1), from AdvanceSocialFrame, which the shell calls
// once a frame on the main thread. A failure (a code and a text) comes from
// the configuration, for every request of one kind, or from a "social"
// event, for the next one; a file that could not be read fails every
// request. Thread-safe; completions run outside the service's lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/SocialGame.h"

namespace Platform
{
// The service's own error domain and codes.
constexpr const char* kSocialErrorDomain = "GKErrorDomain";
enum SocialErrorCode
{
    kSocialErrorUnknown = 1,
    kSocialErrorCancelled = 2,
    kSocialErrorCommunicationsFailure = 3,
    kSocialErrorNotAuthenticated = 6,
    kSocialErrorInvalidParameter = 17,
};
// A picture that is not there: the code the phone gives when a player has
// no photo.
constexpr int kSocialErrorNoPhoto = 3;

struct SocialError
{
    int code = 0;
    std::string description;
    std::string domain = kSocialErrorDomain;
    bool failed = false;
};

// The request kinds, as the configuration and events name them.
enum SocialRequest
{
    kSocialAuthenticate,
    kSocialLoadFriends,
    kSocialLoadPlayers,
    kSocialLoadPhoto,
    kSocialLoadAchievements,
    kSocialReportAchievement,
    kSocialResetAchievements,
    kSocialLoadDescriptions,
    kSocialLoadDescriptionImage,
    kSocialReportScore,
    kSocialLoadScores,
    kSocialLoadBoards,
    kSocialRequestCount,
};
// -1 for a name no request has.
int SocialRequestByName(const std::string& name);
// A "request code text" line: false unless it names a request and an
// integral code in the int range, within the text limit.
bool ParseSocialFailureLine(const std::string& line, int& request, int& code, std::string& text);

struct SocialSettings
{
    // Empty: a service with no game, whose player never signs in.
    std::string gameFile = {};
    int completionFrames = 1;
    // "request code text…" lines, each failing every request of its kind.
    std::vector<std::string> failures = {};
};
// Reads the game file: false with the message naming the entry, and the
// service then fails every request until configured again.
bool ConfigureSocialService(const SocialSettings& settings, std::string& error);
// The next request of that kind fails with the code and text.
void FailNextSocialRequest(int request, int code, const std::string& description);
// Runs the completions that are due; main thread, once a frame.
void AdvanceSocialFrame();
// Completions not yet run.
size_t GetPendingSocialCompletions();

// The local player as the service knows them now.
struct SocialLocalPlayerState
{
    std::string id;
    std::string alias;
    bool authenticated = false;
    bool underage = false;
};
SocialLocalPlayerState GetSocialLocalPlayer();
// Today as the game file has it: the date reports are made on.
int64_t GetSocialDate();

// Without an error the player may still not be signed in: the service was
// turned off (the game file's "disabled").
void AuthenticateSocialPlayer(std::function<void(const SocialError&)> completion);
void LoadSocialFriendIDs(std::function<void(const std::vector<std::string>&, const SocialError&)> completion);
// The players known by the IDs, in their order; unknown IDs are left out.
void LoadSocialPlayers(const std::vector<std::string>& ids,
                       std::function<void(const std::vector<SocialPlayer>&, const SocialError&)> completion);
// The picture's bytes; a player without one fails with kSocialErrorNoPhoto.
void LoadSocialPhoto(const std::string& playerID,
                     std::function<void(const std::string& bytes, const SocialError&)> completion);

struct SocialAchievementState
{
    std::string id;
    double percent = 0.0;
    bool completed = false;
    bool hidden = false;
    int64_t date = 0;
};
void LoadSocialAchievements(
    std::function<void(const std::vector<SocialAchievementState>&, const SocialError&)> completion);
void ReportSocialAchievement(const std::string& id, double percent, bool showsBanner,
                             std::function<void(const SocialError&)> completion);
void ResetSocialAchievements(std::function<void(const SocialError&)> completion);
void LoadSocialDescriptions(
    std::function<void(const std::vector<SocialAchievementDescription>&, const SocialError&)> completion);
void LoadSocialDescriptionImage(const std::string& id,
                                std::function<void(const std::string& bytes, const SocialError&)> completion);
// Keeps the player's best score of the board, with the context it came
// with. A value or context beyond ±2^53 is refused as an invalid parameter.
void ReportSocialScore(const std::string& category, int64_t value, int64_t context,
                       std::function<void(const SocialError&)> completion);
inline void ReportSocialScore(const std::string& category, int64_t value,
                              std::function<void(const SocialError&)> completion)
{
    ReportSocialScore(category, value, 0, std::move(completion));
}

struct SocialBoardTitle
{
    std::string category;
    std::string title;
};
// The boards in the file's order; the first is the default board.
void LoadSocialBoards(std::function<void(const std::vector<SocialBoardTitle>&, const SocialError&)> completion);

struct SocialRankedScore
{
    std::string category;
    std::string player;
    std::string formattedValue;
    int64_t value = 0;
    int64_t date = 0;
    int rank = 0;
    int64_t context = 0;
};

struct SocialScoreQuery
{
    std::string category;
    // Non-empty: only these players' scores.
    std::vector<std::string> playerIDs = {};
    int playerScope = 0; // 0 everyone, 1 friends (and the local player)
    int timeScope = 2;   // 0 today, 1 this week, 2 all time
    int from = 1;        // 1 or more
    int count = 10;      // 1 to 100
};

struct SocialScoreResult
{
    std::vector<SocialRankedScore> scores;
    bool hasLocalScore = false;
    SocialRankedScore localScore;
    // The number of ranked entries in the query's scopes.
    uint32_t maximumRange = 0;
    std::string title;
};

// One score load: loading until its completion ran. Cancelling drops the
// completion unrun.
class SocialScoreLoad
{
public:
    bool IsLoading() const;
    void Cancel();

private:
    friend std::shared_ptr<SocialScoreLoad> LoadSocialScores(
        const SocialScoreQuery&, std::function<void(const SocialScoreResult&, const SocialError&)>);
    struct State;
    std::shared_ptr<State> m_State;
};
std::shared_ptr<SocialScoreLoad> LoadSocialScores(
    const SocialScoreQuery& query, std::function<void(const SocialScoreResult&, const SocialError&)> completion);

// The two screens: shown until the user finishes ("social" event "finish").
enum SocialScreen
{
    kSocialAchievementsScreen,
    kSocialLeaderboardScreen,
};
void ShowSocialScreen(SocialScreen screen, std::function<void()> finished);
bool IsSocialScreenShown(SocialScreen screen);
// The user closes whatever screen is shown.
void FinishSocialScreens();
} // namespace Platform
