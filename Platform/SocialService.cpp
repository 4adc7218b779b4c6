/*
 * Answers sign-in, friend, achievement, picture, board and score requests from one local data
 * file, with the delay and the failures of an online service acted out. A request queues its work
 * through Schedule, which settles at once whether the request fails and on which frame it is due.
 * AdvanceSocialFrame, each call of which counts as one frame, runs the due work on the shared
 * state and hands the answer to the completion. Requests that change data go through Rewrite,
 * which keeps memory and file in step. ConfigureSocialService comes first, since it resets the
 * state and loads the file; requests that need a player then fail until a sign-in has succeeded.
 */
#include "Platform/SocialService.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <sstream>
#include <utility>

namespace Platform
{
namespace
{
// Indexed by request number, so the order must be that of the kSocial request constants:
// SocialRequestByName returns an index from here, and it selects the same failure slot that
// Schedule reads with a constant.
constexpr const char* kRequestNames[kSocialRequestCount] = {
    "authenticate",     "loadFriends",       "loadPlayers",          "loadPhoto",
    "loadAchievements", "reportAchievement", "resetAchievements",    "loadDescriptions",
    "loadDescriptionImage", "reportScore",   "loadScores",        "loadBoards",
};
constexpr int64_t kSecondsPerDay = 86400;
// The largest count one score request may ask for; a larger one is refused, not cut down to this.
constexpr int kMaximumScoreCount = 100;

// One queued request. It holds its own copies of the parameters, so nothing the caller passed in
// has to outlive the call.
struct PendingCompletion
{
    // Compared with ServiceState::frame; the request runs in the first advance that reaches or
    // passes this number.
    long dueFrame;
    std::function<void()> run;
};

// The one state all requests share. Whoever reads or changes it holds the lock; completions and
// screen callbacks are called with it released.
struct ServiceState
{
    // Also guards the loading and cancelled flags of every SocialScoreLoad, which has no lock of
    // its own.
    std::recursive_mutex lock;
    SocialGame game;
    // Empty when no file is configured: changes then live in memory only. Pictures are looked up
    // relative to it.
    std::string gamePath;
    // Set when the file could not be read: every request fails with it.
    std::string unusable;
    // Set by a successful sign-in and cleared by ConfigureSocialService; a later sign-in that
    // fails leaves it as it is.
    bool authenticated = false;
    int completionFrames = 1;
    // Standing failures from the settings: each request of that kind meets it until the next
    // configuration.
    SocialError configuredFailures[kSocialRequestCount];
    // One-shot failures, with one slot for each kind, so setting a second before the first is used
    // replaces it.
    SocialError nextFailures[kSocialRequestCount];
    // Counts on across configurations; only its distance to a due frame matters.
    long frame = 0;
    std::vector<PendingCompletion> pending;
    // Indexed by SocialScreen. A screen counts as shown exactly while its callback is set.
    std::function<void()> screens[2];
};

// Built on first use, so callers do not depend on the order in which static objects are set up.
ServiceState& State()
{
    static ServiceState s_State;
    return s_State;
}

// The failed flag, not the code, marks an error, so a failure with code 0 still counts as one. A
// default SocialError means success.
SocialError MakeError(int code, std::string description)
{
    SocialError error;
    error.code = code;
    error.description = std::move(description);
    error.failed = true;
    return error;
}

// The failure a new request of the kind meets, if any; a one-shot one is
// used up. Under the lock.
SocialError TakeFailure(int request, bool needsPlayer)
{
    ServiceState& state = State();
    // The order decides which failure wins: one-shot, then configured, then unusable data, then
    // the missing sign-in. A test can thus force a chosen error even when the player is not signed
    // in.
    if (state.nextFailures[request].failed)
        return std::exchange(state.nextFailures[request], SocialError());
    if (state.configuredFailures[request].failed)
        return state.configuredFailures[request];
    if (!state.unusable.empty())
        return MakeError(kSocialErrorUnknown, "The game data is unusable: " + state.unusable);
    // Checked when the request is made, not when it is due: a request made right after
    // AuthenticateSocialPlayer, before that has completed, fails even though the sign-in will be
    // done by the time the answer arrives.
    if (needsPlayer && !state.authenticated)
        return MakeError(kSocialErrorNotAuthenticated, "The requested operation could not be completed because "
                                                      "local player has not been authenticated.");
    return SocialError();
}

// The work runs when due, under the lock; its answer is handed to the
// completion after the lock is let go, so a completion may ask again.
template <class Result>
void Schedule(int request, bool needsPlayer, std::function<Result(const SocialError&)> work,
              std::function<void(const Result&)> deliver)
{
    ServiceState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    // The failure is captured here and travels with the request, so one set later does not touch
    // requests already queued. The data, in contrast, is read when the work runs.
    SocialError failure = TakeFailure(request, needsPlayer);
    // With completionFrames 2, a request made at frame 5 is due at 7 and runs in the second
    // advance from now. 0 and 1 act alike, because an advance counts the frame up before it looks
    // for due work.
    state.pending.push_back({state.frame + state.completionFrames, [failure, work, deliver] {
                                 Result answer;
                                 {
                                     std::lock_guard<std::recursive_mutex> inner(State().lock);
                                     // The work is called for a failed request too; each one has
                                     // to check the failure first and pass it on.
                                     answer = work(failure);
                                 }
                                 deliver(answer);
                             }});
}

std::string FormatValue(int64_t value)
{
    return std::to_string(value);
}

bool IsFriend(const SocialGame& game, const std::string& id)
{
    return std::find(game.friends.begin(), game.friends.end(), id) != game.friends.end();
}

// The board's entries in the query's scopes, best first (ties: the
// earlier), ranked from 1.
std::vector<SocialRankedScore> RankBoard(const SocialGame& game, const SocialBoard& board, const SocialScoreQuery& query)
{
    // The oldest date that still counts, itself included. With today at 1700000000 the day scope
    // starts at 1699913600 and the week scope at 1699395200, so a score dated 1699000000 shows
    // only in the all-time scope.
    const int64_t oldest = query.timeScope == 0   ? game.date - kSecondsPerDay
                           : query.timeScope == 1 ? game.date - 7 * kSecondsPerDay
                                                  : INT64_MIN;
    std::vector<SocialRankedScore> ranked;
    for (const SocialScore& score : board.scores)
    {
        if (score.date < oldest)
            continue;
        // An empty list of ids means no filter on players, not that nobody matches.
        if (!query.playerIDs.empty() &&
            std::find(query.playerIDs.begin(), query.playerIDs.end(), score.player) == query.playerIDs.end())
            continue;
        // The friends scope includes the local player, who need not be in the friends list.
        if (query.playerScope == 1 && score.player != game.localPlayer.id && !IsFriend(game, score.player))
            continue;
        // The rank stays 0 here, because it is known only after the sort.
        ranked.push_back(
            {board.category, score.player, FormatValue(score.value), score.value, score.date, 0, score.context});
    }
    // Scores equal in both value and date keep the order they have in the board, which makes the
    // ranking repeatable.
    std::stable_sort(ranked.begin(), ranked.end(), [](const SocialRankedScore& a, const SocialRankedScore& b) {
        return a.value != b.value ? a.value > b.value : a.date < b.date;
    });
    // Ranks are positions and are not shared: values 900, 900 and 700 get 1, 2 and 3.
    // LoadSocialScores relies on this to cut out a range.
    for (size_t i = 0; i < ranked.size(); ++i)
        ranked[i].rank = static_cast<int>(i + 1);
    return ranked;
}

// Applies a change to a copy and writes it: the service's data changes only
// when the file did.
SocialError Rewrite(const std::function<void(SocialGame&)>& change)
{
    ServiceState& state = State();
    // The caller holds the lock from here to the assignment below, so no other change can come
    // between the copy and its return and be lost.
    SocialGame changed = state.game;
    change(changed);
    std::string error;
    // A failed write returns before the assignment, so the request reports the error and later
    // requests still see the old data. Without a path there is nothing to write and the change
    // succeeds in memory.
    if (!state.gamePath.empty() && !WriteSocialGame(state.gamePath, changed, error))
        return MakeError(kSocialErrorUnknown, error);
    state.game = std::move(changed);
    return SocialError();
}

// A request's answer and its error, handed to a two-argument completion.
template <class T>
using Answer = std::pair<T, SocialError>;

// Lets Schedule, which knows one result value, serve completions that take the data and the error
// apart.
template <class T>
std::function<void(const Answer<T>&)> DeliverAnswer(std::function<void(const T&, const SocialError&)> completion)
{
    return [completion](const Answer<T>& answer) { completion(answer.first, answer.second); };
}

using Bytes = Answer<std::string>;

// Shared by the photo and description pictures. It runs as part of a request's work, under the
// lock, because it reads gamePath.
Bytes ReadImage(const std::string& name, const SocialError& failure)
{
    Bytes answer;
    // The comma sets the error and then returns the whole answer, so the caller gets the failure
    // with no bytes. The other loaders use the same form.
    if (failure.failed)
        return answer.second = failure, answer;
    // Callers pass an empty name both for an unknown id and for an entry without a picture; the
    // two end in the same error.
    if (name.empty())
        return answer.second = MakeError(kSocialErrorNoPhoto, "The requested photo is not available."), answer;
    std::string error;
    if (!ReadSocialImage(State().gamePath, name, answer.first, error))
        answer.second = MakeError(kSocialErrorNoPhoto, error);
    return answer;
}
} // namespace

// The match is exact, including case; -1 stands for an unknown name.
int SocialRequestByName(const std::string& name)
{
    for (int i = 0; i < kSocialRequestCount; ++i)
    {
        if (name == kRequestNames[i])
            return i;
    }
    return -1;
}

// Splits a line such as "loadScores 3 Server busy" into request 10, code 3 and the text "Server
// busy". After false, the out parameters are not to be used.
bool ParseSocialFailureLine(const std::string& line, int& request, int& code, std::string& text)
{
    std::istringstream words(line);
    std::string name;
    // Read as a double so that a code like 2.5 is seen whole and refused; an integer read would
    // stop at 2 and leave ".5" to the text.
    double number = 0.0;
    // The bound keeps the cast to int below in range.
    if (line.size() > kMaximumSocialTextBytes || !(words >> name >> number) || number != std::floor(number) ||
        std::fabs(number) > 2147483647.0)
        return false;
    request = SocialRequestByName(name);
    if (request < 0)
        return false;
    code = static_cast<int>(number);
    // Skips the blanks after the code, then takes the rest of the line, inner spaces included.
    std::getline(words >> std::ws, text);
    return true;
}

// Starts over: data, sign-in, failures, screens and queue are reset before anything is read, so
// nothing of an earlier configuration survives a failed one.
bool ConfigureSocialService(const SocialSettings& settings, std::string& error)
{
    ServiceState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    state.game = SocialGame();
    // Without a game file this makes a sign-in fail with the not-authenticated error.
    state.game.localPlayer.authenticates = false;
    state.gamePath = settings.gameFile;
    state.unusable.clear();
    state.authenticated = false;
    state.completionFrames = std::max(settings.completionFrames, 0);
    // Requests still in the queue are dropped, and their completions are not called.
    state.pending.clear();
    for (int i = 0; i < kSocialRequestCount; ++i)
        state.configuredFailures[i] = state.nextFailures[i] = SocialError();
    state.screens[0] = state.screens[1] = nullptr;
    for (const std::string& line : settings.failures)
    {
        int request = -1, code = 0;
        std::string text;
        // A bad line stops the configuration before the game file is read. The message is also
        // kept in unusable, so later requests fail with it and none gets as far as Rewrite, which
        // would write empty data over the file.
        if (!ParseSocialFailureLine(line, request, code, text))
            return error = "\"" + line + "\" is not \"request code text\"", state.unusable = error, false;
        state.configuredFailures[request] = MakeError(code, text);
    }
    if (settings.gameFile.empty())
        return true;
    // Loaded into a local first, so a file refused halfway leaves no partial data in the state.
    SocialGame game;
    if (!LoadSocialGame(settings.gameFile, game, error))
        return state.unusable = error, false;
    state.game = std::move(game);
    return true;
}

void FailNextSocialRequest(int request, int code, const std::string& description)
{
    // Numbers outside the table are ignored, which includes the -1 that SocialRequestByName gives
    // for an unknown name.
    if (request < 0 || request >= kSocialRequestCount)
        return;
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().nextFailures[request] = MakeError(code, description);
}

// Takes the due requests out under the lock and runs them after releasing it. A completion may
// therefore make new requests; they join the queue and wait for a later call, even with a delay of
// 0.
void AdvanceSocialFrame()
{
    ServiceState& state = State();
    std::vector<PendingCompletion> due;
    {
        std::lock_guard<std::recursive_mutex> guard(state.lock);
        ++state.frame;
        // Stable, so requests due together complete in the order they were made.
        auto firstLater = std::stable_partition(state.pending.begin(), state.pending.end(),
                                                [&](const PendingCompletion& p) { return p.dueFrame <= state.frame; });
        due.assign(std::make_move_iterator(state.pending.begin()), std::make_move_iterator(firstLater));
        state.pending.erase(state.pending.begin(), firstLater);
    }
    for (PendingCompletion& completion : due)
        completion.run();
}

// Requests that an advance has already taken out to run no longer count.
size_t GetPendingSocialCompletions()
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return State().pending.size();
}

