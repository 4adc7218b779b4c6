/*
 * Carries Game Center requests from scripts to the platform's social service and brings the
 * answers back. Answers are wrapped by OnMainThread, then turned into script records, arrays or
 * textures and passed to static methods of GameCenterPlatform, either at once or by name through
 * the callback queue. The support record and the achievement cache are shared by the requests,
 * made on demand and dropped by ResetGameCenter. A leaderboard keeps its own request in a native
 * holder that its script object points to.
 */
#include "PlatformDependent/iPhonePlayer/GameCenter/iPhoneGameCenter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include "Platform/Device.h"
#include "Platform/SocialService.h"
#include "PlatformDependent/iPhonePlayer/GameCenter/GameCenterCallbackQueue.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

namespace
{
constexpr const char* kNamespace = "OrvexEngine.SocialPlatforms.GameCenter";
constexpr int kPlaceholderSize = 76;
constexpr int kPlaceholderFormat = 5;
// Script texts longer than the service takes are refused, not cut.
constexpr size_t kMaximumArgumentBytes = Platform::kMaximumSocialTextBytes;

// Made by the first GetGameCenterSupport call. It owns the GC handle of the user image, so the
// handle must be freed before this is reset.
std::unique_ptr<GameCenterSupport> s_Support;
// Identifier → achievement as last known; absent until the first load or report.
std::unique_ptr<std::map<std::string, Platform::SocialAchievementState>> s_AchievementCache;

bool SystemAtLeast(const char* version)
{
    // The named version itself counts as reached.
    return CompareDottedVersions(Platform::GetSystemVersion().c_str(), version) >= 0;
}

// Script calls --------------------------------------------------------------

MonoClass* SocialClass(const char* name)
{
    return FindClassInAllAssemblies(kNamespace, name);
}

void CallPlatform(const char* method, void** arguments)
{
    // The class is looked up on each call, and a missing one is logged and skipped. A caller that
    // waits for an answer then gets none.
    MonoClass* klass = SocialClass("GameCenterPlatform");
    if (!klass)
    {
        ErrorString(std::string("The script class GameCenterPlatform is missing; \"") + method + "\" is not called.");
        return;
    }
    CallStaticMonoMethodByName(klass, method, arguments);
}

void CallPlatform(const char* method, int value)
{
    // The runtime takes a value argument by its address, and the parameter lives until the call
    // returns. The value kGameCenterNoArgument selects a null argument list, so -1000 can never
    // reach a script as a number.
    void* arguments[] = {&value};
    CallPlatform(method, value == kGameCenterNoArgument ? nullptr : arguments);
}

void DeliverQueued(const std::string& method, int value)
{
    CallPlatform(method.c_str(), value);
}

// Records ---------------------------------------------------------------------

// One transfer record's class and where its fields lie in an unboxed value.
class Record
{
public:
    // A missing class leaves a null class and size 0. Set then does nothing and NewArray gives
    // null, but code that boxes a value or passes it by address has to test GetClass first.
    explicit Record(const char* className) : m_Class(SocialClass(className))
    {
        if (m_Class)
            m_Size = mono_class_value_size(m_Class, nullptr);
    }

    MonoClass* GetClass() const { return m_Class; }
    int GetSize() const { return m_Size; }

    void Set(uint8_t* value, const char* field, const void* data, size_t size) const
    {
        // A field the script class does not have is skipped, leaving its bytes as they were.
        MonoClassField* f = m_Class ? mono_class_get_field_from_name(m_Class, field) : nullptr;
        if (!f)
            return;
        // Mono counts field offsets from the start of the boxed object, header included, while
        // value points at the bare data. With a 16-byte header, a field at offset 24 lies 8 bytes
        // into the value. The size given must match the width of the script field.
        std::memcpy(value + mono_field_get_offset(f) - sizeof(MonoObject), data, size);
    }
    void SetString(uint8_t* value, const char* field, const std::string& text) const
    {
        // What is stored is the reference, so its size is that of a pointer and not of the text.
        MonoString* string = CreateScriptingString(text);
        Set(value, field, &string, sizeof(string));
    }
    void SetObject(uint8_t* value, const char* field, MonoObject* object) const
    {
        Set(value, field, &object, sizeof(object));
    }
    void SetInt(uint8_t* value, const char* field, int32_t number) const { Set(value, field, &number, sizeof(number)); }

