/*
 * Links the game's calls for sign-in, leaderboards, scores, achievements and profile photos to the
 * social service, and sends the results back as queued answers to one manager object. A typical
 * call checks that the service is available, starts a request and returns; the completion, wrapped
 * by OrFail, later answers with JSON or with the failure's own method name. A sign-in loads the
 * achievements into a state guarded by a mutex, and successful reports update it. Scores that
 * could not be sent wait in a file in the home folder until the next sign-in.
 */
#include "Platform/Plugins/GameCenterPackage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "Platform/Device.h"
#include "Platform/Folders.h"
#include "Platform/JsonPayload.h"
#include "Platform/Plugins/PluginFiles.h"
#include "Platform/Plugins/PluginHub.h"
#include "Platform/Plugins/PluginImages.h"
#include "Platform/Plugins/PluginShell.h"
#include "Platform/SocialService.h"
#include "Runtime/Logging/LogAssert.h"

namespace Platform
{
namespace GameCenterPackage
{
namespace
{
// The entry whose configured result, if there is one, decides IsAvailable in place of the system
// version.
constexpr const char* kAvailableEntry = "_gameCenterIsGameCenterAvailable";
constexpr const char* kLeaderboardScreen = "gameCenter.leaderboard";
constexpr const char* kAchievementsScreen = "gameCenter.achievements";
constexpr size_t kMaximumArchiveBytes = 256 * 1024;
// Counted with the ".png" suffix; PhotoFileName gives up on a longer name instead of cutting it,
// since two cut names could coincide.
constexpr size_t kMaximumFileNameBytes = 255;
constexpr int kMaximumScoresPerLoad = 100;

using Ids = std::vector<std::string>;
using Players = std::vector<SocialPlayer>;
using Boards = std::vector<SocialBoardTitle>;

// What is needed to send a score again: the board's category, the value and the context reported
// with it.
struct FailedScore
{
    std::string category;
    int64_t value = 0;
    int64_t context = 0;
};

// The mutex guards both fields below it. It is not recursive, so code holding it must release it
// before calling HeldAchievementsJson, which locks it again.
struct PackageState
{
    std::mutex mutex;
    // What the package holds after a sign-in, with later reports applied.
    std::vector<SocialAchievementState> achievements;
    // Off until ShowCompletionBannerForAchievements turns it on; only a reset turns it off.
    bool showsCompletionBanner = false;
};

// Never destroyed, so a completion that arrives late, even during exit, still finds the state and
// its mutex.
PackageState& State()
{
    static PackageState* state = new PackageState();
    return *state;
}

void Answer(const char* method, std::string text)
{
    QueuePluginAnswer(kGameCenterManagerObject, method, text);
}

// A service completion that answers a failure with the method and the
// service's text, and otherwise hands the values on.
template <class... Values, class Then>
std::function<void(const Values&..., const SocialError&)> OrFail(const char* failure, Then then)
{
    return [failure, then](const Values&... values, const SocialError& error) {
        if (error.failed)
            return Answer(failure, error.description);
        then(values...);
    };
}

// The fields of one JSON object, in the order they are added.
class JsonObject
{
public:
    JsonObject& Text(const char* key, const std::string& value)
    {
        AppendJsonString(Key(key), value);
        return *this;
    }
    JsonObject& Number(const char* key, int64_t value)
    {
        Key(key) += std::to_string(value);
        return *this;
    }
    JsonObject& Flag(const char* key, bool value)
    {
        Key(key) += value ? "true" : "false";
        return *this;
    }
    // Returns a closed copy and leaves the object itself open. With no fields added the result is
    // {}.
    std::string Done() { return m_Text + "}"; }

private:
    std::string& Key(const char* key)
    {
        // The text starts as a lone brace, so a length above 1 means that a field is already there
        // and a comma is due. Text("a", "b") followed by Number("n", 3) and Done gives
        // {"a":"b","n":3}.
        m_Text += m_Text.size() > 1 ? "," : "";
        AppendJsonString(m_Text, key);
        m_Text += ':';
        // Hands back the text itself, so the caller appends the value right behind the colon.
        return m_Text;
    }
    std::string m_Text = "{";
};

// The writer must return finished JSON for one item, as nothing is quoted or escaped here. No
// items give [].
template <class T, class Write>
std::string JsonArray(const std::vector<T>& items, Write write)
{
    std::string text = "[";
    for (size_t i = 0; i < items.size(); ++i)
        text += (i ? "," : "") + write(items[i]);
    return text + "]";
}

std::vector<std::string> SplitIdentifiers(const std::string& joined)
{
    std::vector<std::string> ids;
    if (joined.empty())
        return ids;
    std::stringstream parts(joined);
    for (std::string id; std::getline(parts, id, ',');)
        ids.push_back(id);
    // std::getline reports no empty part after a final comma, so it is added by hand: "a,b," gives
    // "a", "b" and an empty identifier, just as ",a" gives an empty one in front.
    if (joined.back() == ',')
        ids.emplace_back();
    return ids;
}

// Availability comes first: where the service is unavailable, the player counts as signed out
// whatever the social service holds.
bool SignedIn()
{
    return IsAvailable() && GetSocialLocalPlayer().authenticated;
}

std::string AchievementJson(const SocialAchievementState& achievement)
{
    return JsonObject()
        .Text("identifier", achievement.id)
        .Flag("completed", achievement.completed)
        .Flag("hidden", achievement.hidden)
        .Number("lastReportedDate", achievement.date)
        .Number("percentComplete", std::llround(achievement.percent))
        .Done();
}

// Builds the text under the lock, so a report that finishes meanwhile cannot change the list
// halfway through.
std::string HeldAchievementsJson()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return JsonArray(State().achievements, AchievementJson);
}

// The failed scores' archive ------------------------------------------------------

std::string ArchivePath()
{
    const std::string home = GetHomeFolder();
    return home.empty() ? std::string() : home + "/" + kFailedScoresFileName;
}

// The archive is outside input: what does not read is dropped with one
// line, and the next failure starts a new one.
std::vector<FailedScore> ReadArchive()
{
    std::vector<FailedScore> scores;
    const std::string path = ArchivePath();
    std::ifstream file(path, std::ios::binary);
    if (path.empty() || !file)
        return scores;
    // Room for one byte more than the limit, so a file that is too long reaches the parser as too
    // long and does not look like a complete text cut at the limit.
    std::string text(kMaximumArchiveBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Shortens the buffer to what was really read, which drops the zero bytes behind a short
    // file's text.
    text.resize(static_cast<size_t>(file.gcount()));
    JsonValue root;
    std::string error;
    if (!ParseJsonDocument(text, kMaximumArchiveBytes, 3, root, error) || root.kind != JsonValue::kArray)
    {
        PrintConsole("Game Center: the failed scores in %s do not read (%s); they are dropped\n",
                     kFailedScoresFileName, error.empty() ? "not an array" : error.c_str());
        return scores;
    }
    const double limit = static_cast<double>(kLargestSocialScore);
    for (const JsonValue& entry : root.items)
    {
        const JsonValue* category = entry.Find("category");
        const JsonValue* value = entry.Find("value");
        const JsonValue* context = entry.Find("context");
        // Accepts a present number without a fraction and within the limit: 12 passes, 12.5 does
        // not, since its floor is 12. The range is tested before the casts below because
        // converting a double that int64_t cannot hold is undefined.
        auto whole = [limit](const JsonValue* number) {
            return number && number->kind == JsonValue::kNumber && std::fabs(number->number) <= limit &&
                   number->number == std::floor(number->number);
        };
        // An unsuitable entry is skipped on its own and the others are still read.
        if (!category || category->kind != JsonValue::kString || category->text.size() > kMaximumSocialTextBytes ||
            !whole(value) || !whole(context))
            continue;
        scores.push_back({category->text, static_cast<int64_t>(value->number), static_cast<int64_t>(context->number)});
    }
    // New scores are appended at the end, so cutting at the front drops the oldest: two entries
    // over the maximum cost the first two.
    if (scores.size() > kMaximumFailedScores)
        scores.erase(scores.begin(), scores.end() - kMaximumFailedScores);
    return scores;
}

// Through a temporary file renamed over the archive; no scores removes it.
void WriteArchive(std::vector<FailedScore> scores)
{
    const std::string path = ArchivePath();
    if (path.empty())
        return;
    // Passed so that the filesystem calls report through it instead of throwing.
    std::error_code ignored;
    if (scores.empty())
    {
        std::filesystem::remove(path, ignored);
        return;
    }
    if (scores.size() > kMaximumFailedScores)
    {
        PrintConsole("Game Center: %zu failed scores are more than are kept; the oldest are dropped\n", scores.size());
        scores.erase(scores.begin(), scores.end() - kMaximumFailedScores);
    }
    const std::string text = JsonArray(scores, [](const FailedScore& score) {
        return JsonObject()
            .Text("category", score.category)
            .Number("value", score.value)
            .Number("context", score.context)
            .Done();
    });
    // Written beside the archive, so the final rename stays within one folder and the archive is
    // not seen half written.
    const std::string temporary = path + ".tmp";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    {
        // The inner block closes the file before it is renamed.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        // Flushing here brings out a write error while the old archive is still in place; the
        // temporary file is then removed and the old archive stays as it was.
        if (!file.flush())
        {
            PrintConsole("Game Center: the failed scores could not be kept in %s\n", kFailedScoresFileName);
            std::filesystem::remove(temporary, ignored);
            return;
        }
    }
    std::filesystem::rename(temporary, path, ignored);
}

// Reads the whole archive, appends and writes it back. Entries that ReadArchive skipped are
// therefore gone from the file after this.
void KeepFailedScore(const FailedScore& score)
{
    std::vector<FailedScore> scores = ReadArchive();
    scores.push_back(score);
    WriteArchive(std::move(scores));
}

// A score the service refused as invalid would fail again forever; any
// other failure (no player, no network) is sent again after a sign-in.
void Report(const FailedScore& score, bool answerFailure)
{
    // The score and the flag are captured by value, as the service may answer after the caller's
    // score is gone. A success is answered for first reports and resent ones alike.
    ReportSocialScore(score.category, score.value, score.context, [score, answerFailure](const SocialError& error) {
        if (!error.failed)
            return Answer("reportScoreDidFinish", score.category);
        if (error.code != kSocialErrorInvalidParameter)
            KeepFailedScore(score);
        // False for resent scores, whose failure was already answered when they were first
        // reported; they return to the archive in silence.
        if (answerFailure)
            Answer("reportScoreDidFail", score.category);
    });
}

void ResendFailedScores()
{
    std::vector<FailedScore> scores = ReadArchive();
    if (scores.empty())
        return;
    // Emptied before sending, because each score that fails again puts itself back through
    // KeepFailedScore. Left in place, the old entries would be doubled; cleared afterwards, the
    // ones just put back could be lost.
    WriteArchive({});
    for (const FailedScore& score : scores)
        Report(score, false);
}

// Photos ------------------------------------------------------------------------

// The service's picture, PNG or JPEG, kept as a PNG file that appears whole
// or not at all.
bool KeepPhoto(const std::string& bytes, const std::string& path, std::string& error)
{
    const std::string received = path + ".received";
    const std::string written = path + ".tmp";
    {
        std::ofstream file(received, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush())
            error = "cannot write " + received;
    }
    PluginImage image;
    // The chain stops at the first step that fails, so the error text is that step's own.
    bool kept = error.empty() && ReadPluginImage(received, image, error) && WritePluginPng(written, image, error);
    std::error_code failure;
    if (kept)
        std::filesystem::rename(written, path, failure);
    if (failure)
        kept = false, error = "cannot write " + path;
    // Both side files go whatever the outcome. After a successful rename the second no longer
    // exists, and removing a missing file is not an error.
    std::filesystem::remove(received, failure);
    std::filesystem::remove(written, failure);
    return kept;
}

// The photo file of the player in Documents; kept, and not fetched again,
// while it exists.
void LoadPhoto(const std::string& playerId)
{
    if (!IsSystemVersionAtLeast("5.0"))
        return Answer("loadProfilePhotoDidFail", "profile photos not available on this version of iOS");
    const std::string documents = DocumentsFolder();
    const std::string name = PhotoFileName(playerId);
    // The name is empty for an empty identifier and for one whose escaped form is too long.
    if (documents.empty() || name.empty())
        return Answer("loadProfilePhotoDidFail", "The photo has no place in the application's documents.");
    const std::string path = documents + "/" + name;
    std::error_code missing;
    // The overload with an error code makes a path that cannot be examined count as no file
    // instead of throwing.
    if (std::filesystem::is_regular_file(path, missing))
        return Answer("loadProfilePhotoDidLoad", path);
    LoadSocialPhoto(playerId, OrFail<std::string>("loadProfilePhotoDidFail", [path](const std::string& bytes) {
        std::string writeError;
        // OrFail covers only the service's failures, so one in storing the picture is answered
        // here, under the same method.
        if (!KeepPhoto(bytes, path, writeError))
            return Answer("loadProfilePhotoDidFail", "The photo could not be kept: " + writeError);
        Answer("loadProfilePhotoDidLoad", path);
    }));
}

// Players and scores ----------------------------------------------------------------

// The players known by the identifiers, with whether each is a friend of
// the local player's (none is while nobody is signed in).
void LoadPlayers(const Ids& ids, std::function<void(const Players&, const Ids& friends, const SocialError&)> completion)
{
    // Friends are asked for first and the players in that completion. The friends' error is left
    // aside, so only a failed look-up of the players reaches the caller as an error.
    LoadSocialFriendIDs([ids, completion](const Ids& friends, const SocialError&) {
        LoadSocialPlayers(ids, [friends, completion](const Players& players, const SocialError& error) {
            completion(players, friends, error);
        });
    });
}

bool Contains(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The alias fills both name fields, since it is the one name taken from the player here.
std::string PlayerJson(const SocialPlayer& player, const std::vector<std::string>& friends)
{
    return JsonObject()
        .Text("alias", player.alias)
        .Text("displayName", player.alias)
        .Flag("isFriend", Contains(friends, player.id))
        .Text("playerId", player.id)
        .Done();
}

void AnswerPlayers(const std::vector<std::string>& ids, bool loadProfileImages)
{
    // An empty list is answered at once, without a request to the service.
    if (ids.empty())
        return Answer("loadPlayerDataDidLoad", "[]");
    auto answer = [loadProfileImages](const Players& players, const Ids& friends) {
        Answer("loadPlayerDataDidLoad",
               JsonArray(players, [&friends](const SocialPlayer& player) { return PlayerJson(player, friends); }));
        // The photos are asked for after the players' answer has been queued, and each brings an
        // answer of its own. One failed photo does not affect the others or the players' data.
        if (loadProfileImages)
        {
            for (const SocialPlayer& player : players)
                LoadPhoto(player.id);
        }
    };
    LoadPlayers(ids, OrFail<Players, Ids>("loadPlayerDataDidFail", answer));
}

// The board asked for, or the game's first.
void WithBoard(const std::string& leaderboardId, const char* failure,
               std::function<void(const std::string& category)> then)
{
    // A given identifier is used unchecked against the game's boards, and the continuation runs
    // before WithBoard returns. Without one it runs from the boards' completion, so callers must
    // let it own what it needs.
    if (!leaderboardId.empty())
        return then(leaderboardId);
    LoadSocialBoards(OrFail<Boards>(failure, [failure, then](const Boards& boards) {
        if (boards.empty())
            return Answer(failure, "The game has no leaderboard.");
        then(boards.front().category);
    }));
}

// Scores as the package answers them: once the players' data has loaded,
// with their aliases and whether they are friends. A range load carries the
// board's size, a player's load the scores' contexts.
void LoadScores(const SocialScoreQuery& query, bool forPlayer, const char* loaded, const char* failure)
{
    LoadSocialScores(query, OrFail<SocialScoreResult>(failure, [forPlayer, loaded](const SocialScoreResult& result) {
        std::vector<std::string> ids;
        for (const SocialRankedScore& score : result.scores)
            ids.push_back(score.player);
        // The result is copied into the inner completion, because the reference handed to the
        // outer one need not last until the players arrive.
        LoadPlayers(ids, [result, forPlayer, loaded](const Players& players, const Ids& friends,
                                                     const SocialError& playersError) {
            // The scores go out all the same, without the players' names; the
            // failed look-up of the players behind them is answered on its
            // own, under a name the manager has no method for.
            if (playersError.failed)
                Answer("retrieveMatchesBestScoresDidFail", playersError.description);
            // Maps a player's id to the alias, so each score finds its name without another search
            // through the players.
            std::map<std::string, std::string> aliases;
            for (const SocialPlayer& player : players)
                aliases[player.id] = player.alias;
            // Capturing by reference is enough here, because JsonArray calls the writer for every
            // score before it returns.
            Answer(loaded, JsonArray(result.scores, [&](const SocialRankedScore& score) {
                       JsonObject object;
                       object.Text("category", score.category)
                           .Number("date", score.date)
                           .Text("formattedValue", score.formattedValue)
                           .Text("playerId", score.player)
                           .Number("rank", score.rank)
                           .Number("value", score.value);
                       if (forPlayer)
                           object.Number("context", score.context);
                       else
                           object.Number("maxRange", result.maximumRange);
                       auto alias = aliases.find(score.player);
                       // A score whose player did not load goes out without the alias and isFriend
                       // fields, so the receiver has to allow for their absence.
                       if (alias != aliases.end())
                           object.Text("alias", alias->second).Flag("isFriend", Contains(friends, score.player));
                       return object.Done();
                   }));
        });
    }));
}

// The game service's screen, over the game with the player paused until
// the user closes it ("social" event "finish").
void Show(SocialScreen screen, const char* kind)
{
    // The social screen is opened first, because the shell's screen ends as soon as the function
    // passed to it finds the social one no longer shown. In the other order it could end at once.
    // The completion is empty since closing is noticed through that function.
    ShowSocialScreen(screen, [] {});
    ShowPluginScreen({kind, "", [screen]() -> std::optional<std::string> {
                          return IsSocialScreenShown(screen) ? std::nullopt : std::optional<std::string>("closed");
                      }, nullptr});
}

// Queues the player's answer first, then starts loading the achievements and resends the kept
// scores. The resending does not wait for the achievements.
void OnSignedIn()
{
    Answer("playerDidAuthenticate", GetSocialLocalPlayer().alias);
    LoadSocialAchievements(OrFail<std::vector<SocialAchievementState>>(
        "loadAchievementsDidFail", [](const std::vector<SocialAchievementState>& achievements) {
        {
            // The block ends the lock before HeldAchievementsJson takes the same mutex; without it
            // this thread would lock it twice.
            std::lock_guard<std::mutex> lock(State().mutex);
            State().achievements = achievements;
        }
        Answer("achievementsDidLoad", HeldAchievementsJson());
    }));
    ResendFailedScores();
}
} // namespace

bool IsAvailable()
{
    // A configured result wins over the version: "1" and "true" mean available and any other text,
    // such as "0" or "yes", means not. With nothing configured the system must be at least 4.1.
    if (std::optional<std::string> configured = GetPluginResult(kAvailableEntry))
        return *configured == "1" || *configured == "true";
    return IsSystemVersionAtLeast("4.1");
}

// Does nothing, and answers nothing, where the service is unavailable.
void Authenticate()
{
    if (!IsAvailable())
        return;
    // A sign-in that ends with nobody signed in and no error: the user has
    // turned the service off. The manager has no method of that name.
    AuthenticateSocialPlayer(OrFail("playerAuthenticationFailed", [] {
        if (SignedIn())
            OnSignedIn();
        else
            Answer("gameCenterDisabled", "");
    }));
}

bool IsPlayerAuthenticated()
{
    return SignedIn();
}

// Empty while nobody is signed in, which sets that case apart from a player with an empty alias.
std::optional<std::string> PlayerAlias()
{
    return SignedIn() ? std::optional<std::string>(GetSocialLocalPlayer().alias) : std::nullopt;
}

std::optional<std::string> PlayerIdentifier()
{
    return SignedIn() ? std::optional<std::string>(GetSocialLocalPlayer().id) : std::nullopt;
}

// False also while nobody is signed in, so it does not by itself show that a player is of age.
bool IsUnderage()
{
    return SignedIn() && GetSocialLocalPlayer().underage;
}

// Loads the friends' ids and passes them to AnswerPlayers. Without a signed-in player the call
// ends with no answer at all.
void RetrieveFriends(bool loadProfileImages)
{
    if (!SignedIn())
        return;
    auto answer = [loadProfileImages](const Ids& friends) { AnswerPlayers(friends, loadProfileImages); };
    LoadSocialFriendIDs(OrFail<Ids>("loadPlayerDataDidFail", answer));
}

// Takes the ids as one text joined with commas; an empty text becomes an empty list and is
// answered with [].
void LoadPlayerData(const std::string& playerIds, bool loadProfileImages)
{
    if (IsAvailable())
        AnswerPlayers(SplitIdentifiers(playerIds), loadProfileImages);
}

void LoadProfilePhotoForLocalPlayer()
{
    if (!IsAvailable())
        return;
    // Here a missing sign-in is answered as a failure, unlike in RetrieveFriends, which returns
    // silently.
    if (!SignedIn())
        return Answer("loadProfilePhotoDidFail", "The local player has not signed in.");
    LoadPhoto(GetSocialLocalPlayer().id);
}

void LoadLeaderboardTitles()
{
    if (!IsAvailable())
        return;
    LoadSocialBoards(OrFail<Boards>("loadCategoryTitlesDidFail", [](const Boards& boards) {
        // One key per title, as the system's dictionary has it: a later
        // board of the same title is not listed.
        JsonObject titles;
        std::vector<std::string> seen;
        for (const SocialBoardTitle& board : boards)
        {
            // Two boards titled "Easy" with the categories b1 and b2 give {"Easy":"b1"}.
            if (!Contains(seen, board.title))
                titles.Text(board.title.c_str(), board.category), seen.push_back(board.title);
        }
        Answer("categoriesDidLoad", titles.Done());
    }));
}

// The true asks for a failure to be answered too, as this is the score's first report.
void ReportScore(int64_t score, int64_t context, const std::string& leaderboardId)
{
    if (IsAvailable())
        Report({leaderboardId, score, context}, true);
}

void IssueScoreChallenge(int64_t, int64_t, const std::string&, const std::string&, const std::string&)
{
    // The service has no challenges to send; the call is only recorded.
}

// The two arguments are ignored: the screen opens the same way for every board and time scope.
void ShowLeaderboard(int, const std::string&)
{
    if (IsAvailable())
        Show(kSocialLeaderboardScreen, kLeaderboardScreen);
}

void RetrieveScores(bool friendsOnly, int timeScope, int rangeStart, int rangeLength, const std::string& leaderboardId)
{
    if (!IsAvailable())
        return;
    // Everything is captured by copy, because the category may arrive only after this call has
    // returned.
    WithBoard(leaderboardId, "retrieveScoresDidFail", [=](const std::string& category) {
        LoadScores({category, {}, friendsOnly ? 1 : 0, timeScope, rangeStart, rangeLength}, false,
                   "retrieveScoresDidLoad", "retrieveScoresDidFail");
    });
}

void RetrieveScoresForPlayerId(const std::string& playerId, const std::string& leaderboardId)
{
    if (!IsAvailable())
        return;
    WithBoard(leaderboardId, "retrieveScoresForPlayerIdDidFail", [playerId](const std::string& category) {
        // Asks for one player by id, with the range starting at 1 and up to 100 scores. The true
        // puts each score's context in the answer where a range load has maxRange.
        LoadScores({category, {playerId}, 0, 2, 1, kMaximumScoresPerLoad}, true, "retrieveScoresForPlayerIdDidLoad",
                   "retrieveScoresForPlayerIdDidFail");
    });
}

void ReportAchievement(const std::string& achievementId, float percentComplete)
{
    if (!IsAvailable())
        return;
    bool banner = false;
    {
        // Reads the flag in a block of its own, so the lock is gone before the report starts; the
        // completion takes the same mutex and may run within that call.
        std::lock_guard<std::mutex> lock(State().mutex);
        banner = State().showsCompletionBanner && IsSystemVersionAtLeast("5.0");
    }
    const double percent = percentComplete;
    // Runs only after the service has accepted the report, so the held list does not show progress
    // that was refused.
    auto reported = [achievementId, percent] {
        {
            std::lock_guard<std::mutex> lock(State().mutex);
            std::vector<SocialAchievementState>& held = State().achievements;
            auto found = std::find_if(held.begin(), held.end(),
                                      [&](const SocialAchievementState& a) { return a.id == achievementId; });
            // Inserting can move the list's storage, so the iterator is taken from the insertion's
            // result. The zeros are placeholders that the next lines overwrite.
            if (found == held.end())
                found = held.insert(held.end(), {achievementId, 0.0, false, false, 0});
            // The latest report wins, even if it is lower: 100 followed by 40 leaves 40 and not
            // completed.
            found->percent = percent;
            found->completed = percent >= 100.0;
            found->date = GetSocialDate();
        }
        Answer("reportAchievementDidFinish", achievementId);
    };
    ReportSocialAchievement(achievementId, percent, banner, OrFail("reportAchievementDidFail", reported));
}

void SelectChallengeablePlayerIDsForAchievement(const std::string&, const std::string& playerIds)
{
    if (!IsAvailable() || !IsSystemVersionAtLeast("6.0"))
        return;
    // The friends among the players can be challenged.
    const Ids asked = SplitIdentifiers(playerIds);
    LoadSocialFriendIDs(OrFail<Ids>("selectChallengeablePlayerIDsDidFail", [asked](const Ids& friends) {
        Ids challengeable;
        for (const std::string& id : asked)
        {
            // Keeps the order asked for and drops repeats: "b,a,b" with both as friends gives
            // ["b","a"].
            if (Contains(friends, id) && !Contains(challengeable, id))
                challengeable.push_back(id);
        }
        Answer("selectChallengeablePlayerIDsDidFinish", JsonArray(challengeable, QuoteJson));
    }));
}

void IssueAchievementChallenge(const std::string&, const std::string&, const std::string&)
{
    // As with score challenges: recorded only.
}

// Answers from the held list without asking the service, so it is [] until a sign-in has loaded
// achievements or a report has succeeded.
void GetAchievements()
{
    if (IsAvailable())
        Answer("achievementsDidLoad", HeldAchievementsJson());
}

void ResetAchievements()
{
    if (!IsAvailable())
        return;
    // The held list is cleared only once the service confirms, so after a failed reset it still
    // stands.
    ResetSocialAchievements(OrFail("resetAchievementsDidFail", [] {
        {
            std::lock_guard<std::mutex> lock(State().mutex);
            State().achievements.clear();
        }
        Answer("resetAchievementsDidFinish", "");
    }));
}

void ShowAchievements()
{
    if (IsAvailable())
        Show(kSocialAchievementsScreen, kAchievementsScreen);
}

void RetrieveAchievementMetadata()
{
    if (!IsAvailable())
        return;
    LoadSocialDescriptions(OrFail<std::vector<SocialAchievementDescription>>(
        "retrieveAchievementsMetaDataDidFail", [](const std::vector<SocialAchievementDescription>& descriptions) {
        Answer("achievementMetadataDidLoad", JsonArray(descriptions, [](const SocialAchievementDescription& d) {
                   return JsonObject()
                       .Text("achievedDescription", d.achieved)
                       .Text("identifier", d.id)
                       .Flag("hidden", d.hidden)
                       .Number("maximumPoints", d.points)
                       .Text("title", d.title)
                       .Text("unachievedDescription", d.unachieved)
                       .Done();
               }));
    }));
}

// Takes effect for later reports only; ReportAchievement reads the flag when it is called and also
// requires system version 5.0.
void ShowCompletionBannerForAchievements()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().showsCompletionBanner = true;
}

// Turns a player's id into a file name by escaping each byte outside letters, digits, "-", "_" and
// ".": "G:12" becomes "G%3A12.png". A slash is escaped, so the id cannot lead into another folder,
// and so is "%", so two different ids do not end in one name.
std::string PhotoFileName(const std::string& playerId)
{
    if (playerId.empty())
        return std::string();
    std::string name;
    // Read as unsigned so that bytes from 0x80 up print as two hex digits and not as a
    // sign-extended number.
    for (const unsigned char c : playerId)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.')
            name += static_cast<char>(c);
        else
        {
            // Room for the percent sign, two digits and the terminating zero.
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
            name += escaped;
        }
    }
    name += ".png";
    // Measured after escaping: 83 escaped bytes make 253 characters with the suffix and fit, while
    // 84 make 256 and give an empty name.
    return name.size() > kMaximumFileNameBytes ? std::string() : name;
}

namespace
{
// Clears what is held in memory. The failed scores' archive and the photos are files and stay.
void Reset()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().achievements.clear();
    State().showsCompletionBanner = false;
}

// Initialising the constant is what registers Reset; its value is not read here.
const bool s_GameCenterFake = AddPluginFake({nullptr, nullptr, nullptr, &Reset});
} // namespace
} // namespace GameCenterPackage
} // namespace Platform