SocialLocalPlayerState GetSocialLocalPlayer()
{
    ServiceState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    const SocialLocalPlayer& player = state.game.localPlayer;
    return {player.id, player.alias, state.authenticated, player.underage};
}

int64_t GetSocialDate()
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return State().game.date;
}

void AuthenticateSocialPlayer(std::function<void(const SocialError&)> completion)
{
    Schedule<SocialError>(
        kSocialAuthenticate, false,
        [](const SocialError& failure) {
            // No lock is taken here: Schedule holds it around every work function, so they read
            // and change the state directly.
            ServiceState& state = State();
            if (failure.failed)
                return failure;
            const SocialLocalPlayer& player = state.game.localPlayer;
            // The user turned the service off: the sign-in ends, nobody signed in, nothing failed.
            if (player.disabled)
                return SocialError();
            // A player without an id cannot sign in either, since scores are stored under that id.
            // The file's own code and description are used where given, with defaults for a 0 code
            // and an empty text.
            if (!player.authenticates || player.id.empty())
                return MakeError(player.errorCode ? player.errorCode : kSocialErrorNotAuthenticated,
                                 player.errorDescription.empty() ? "The player did not sign in."
                                                                 : player.errorDescription);
            // Set before the completion is called, so requests made from inside that completion
            // already pass the sign-in check.
            state.authenticated = true;
            return SocialError();
        },
        completion);
}