    // An array of count records; null when the script class is missing.
    MonoArray* NewArray(size_t count) const
    {
        return m_Class ? mono_array_new(mono_domain_get(), m_Class, count) : nullptr;
    }
    uint8_t* Element(MonoArray* array, size_t index) const
    {
        // Records lie inline in the array, m_Size bytes apart, so the result can be filled like a
        // bare value. The array must come from NewArray of this same record.
        return reinterpret_cast<uint8_t*>(mono_array_addr_with_size(array, m_Size, index));
    }

private:
    MonoClass* m_Class = nullptr;
    int m_Size = 0;
};

// Unboxed records live on the stack while they are handed over, where the
// collector sees the references in them.
constexpr int kMaximumRecordBytes = 128;

int32_t Seconds32(int64_t seconds)
{
    // Clamps to what a 32-bit script field holds: -5 becomes 0 and 3000000000 becomes 2147483647.
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(seconds, 0), INT32_MAX));
}

// Fills an array element or a stack record alike, since both are bare values. The score value is
// copied at its native width, unlike the date, which goes through Seconds32.
void FillScore(const Record& record, uint8_t* value, const Platform::SocialRankedScore& score)
{
    record.SetString(value, "m_Category", score.category);
    record.Set(value, "m_Value", &score.value, sizeof(score.value));
    record.SetInt(value, "m_Date", Seconds32(score.date));
    record.SetString(value, "m_FormattedValue", score.formattedValue);
    record.SetString(value, "m_PlayerID", score.player);
    record.SetInt(value, "m_Rank", score.rank);
}

MonoArray* ScoreArray(const std::vector<Platform::SocialRankedScore>& scores, bool log)
{
    const Record record("GcScoreData");
    MonoArray* array = record.NewArray(scores.size());
    // A null array ends the loop at once, so with the script class missing nothing is logged
    // either and the caller passes null on.
    for (size_t i = 0; array && i < scores.size(); ++i)
    {
        if (log)
            PrintConsole("Nr %d: %s - %s - %lld\n", static_cast<int>(i), MaskPlayerText(scores[i].player).c_str(),
                         scores[i].formattedValue.c_str(), static_cast<long long>(scores[i].date));
        FillScore(record, record.Element(array, i), scores[i]);
    }
    return array;
}

// Textures ------------------------------------------------------------------

MonoObject* NewPlaceholder()
{
    Texture2D* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    if (!texture)
        return nullptr;
    texture->AllocateImage(kPlaceholderSize, kPlaceholderSize, kPlaceholderFormat, 0, 1);
    return ObjectToScriptingObject(texture);
}

MonoObject* TextureFromBytes(const std::string& bytes)
{
    Texture2D* texture = CreateObject<Texture2D>(kAfterLoadCreatedInCode, kMemTexture);
    if (!texture)
        return nullptr;
    texture->AllocateImage(1, 1, kPlaceholderFormat, 0, 1);
    LoadMemoryBufferIntoTexture(*texture, bytes.data(), bytes.size(), false);
    return ObjectToScriptingObject(texture);
}

// A photo answer as a texture: the placeholder when there is no photo.
MonoObject* ImageFromPhoto(const std::string& bytes, const Platform::SocialError& error)
{
    if (error.failed)
    {
        PrintConsole("Failed to download image: %s\n", error.description.c_str());
        if (error.domain == Platform::kSocialErrorDomain && error.code == Platform::kSocialErrorNoPhoto)
            PrintConsole("The user probably does not have a profile photo set up\n");
        // A failed answer may still bring bytes, which are then used as the image. Only a failure
        // without bytes gives the placeholder.
        if (bytes.empty())
            return NewPlaceholder();
        PrintConsole("Using cached image\n");
    }
    return TextureFromBytes(bytes);
}

void SetUserImage(MonoObject* image)
{
    GameCenterSupport& support = GetGameCenterSupport();
    // The old handle goes first, otherwise its texture would stay reachable for good. The new one
    // is strong but not pinned, and a null image is stored as handle 0.
    if (support.userImageHandle)
        mono_gchandle_free(support.userImageHandle);
    support.userImageHandle = image ? mono_gchandle_new(image, false) : 0;
}

// Completions from the service, brought to the main thread.
template <class... Arguments>
std::function<void(const Arguments&...)> OnMainThread(
    std::type_identity_t<std::function<void(const Arguments&...)>> completion)
{
    // The type identity in the parameter keeps the argument types from being deduced, so callers
    // name them and can pass a plain lambda.
    return [completion](const Arguments&... arguments) {
        // The arguments are captured by value: the completion may run a frame later, when the
        // references given by the service can be gone.
        RunGameCenterCompletionOnMainThread([completion, arguments...] { completion(arguments...); });
    };
}