void LoadSocialFriendIDs(std::function<void(const std::vector<std::string>&, const SocialError&)> completion)
{
    using Reply = Answer<std::vector<std::string>>;
    Schedule<Reply>(
        kSocialLoadFriends, true,
        [](const SocialError& failure) {
            return failure.failed ? Reply({}, failure) : Reply(State().game.friends, SocialError());
        },
        DeliverAnswer(std::move(completion)));
}

void LoadSocialPlayers(const std::vector<std::string>& ids,
                       std::function<void(const std::vector<SocialPlayer>&, const SocialError&)> completion)
{
    using Reply = Answer<std::vector<SocialPlayer>>;
    Schedule<Reply>(
        kSocialLoadPlayers, false,
        [ids](const SocialError& failure) {
            Reply answer;
            if (failure.failed)
                return answer.second = failure, answer;
            // Answers in the order of the ids and leaves unknown ones out without an error, so the
            // list can be shorter than the request and must be matched by id, not by position.
            for (const std::string& id : ids)
            {
                if (const SocialPlayer* player = State().game.FindPlayer(id))
                    answer.first.push_back(*player);
            }
            return answer;
        },
        DeliverAnswer(std::move(completion)));
}

void LoadSocialPhoto(const std::string& playerID,
                     std::function<void(const std::string& bytes, const SocialError&)> completion)
{
    Schedule<Bytes>(
        kSocialLoadPhoto, false,
        [playerID](const SocialError& failure) {
            const SocialPlayer* player = State().game.FindPlayer(playerID);
            return ReadImage(player ? player->photo : std::string(), failure);
        },
        DeliverAnswer(std::move(completion)));
}

void LoadSocialAchievements(
    std::function<void(const std::vector<SocialAchievementState>&, const SocialError&)> completion)
{
    using Reply = Answer<std::vector<SocialAchievementState>>;
    Schedule<Reply>(
        kSocialLoadAchievements, true,
        [](const SocialError& failure) {
            Reply answer;
            if (failure.failed)
                return answer.second = failure, answer;
            // Completion is not stored; it follows from the percent reaching 100.
            for (const SocialAchievement& a : State().game.achievements)
                answer.first.push_back({a.id, a.percent, a.percent >= 100.0, a.hidden, a.date});
            return answer;
        },
        DeliverAnswer(std::move(completion)));
}

// The percent only ever rises: with 50 stored, a report of 30 keeps 50 but still moves the date to
// today. The unnamed flag has no effect here.
void ReportSocialAchievement(const std::string& id, double percent, bool, std::function<void(const SocialError&)> completion)
{
    Schedule<SocialError>(
        kSocialReportAchievement, true,
        [id, percent](const SocialError& failure) {
            if (failure.failed)
                return failure;
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too. The limits are those of the file format, which would refuse the whole file over
            // one bad entry.
            if (!(percent >= 0.0 && percent <= 100.0) || id.empty() || id.size() > kMaximumSocialTextBytes)
                return MakeError(kSocialErrorInvalidParameter, "The achievement or its percent is not valid.");
            return Rewrite([&](SocialGame& game) {
                // Today as the data file gives it, not the system clock, so that dates agree with
                // the boards' day and week scopes.
                const int64_t date = game.date;
                for (SocialAchievement& achievement : game.achievements)
                {
                    if (achievement.id == id)
                    {
                        achievement.percent = std::max(achievement.percent, percent);
                        achievement.date = date;
                        return;
                    }
                }
                // An id not seen before is added as it is; it needs no matching description.
                game.achievements.push_back({id, percent, date, false});
            });
        },
        completion);
}