bool PlainArgument(const std::string& text)
{
    // The limit counts bytes, not characters, and a text of exactly the limit still passes.
    return !text.empty() && text.size() <= kMaximumArgumentBytes;
}

// Players ---------------------------------------------------------------------

void TriggerUsersCallback(bool friends)
{
    if (friends)
        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueGameCenterCallback("TriggerUsersCallbackWrapper");
}

// Clears the script's list with the new count, hands over the records by index and then, from
// system 5.0, asks for each photo. A record goes to the script before its photo is requested,
// because an answer arriving on the main thread runs at once and sets the image at that same
// index.
void ProcessUsers(const std::vector<Platform::SocialPlayer>& players, bool friends)
{
    const int count = static_cast<int>(players.size());
    CallPlatform(friends ? "ClearFriends" : "ClearUsers", count);
    const bool photos = SystemAtLeast("5.0");
    const Record record("GcUserProfileData");
    // A record too large for the stack buffer, or without a class, cannot be handed over. The
    // final callback is still queued, so the script's wait ends.
    if (!record.GetClass() || record.GetSize() > kMaximumRecordBytes)
        return TriggerUsersCallback(friends);
    // One count per load: overlapping loads do not finish each other.
    auto answered = std::make_shared<int>(0);
    for (int i = 0; i < count; ++i)
    {
        // Zeroed so that fields not set below reach the script as null or 0.
        alignas(8) uint8_t value[kMaximumRecordBytes] = {};
        record.SetString(value, "m_UserName", players[i].alias);
        record.SetString(value, "m_UserID", players[i].id);
        record.SetInt(value, "m_IsFriend", friends ? 1 : 0);
        // Without photo support the placeholder is final. With it the image stays null until the
        // photo answer sets it.
        record.SetObject(value, "m_Image", photos ? nullptr : NewPlaceholder());
        int index = i;
        void* arguments[] = {value, &index};
        CallPlatform(friends ? "SetFriends" : "SetUser", arguments);
        if (!photos)
            continue;
        // The completion captures its index and a shared counter by value, since the players and
        // this loop are gone by the time a late answer runs.
        Platform::LoadSocialPhoto(
            players[i].id, OnMainThread<std::string, Platform::SocialError>(
                               [i, count, friends, answered](const std::string& bytes, const Platform::SocialError& e) {
                                   MonoObject* image = ImageFromPhoto(bytes, e);
                                   int index = i;
                                   void* imageArguments[] = {image, &index};
                                   CallPlatform(friends ? "SetFriendImage" : "SetUserImage", imageArguments);
                                   // Failed photos count too, so three players finish on the third
                                   // answer whatever the outcomes. The counter needs no lock
                                   // because these completions run on the main thread only.
                                   if (++*answered == count)
                                       TriggerUsersCallback(friends);
                               }));
    }
    // With no players or no photo support there is no photo answer to finish the load, so it
    // finishes here. In the remaining case the last photo does it, which keeps the callback to one
    // per load.
    if (count == 0 || !photos)
        TriggerUsersCallback(friends);
}

void LoadUsers(const std::vector<std::string>& ids, bool friends)
{
    // An empty list is answered without asking the service. Neither this nor a failed answer
    // reaches ProcessUsers, so the script's earlier list is not cleared.
    if (ids.empty())
        return TriggerUsersCallback(friends);
    Platform::LoadSocialPlayers(ids, OnMainThread<std::vector<Platform::SocialPlayer>, Platform::SocialError>(
                                         [friends](const std::vector<Platform::SocialPlayer>& players,
                                                   const Platform::SocialError& error) {
                                             if (error.failed || players.empty())
                                             {
                                                 PrintConsole("Error while loading user list\n");
                                                 return TriggerUsersCallback(friends);
                                             }
                                             ProcessUsers(players, friends);
                                         }));
}

// Achievements ------------------------------------------------------------------

MonoArray* CacheAchievements(const std::vector<Platform::SocialAchievementState>& achievements, bool log)
{
    // A fresh map replaces the old one, so achievements absent from this answer are forgotten. If
    // an identifier occurs twice, the later entry wins.
    s_AchievementCache = std::make_unique<std::map<std::string, Platform::SocialAchievementState>>();
    const Record record("GcAchievementData");
    MonoArray* array = record.NewArray(achievements.size());
    for (size_t i = 0; i < achievements.size(); ++i)
    {
        const Platform::SocialAchievementState& a = achievements[i];
        if (log)
            PrintConsole("Nr %d: %s - %d - %lld\n", static_cast<int>(i), a.id.c_str(), a.completed ? 1 : 0,
                         static_cast<long long>(a.date));
        else
            PrintConsole("Adding to cache %s - %f\n", a.id.c_str(), a.percent);
        (*s_AchievementCache)[a.id] = a;
        // The cache entry is already stored at this point, so reporting works even when the script
        // class is missing and no array can be returned.
        if (!array)
            continue;
        uint8_t* value = record.Element(array, i);
        record.SetString(value, "m_Identifier", a.id);
        record.Set(value, "m_PercentCompleted", &a.percent, sizeof(a.percent));
        record.SetInt(value, "m_Completed", a.completed ? 1 : 0);
        record.SetInt(value, "m_Hidden", a.hidden ? 1 : 0);
        record.SetInt(value, "m_LastReportedDate", Seconds32(a.date));
    }
    return array;
}

void ReportWithCache(const std::string& identifier, double percent)
{
    // The cache must exist here: GameCenterReportProgress either finds it or has CacheAchievements
    // build it first.
    PrintConsole("Looking for %s, cache count is %d\n", identifier.c_str(), static_cast<int>(s_AchievementCache->size()));
    auto found = s_AchievementCache->find(identifier);
    // Progress only moves up. With 50 cached, a report of 40 or 50 is answered with 0 and not
    // sent, while 75 goes out. Once 100 is cached no further report is sent, not even one of 120.
    if (found != s_AchievementCache->end() && (found->second.percent >= 100.0 || found->second.percent >= percent))
    {
        PrintConsole("Already reported %s\n", identifier.c_str());
        QueueGameCenterCallback("ProgressCallbackWrapper", 0);
        return;
    }
    // The lookup adds an entry when the identifier is new. An existing entry keeps its hidden flag
    // and date, as only these three fields are written.
    Platform::SocialAchievementState& cached = (*s_AchievementCache)[identifier];
    cached.id = identifier;
    cached.percent = percent;
    cached.completed = percent >= 100.0;
    PrintConsole("Reporting achievement %s, with %f\n", identifier.c_str(), percent);
    // The banner needs both system 5.0 and the script's earlier choice through
    // GameCenterShowDefaultAchievementBanner.
    const bool banner = SystemAtLeast("5.0") && GetGameCenterSupport().showsCompletionBanner;
    Platform::ReportSocialAchievement(identifier, percent, banner,
                                      OnMainThread<Platform::SocialError>([](const Platform::SocialError& error) {
                                          QueueGameCenterCallback("ProgressCallbackWrapper", error.failed ? 0 : 1);
                                      }));
}

// Works like ProcessUsers: the list is cleared to the new count, each record is handed over by
// index, and the last image answer queues the final callback.
void DescriptionAnswers(const std::vector<Platform::SocialAchievementDescription>& descriptions)
{
    const int count = static_cast<int>(descriptions.size());
    CallPlatform("ClearAchievementDescriptions", count);
    // With nothing to load no image answer would come, so the callback is queued here.
    if (count == 0)
    {
        PrintConsole("Achievement description loading was successful but none were returned\n");
        QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
        return;
    }
    const Record record("GcAchievementDescriptionData");
    auto answered = std::make_shared<int>(0);
    for (int i = 0; i < count; ++i)
    {
        const Platform::SocialAchievementDescription& d = descriptions[i];
        // Only the record depends on the script class. The image is requested either way, so the
        // count below still completes and the final callback still comes.
        if (record.GetClass() && record.GetSize() <= kMaximumRecordBytes)
        {
            alignas(8) uint8_t value[kMaximumRecordBytes] = {};
            record.SetString(value, "m_Identifier", d.id);
            record.SetString(value, "m_Title", d.title);
            record.SetString(value, "m_AchievedDescription", d.achieved);
            record.SetString(value, "m_UnachievedDescription", d.unachieved);
            record.SetInt(value, "m_Hidden", d.hidden ? 1 : 0);
            record.SetInt(value, "m_Points", d.points);
            int index = i;
            void* arguments[] = {value, &index};
            CallPlatform("SetAchievementDescription", arguments);
        }
        Platform::LoadSocialDescriptionImage(
            d.id, OnMainThread<std::string, Platform::SocialError>(
                      [i, count, answered](const std::string& bytes, const Platform::SocialError& error) {
                          // A failed image leaves the description without one but is still
                          // counted, otherwise one failure would hold back the final callback.
                          if (error.failed)
                              PrintConsole("Failed to load achievement image nr %d\n", i);
                          else
                          {
                              int index = i;
                              void* arguments[] = {TextureFromBytes(bytes), &index};
                              CallPlatform("SetAchievementDescriptionImage", arguments);
                          }
                          if (++*answered == count)
                              QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                      }));
    }
}