void ResetSocialAchievements(std::function<void(const SocialError&)> completion)
{
    Schedule<SocialError>(
        kSocialResetAchievements, true,
        [](const SocialError& failure) {
            // Removes the progress only; the descriptions stay.
            return failure.failed ? failure : Rewrite([](SocialGame& game) { game.achievements.clear(); });
        },
        completion);
}

void LoadSocialDescriptions(
    std::function<void(const std::vector<SocialAchievementDescription>&, const SocialError&)> completion)
{
    using Reply = Answer<std::vector<SocialAchievementDescription>>;
    Schedule<Reply>(
        kSocialLoadDescriptions, true,
        [](const SocialError& failure) {
            return failure.failed ? Reply({}, failure) : Reply(State().game.descriptions, SocialError());
        },
        DeliverAnswer(std::move(completion)));
}

void LoadSocialDescriptionImage(const std::string& id,
                                std::function<void(const std::string& bytes, const SocialError&)> completion)
{
    Schedule<Bytes>(
        kSocialLoadDescriptionImage, false,
        [id](const SocialError& failure) {
            // Stays empty when no description has the id, which ReadImage answers with the
            // no-photo error. The last match is the one kept.
            std::string image;
            for (const SocialAchievementDescription& description : State().game.descriptions)
                image = description.id == id ? description.image : image;
            return ReadImage(image, failure);
        },
        DeliverAnswer(std::move(completion)));
}

void ReportSocialScore(const std::string& category, int64_t value, int64_t context,
                       std::function<void(const SocialError&)> completion)
{
    Schedule<SocialError>(
        kSocialReportScore, true,
        [category, value, context](const SocialError& failure) {
            if (failure.failed)
                return failure;
            // The file keeps numbers a double carries exactly; anything more
            // would make it unreadable.
            if (value < -kLargestSocialScore || value > kLargestSocialScore || context < -kLargestSocialScore ||
                context > kLargestSocialScore)
                return MakeError(kSocialErrorInvalidParameter, "The score or its context is out of range.");
            // Unlike achievements, boards are not created by a report. Checking here also lets the
            // change below use the lookup's result directly: it works on a copy of this same data,
            // under the same lock.
            if (!State().game.FindBoard(category))
                return MakeError(kSocialErrorInvalidParameter, "The board \"" + category + "\" does not exist.");
            return Rewrite([&](SocialGame& game) {
                SocialBoard& board = *game.FindBoard(category);
                const std::string& player = game.localPlayer.id;
                for (SocialScore& score : board.scores)
                {
                    if (score.player == player)
                    {
                        // Only a better score replaces the entry, along with its date and context.
                        // With 900 stored, a report of 850 changes nothing and still succeeds.
                        if (value > score.value)
                            score = {player, value, game.date, context};
                        return;
                    }
                }
                board.scores.push_back({player, value, game.date, context});
            });
        },
        completion);
}

void LoadSocialBoards(std::function<void(const std::vector<SocialBoardTitle>&, const SocialError&)> completion)
{
    using Reply = Answer<std::vector<SocialBoardTitle>>;
    Schedule<Reply>(
        kSocialLoadBoards, true,
        [](const SocialError& failure) {
            Reply answer;
            if (failure.failed)
                return answer.second = failure, answer;
            for (const SocialBoard& board : State().game.boards)
                answer.first.push_back({board.category, board.title});
            return answer;
        },
        DeliverAnswer(std::move(completion)));
}