// Leaderboard holders -------------------------------------------------------------

// What a GcLeaderboard's first field points to: its one request and, while
// that is loading, a GC handle that keeps the script object for the answer.
struct LeaderboardHolder
{
    // Null until a request is made. A refused category leaves it null, and GcLeaderboardLoading
    // then answers false.
    std::shared_ptr<Platform::SocialScoreLoad> load;
    // Nonzero only while an answer is outstanding. Whoever frees the handle first, the answer or
    // the release, ends its use, and the answer sets it to 0 so that it is not freed twice.
    uint32_t targetHandle = 0;
    // Cleared when the holder goes: an answer already on its way is dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Gives the address of the first instance field inside the script object, which is used as a
// native pointer. The result is null for a null object or a class without such a field, and
// callers test for that.
LeaderboardHolder** HolderSlot(MonoObject* leaderboard)
{
    MonoClass* klass = leaderboard ? mono_object_get_class(leaderboard) : nullptr;
    const int offset = klass ? GetFirstInstanceFieldOffset(klass) : -1;
    return offset < 0 ? nullptr : reinterpret_cast<LeaderboardHolder**>(reinterpret_cast<char*>(leaderboard) + offset);
}

// Takes a void pointer to fit ReleaseOnMainThread. The alive flag is cleared before the request is
// cancelled, so an answer set off by the cancelling is dropped as well. The flag is shared with
// the completion and therefore outlives the holder deleted at the end.
void ReleaseHolder(void* data)
{
    auto* holder = static_cast<LeaderboardHolder*>(data);
    *holder->alive = false;
    if (holder->load)
        holder->load->Cancel();
    if (holder->targetHandle)
        mono_gchandle_free(holder->targetHandle);
    delete holder;
}

void AnswerLeaderboard(LeaderboardHolder* holder, const Platform::SocialScoreResult& result,
                       const Platform::SocialError& error)
{
    // The target is read before its handle is freed, since a freed handle no longer leads to the
    // object. From here on the local variable keeps it reachable for the calls below.
    MonoObject* target = mono_gchandle_get_target(holder->targetHandle);
    mono_gchandle_free(holder->targetHandle);
    holder->targetHandle = 0;
    if (error.failed)
    {
        PrintConsole("Failed to load scores %s\n", error.description.c_str());
        QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
        return;
    }
    MonoArray* scores = ScoreArray(result.scores, true);
    // The scores, the local score, the range and the title are set directly on the script object.
    // The callback is queued after them, so the script finds everything in place when it is told
    // of success.
    CallMethodByName(target, "SetScores", reinterpret_cast<MonoObject*>(scores), nullptr);
    if (result.hasLocalScore)
    {
        const Record record("GcScoreData");
        if (record.GetClass() && record.GetSize() <= kMaximumRecordBytes)
        {
            // The record is filled on the stack and then boxed, because a method called by name
            // takes objects. Boxing copies the bytes, so the buffer may go afterwards.
            alignas(8) uint8_t value[kMaximumRecordBytes] = {};
            FillScore(record, value, result.localScore);
            CallMethodByName(target, "SetLocalScore", mono_value_box(mono_domain_get(), record.GetClass(), value),
                             nullptr);
        }
    }
    else
        PrintConsole("No local player score found\n");
    // Boxed as an unsigned 32-bit number, so the variable must have exactly that width.
    uint32_t maximumRange = result.maximumRange;
    CallMethodByName(target, "SetMaxRange", mono_value_box(mono_domain_get(), mono_get_uint32_class(), &maximumRange),
                     nullptr);
    CallMethodByName(target, "SetTitle", reinterpret_cast<MonoObject*>(CreateScriptingString(result.title)), nullptr);
    QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
}

void LoadForLeaderboard(MonoObject* leaderboard, const Platform::SocialScoreQuery& query)
{
    // Without a slot there is nowhere to keep the request, so nothing is loaded and no callback is
    // queued.
    LeaderboardHolder** slot = HolderSlot(leaderboard);
    if (!slot)
        return;
    // A second load replaces the first: its request goes, and its answer with it.
    if (*slot)
        ReleaseHolder(*slot);
    auto* holder = new LeaderboardHolder();
    *slot = holder;
    // The new holder is already in the slot, so a refused category leaves the object with an idle
    // holder that a later load or the dispose releases.
    if (!PlainArgument(query.category))
    {
        QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
        return;
    }
    // Taken before the request goes out, because an answer on the main thread runs at once and
    // reads this handle. It also keeps the script object from being collected while the load runs.
    holder->targetHandle = mono_gchandle_new(leaderboard, false);
    holder->load = Platform::LoadSocialScores(
        query, OnMainThread<Platform::SocialScoreResult, Platform::SocialError>(
                   [holder, alive = holder->alive](const Platform::SocialScoreResult& result,
                                                   const Platform::SocialError& error) {
                       // The flag is tested before the holder is touched: after a release the
                       // captured pointer is dangling, while the shared flag is still valid.
                       if (*alive)
                           AnswerLeaderboard(holder, result, error);
                   }));
}
} // namespace

std::string MaskPlayerText(const std::string& text)
{
    // An empty text stays empty, so a log line still shows that there was no player.
    if (text.empty())
        return text;
    // The first character (or UTF-8 sequence) stays, so lines stay tellable apart.
    size_t first = 1;
    // UTF-8 continuation bytes have the form 10xxxxxx. For the bytes C3 89 76 61 the second one
    // matches and the third does not, so two bytes are kept before the stars; "Anna" becomes
    // "A***".
    while (first < text.size() && (static_cast<unsigned char>(text[first]) & 0xC0) == 0x80)
        ++first;
    return text.substr(0, first) + "***";
}

GameCenterSupport& GetGameCenterSupport()
{
    // The system version is tested once and the warning printed once, until ResetGameCenter drops
    // the record.
    if (!s_Support)
    {
        s_Support = std::make_unique<GameCenterSupport>();
        s_Support->available = SystemAtLeast("4.1");
        if (!s_Support->available)
            PrintConsole("Warning, GameCenter is not supported on this device\n");
    }
    return *s_Support;
}

void ResetGameCenter()
{
    // Destroying the record does not free its GC handle, so that happens first. Clearing the queue
    // also drops answers that had arrived but were not yet run.
    if (s_Support && s_Support->userImageHandle)
        mono_gchandle_free(s_Support->userImageHandle);
    s_Support.reset();
    s_AchievementCache.reset();
    ClearGameCenterCallbacks();
}

void DeliverGameCenterCallback()
{
    // The service advances first. Answers it gives meanwhile are run or queued before the
    // delivery, so they can reach the script in the same frame.
    Platform::AdvanceSocialFrame();
    DeliverOneGameCenterCallback(&DeliverQueued);
}

// An unsupported system or a player already signed in is answered inside this call. In the other
// cases the answer comes through the queue after the sign-in has ended.
void GameCenterAuthenticate()
{
    if (!GetGameCenterSupport().available)
        return CallPlatform("AuthenticateCallbackWrapper", 0);
    if (Platform::GetSocialLocalPlayer().authenticated)
        return CallPlatform("AuthenticateCallbackWrapper", 1);
    Platform::AuthenticateSocialPlayer(OnMainThread<Platform::SocialError>([](const Platform::SocialError& error) {
        // A sign-in can end without an error and nobody signed in (the
        // service turned off): a failure all the same, with no text.
        if (error.failed || !Platform::GetSocialLocalPlayer().authenticated)
        {
            PrintConsole("Failed to authenticate local user %s\n", error.description.c_str());
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
            return;
        }
        // Before 5.0 no photo is requested: a placeholder becomes the user image and success is
        // queued at once.
        if (!SystemAtLeast("5.0"))
        {
            PrintConsole("User authenticated\n");
            SetUserImage(NewPlaceholder());
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
            return;
        }
        PrintConsole("User authenticated (>iOS5)\n");
        // Success waits for the photo, so the image is set by the time the script hears of it. A
        // failed photo does not fail the sign-in, as ImageFromPhoto falls back to a placeholder.
        Platform::LoadSocialPhoto(Platform::GetSocialLocalPlayer().id,
                                  OnMainThread<std::string, Platform::SocialError>(
                                      [](const std::string& bytes, const Platform::SocialError& photoError) {
                                          SetUserImage(ImageFromPhoto(bytes, photoError));
                                          QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
                                      }));
    }));
}