// Shared between the caller's handle and the queued request, so the caller may drop the handle and
// the request still completes.
struct SocialScoreLoad::State
{
    bool loading = true;
    bool cancelled = false;
};

bool SocialScoreLoad::IsLoading() const
{
    std::lock_guard<std::recursive_mutex> guard(Platform::State().lock);
    return m_State->loading;
}

// The request stays in the queue and its work still runs; only the completion is left out.
// Cancelling after the completion was called does not undo it.
void SocialScoreLoad::Cancel()
{
    std::lock_guard<std::recursive_mutex> guard(Platform::State().lock);
    m_State->cancelled = true;
    m_State->loading = false;
}

std::shared_ptr<SocialScoreLoad> LoadSocialScores(
    const SocialScoreQuery& query, std::function<void(const SocialScoreResult&, const SocialError&)> completion)
{
    auto load = std::make_shared<SocialScoreLoad>();
    load->m_State = std::make_shared<SocialScoreLoad::State>();
    using Reply = Answer<SocialScoreResult>;
    std::shared_ptr<SocialScoreLoad::State> state = load->m_State;
    Schedule<Reply>(
        kSocialLoadScores, true,
        [query, state](const SocialError& failure) {
            Reply answer;
            // Cleared before any check, so that IsLoading is already false inside the completion,
            // for failures as well.
            state->loading = false;
            if (failure.failed)
                return answer.second = failure, answer;
            SocialBoard* board = Platform::State().game.FindBoard(query.category);
            // Ranks start at 1, so from must as well. These checks also keep out scope values that
            // RankBoard would otherwise treat as all-time or as everyone.
            if (!board || query.from < 1 || query.count < 1 || query.count > kMaximumScoreCount ||
                query.playerScope < 0 || query.playerScope > 1 || query.timeScope < 0 || query.timeScope > 2)
                return answer.second = MakeError(kSocialErrorInvalidParameter, "The score request is not valid."),
                       answer;
            const SocialGame& game = Platform::State().game;
            std::vector<SocialRankedScore> ranked = RankBoard(game, *board, query);
            SocialScoreResult& result = answer.first;
            // The number of entries left after the query's filters, not the size of the board or
            // of the returned range.
            result.maximumRange = static_cast<uint32_t>(ranked.size());
            result.title = board->title;
            for (const SocialRankedScore& score : ranked)
            {
                // Looked for in the whole ranking, so the player's own score is returned even when
                // it lies outside the range asked for.
                if (score.player == game.localPlayer.id)
                    result.hasLocalScore = true, result.localScore = score;
                // From 11 with count 10 gives ranks 11 to 20, as 20 - 11 is 9. A range past the
                // end gives an empty list, not an error.
                if (score.rank >= query.from && score.rank - query.from < query.count)
                    result.scores.push_back(score);
            }
            return answer;
        },
        [completion, state](const Reply& answer) {
            bool cancelled;
            {
                // Read at the last moment before delivery, so a cancel made by an earlier
                // completion of the same frame still counts. The lock is released again before the
                // completion is called.
                std::lock_guard<std::recursive_mutex> guard(Platform::State().lock);
                cancelled = state->cancelled;
            }
            if (!cancelled)
                completion(answer.first, answer.second);
        });
    return load;
}

void ShowSocialScreen(SocialScreen screen, std::function<void()> finished)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    // Showing a screen that is already shown replaces its callback without calling the old one. An
    // empty callback leaves the screen counted as not shown.
    State().screens[screen] = std::move(finished);
}

bool IsSocialScreenShown(SocialScreen screen)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return static_cast<bool>(State().screens[screen]);
}

void FinishSocialScreens()
{
    std::function<void()> finished[2];
    {
        std::lock_guard<std::recursive_mutex> guard(State().lock);
        // Both screens are closed before either callback runs, so a callback sees them as finished
        // and may show one again, which then stays up until the next call.
        finished[0] = std::exchange(State().screens[0], nullptr);
        finished[1] = std::exchange(State().screens[1], nullptr);
    }
    for (auto& callback : finished)
    {
        if (callback)
            callback();
    }
}
} // namespace Platform