bool GameCenterIsAuthenticated()
{
    // On an unsupported system the service is not asked at all; the functions below follow the
    // same rule and give false or an empty text.
    return GetGameCenterSupport().available && Platform::GetSocialLocalPlayer().authenticated;
}

bool GameCenterIsUnderage()
{
    return GetGameCenterSupport().available && Platform::GetSocialLocalPlayer().underage;
}

std::string GameCenterUserName()
{
    return GetGameCenterSupport().available ? Platform::GetSocialLocalPlayer().alias : std::string();
}

std::string GameCenterUserID()
{
    return GetGameCenterSupport().available ? Platform::GetSocialLocalPlayer().id : std::string();
}

MonoObject* GameCenterUserImage()
{
    // Returns the held image only while signed in. Otherwise a new placeholder takes the place of
    // whatever was held, whose handle SetUserImage frees.
    GameCenterSupport& support = GetGameCenterSupport();
    if (GameCenterIsAuthenticated() && support.userImageHandle)
        if (MonoObject* image = mono_gchandle_get_target(support.userImageHandle))
            return image;
    MonoObject* placeholder = NewPlaceholder();
    SetUserImage(placeholder);
    return placeholder;
}

void GameCenterLoadFriends()
{
    // Loading takes two requests, first the identifiers of the friends and then their players
    // through LoadUsers. Not being signed in is answered inside this call with 0.
    if (!GameCenterIsAuthenticated())
    {
        PrintConsole("Must authenticate first\n");
        return CallPlatform("FriendsCallbackWrapper", 0);
    }
    Platform::LoadSocialFriendIDs(OnMainThread<std::vector<std::string>, Platform::SocialError>(
        [](const std::vector<std::string>& ids, const Platform::SocialError& error) {
            if (error.failed)
            {
                PrintConsole("Error while loading user list\n");
                // A failure ends with the same callback as a success; the script's list is simply
                // not touched.
                return TriggerUsersCallback(true);
            }
            LoadUsers(ids, true);
        }));
}

void GameCenterLoadUsers(const std::vector<std::string>& playerIDs)
{
    LoadUsers(playerIDs, false);
}

void GameCenterLoadAchievements()
{
    Platform::LoadSocialAchievements(OnMainThread<std::vector<Platform::SocialAchievementState>, Platform::SocialError>(
        [](const std::vector<Platform::SocialAchievementState>& achievements, const Platform::SocialError& error) {
            if (error.failed)
            {
                PrintConsole("Failed to load achievements %s\n", error.description.c_str());
                // A failed load passes an array of length 0, the same form as a load that found
                // nothing. The cache keeps what it had.
                void* arguments[] = {Record("GcAchievementData").NewArray(0)};
                return CallPlatform("AchievementCallbackWrapper", arguments);
            }
            PrintConsole("Achievements loaded %d\n", static_cast<int>(achievements.size()));
            void* arguments[] = {CacheAchievements(achievements, true)};
            CallPlatform("AchievementCallbackWrapper", arguments);
        }));
}

void GameCenterLoadAchievementDescriptions()
{
    Platform::LoadSocialDescriptions(
        OnMainThread<std::vector<Platform::SocialAchievementDescription>, Platform::SocialError>(
            [](const std::vector<Platform::SocialAchievementDescription>& descriptions,
               const Platform::SocialError& error) {
                if (error.failed)
                {
                    PrintConsole("Failed to load achievement descriptions %s\n", error.description.c_str());
                    // Two entries are queued and at most one is delivered a frame, so the script
                    // clears its list first and hears the final callback on a later frame.
                    QueueGameCenterCallback("ClearAchievementDescriptions", 0);
                    QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                    return;
                }
                DescriptionAnswers(descriptions);
            }));
}

void GameCenterReportProgress(const std::string& identifier, double percent)
{
    // Refuses NaN and infinities along with unusable identifiers. NaN compares false with
    // everything, so the cache test in ReportWithCache would let it through.
    if (!PlainArgument(identifier) || !std::isfinite(percent))
        return QueueGameCenterCallback("ProgressCallbackWrapper", 0);
    // The first report has no cache to compare with, so it loads the achievements and reports once
    // they are in. If that load fails the cache stays absent and the next report tries again.
    if (s_AchievementCache)
        return ReportWithCache(identifier, percent);
    Platform::LoadSocialAchievements(OnMainThread<std::vector<Platform::SocialAchievementState>, Platform::SocialError>(
        [identifier, percent](const std::vector<Platform::SocialAchievementState>& achievements,
                              const Platform::SocialError& error) {
            if (error.failed)
            {
                // The report could not be made: it still answers, with 0.
                PrintConsole("Failed to populate achievement cache\n");
                return QueueGameCenterCallback("ProgressCallbackWrapper", 0);
            }
            // Called for the cache alone; the returned array is not used here.
            CacheAchievements(achievements, false);
            ReportWithCache(identifier, percent);
        }));
}

void GameCenterReportScore(int64_t value, const std::string& category)
{
    if (!PlainArgument(category))
        return QueueGameCenterCallback("ScoreCallbackWrapper", 0);
    Platform::ReportSocialScore(category, value, OnMainThread<Platform::SocialError>([](const Platform::SocialError& e) {
                                    QueueGameCenterCallback("ScoreCallbackWrapper", e.failed ? 0 : 1);
                                }));
}

void GameCenterResetAllAchievements()
{
    Platform::ResetSocialAchievements(OnMainThread<Platform::SocialError>([](const Platform::SocialError& e) {
        QueueGameCenterCallback("TriggerResetAchievementCallback", e.failed ? 0 : 1);
    }));
}

void GameCenterShowDefaultAchievementBanner(bool show)
{
    // Only remembered here; ReportWithCache reads it when a report goes out.
    GetGameCenterSupport().showsCompletionBanner = show;
}

void GameCenterShowAchievementsUI()
{
    // The completion is empty, so scripts are not told when the screen closes.
    Platform::ShowSocialScreen(Platform::kSocialAchievementsScreen, [] {});
}

void GameCenterShowLeaderboardUI()
{
    Platform::ShowSocialScreen(Platform::kSocialLeaderboardScreen, [] {});
}

void GameCenterLoadScores(const std::string& category)
{
    // Captures nothing, so it can be copied into the completion and still be used after this
    // function has returned. Its calls are direct, not queued.
    auto answer = [](const std::vector<Platform::SocialRankedScore>& scores, bool log) {
        void* arguments[] = {ScoreArray(scores, log)};
        CallPlatform("ScoreLoaderCallbackWrapper", arguments);
    };
    if (!PlainArgument(category))
        return answer({}, false);
    // The fields are category, players, player scope, time scope, first rank and count, so this
    // asks for one score starting at rank 1 with time scope 2.
    Platform::LoadSocialScores({category, {}, 0, 2, 1, 1},
                               OnMainThread<Platform::SocialScoreResult, Platform::SocialError>(
                                   [answer](const Platform::SocialScoreResult& result, const Platform::SocialError& e) {
                                       if (e.failed)
                                           PrintConsole("Failed to load scores %s\n", e.description.c_str());
                                       // A failure hands over an empty list and turns the
                                       // per-score log off.
                                       answer(e.failed ? std::vector<Platform::SocialRankedScore>() : result.scores,
                                              !e.failed);
                                   }));
}

void GcLeaderboardLoadScores(MonoObject* leaderboard, const std::string& category, int from, int count,
                             int playerScope, int timeScope)
{
    // An empty player list goes with the range and scopes that the script chose.
    LoadForLeaderboard(leaderboard, {category, {}, playerScope, timeScope, from, count});
}

void GcLeaderboardLoadScoresWithUsers(MonoObject* leaderboard, const std::string& category, int timeScope,
                                      const std::vector<std::string>& playerIDs)
{
    // Here the players are named, so player scope is fixed at 0 and the range at ten scores from
    // rank 1, whatever the length of the list.
    LoadForLeaderboard(leaderboard, {category, playerIDs, 0, timeScope, 1, 10});
}

bool GcLeaderboardLoading(MonoObject* leaderboard)
{
    LeaderboardHolder** slot = HolderSlot(leaderboard);
    // False as well when nothing was ever loaded, when the category was refused and after the
    // dispose.
    return slot && *slot && (*slot)->load && (*slot)->load->IsLoading();
}

void GcLeaderboardDispose(MonoObject* leaderboard)
{
    LeaderboardHolder** slot = HolderSlot(leaderboard);
    if (!slot || !*slot)
        return;
    // The slot is emptied before the release, so a second dispose returns early and a later load
    // does not release the same holder again.
    LeaderboardHolder* holder = std::exchange(*slot, nullptr);
    ReleaseOnMainThread(&ReleaseHolder, holder);
}
