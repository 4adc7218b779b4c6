/*
 * Turns a JSON document into a SocialGame and back, and reads image files that lie beside it.
 * Reading goes from file to text to a JSON tree, which small readers then check entry by entry;
 * the first fault stops the read and leaves the caller's game as it was. Writing streams the
 * fields through scoped object writers, then swaps the finished file in by a rename. Both
 * directions spell the same keys separately, so a new field needs a change in the reader's key
 * list, in its read step and in the writer.
 */
#include "Platform/SocialGame.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <unordered_set>

#include "Platform/JsonPayload.h"
#include "Platform/TextLimits.h"

namespace Platform
{
namespace
{
// Deep enough for the values of the boards' score objects, no deeper.
constexpr int kMaximumSocialDepth = 6;
// Whole numbers a double carries exactly.
constexpr double kLargestExactInteger = static_cast<double>(kLargestSocialScore);

// Reads one object of the file; the first fault ends the read with its
// entry's path in the message.
class EntryReader
{
public:
    // The object and the error string are held by reference, so both must outlive the reader; only
    // the path is its own copy.
    EntryReader(const JsonValue& object, std::string path, std::string& error)
        : m_Object(object), m_Path(std::move(path)), m_Error(error)
    {
    }

    // Call this before the other reads: it alone checks that the value is an object. A key outside
    // the list fails the read, so a misspelt optional key is reported instead of being silently
    // taken as absent.
    bool Keys(std::initializer_list<std::string_view> allowed)
    {
        if (m_Object.kind != JsonValue::kObject)
            return Fail(m_Path, "an object expected");
        for (const auto& [name, value] : m_Object.members)
        {
            bool known = false;
            for (std::string_view key : allowed)
                known = known || key == name;
            if (!known)
                return Fail(Entry(name), "an unknown key");
        }
        return true;
    }

    // An absent optional key leaves out as it was, so the caller's default stands. The limit
    // counts bytes, not characters, and a text of exactly the maximum passes.
    bool Text(const char* key, std::string& out, bool required, size_t maximum = kMaximumSocialTextBytes)
    {
        const JsonValue* value = m_Object.Find(key);
        if (!value)
            return !required || Fail(Entry(key), "missing");
        if (value->kind != JsonValue::kString)
            return Fail(Entry(key), "a string expected");
        if (value->text.size() > maximum)
            return Fail(Entry(key), "longer than " + std::to_string(maximum) + " bytes");
        out = value->text;
        return true;
    }

    // An absent or empty name means no image. Any other name must pass the same path check that
    // ReadSocialImage makes before it opens a file.
    bool Image(const char* key, std::string& out)
    {
        if (!Text(key, out, false))
            return false;
        return out.empty() || IsPlainRelativePath(out) || Fail(Entry(key), "not a plain path inside the folder");
    }

    // Only JSON true and false are taken; 0, 1 or a string fails. An absent key keeps the value
    // that out came in with.
    bool Flag(const char* key, bool& out)
    {
        const JsonValue* value = m_Object.Find(key);
        if (!value)
            return true;
        if (value->kind != JsonValue::kBool)
            return Fail(Entry(key), "true or false expected");
        out = value->boolean;
        return true;
    }

    // Both bounds are inclusive, and out is written only after every check has passed. Callers
    // cast the result to integer types, so the range given here must fit the target type:
    // converting a double that is out of range is undefined behaviour.
    bool Number(const char* key, double minimum, double maximum, double& out, bool required, bool whole)
    {
        const JsonValue* value = m_Object.Find(key);
        if (!value)
            return !required || Fail(Entry(key), "missing");
        if (value->kind != JsonValue::kNumber || !std::isfinite(value->number))
            return Fail(Entry(key), "a number expected");
        if (value->number < minimum || value->number > maximum)
            return Fail(Entry(key), "outside " + Format(minimum) + " to " + Format(maximum));
        // A value with a fraction differs from its floor: 2.5 gives 2 and fails, while -3.0 gives
        // -3 and passes.
        if (whole && value->number != std::floor(value->number))
            return Fail(Entry(key), "a whole number expected");
        out = value->number;
        return true;
    }

    bool Date(const char* key, int64_t& out, bool required = false)
    {
        // Starting from the present value makes an absent key a no-op: Number leaves it alone and
        // the same date is cast back. The bound keeps the number within what a double carries
        // exactly, so that round trip loses nothing.
        double number = static_cast<double>(out);
        if (!Number(key, 0.0, kLargestExactInteger, number, required, true))
            return false;
        out = static_cast<int64_t>(number);
        return true;
    }

    // Null, having failed, when the key holds no array (absent: empty).
    const std::vector<JsonValue>* Array(const char* key)
    {
        // One shared empty list stands in for every absent array, so callers can tell absent (an
        // empty list) from failed (null) without a second result.
        static const std::vector<JsonValue> kEmpty;
        const JsonValue* value = m_Object.Find(key);
        if (!value)
            return &kEmpty;
        // Fail returns a bool, so the comma operator drops that result and yields the null pointer
        // instead.
        if (value->kind != JsonValue::kArray)
            return Fail(Entry(key), "an array expected"), nullptr;
        return &value->items;
    }

    const JsonValue* Member(const char* key) const { return m_Object.Find(key); }
    // Joins the path so far and the key with a dot. The root has an empty path, so its keys stand
    // alone: "date" at the top, "localPlayer.error.code" further down.
    std::string Entry(std::string_view key) const { return m_Path.empty() ? std::string(key) : m_Path + "." + std::string(key); }
    // Always returns false, so a check can record its message and fail in one expression, as in
    // "!required || Fail(...)". The entry is used as given; callers build the full path with Entry
    // or Indexed first.
    bool Fail(const std::string& entry, const std::string& what)
    {
        m_Error = entry + ": " + what;
        return false;
    }

private:
    static std::string Format(double number)
    {
        // The bounds passed in this file are whole numbers, so no decimals are printed: 100.0
        // appears as "100".
        char text[32];
        std::snprintf(text, sizeof(text), "%.0f", number);
        return text;
    }

    const JsonValue& m_Object;
    std::string m_Path;
    std::string& m_Error;
};

// Indexes count from 0 and add to the path, so the first score of the third board is reported
// under "boards[2].scores[0]".
std::string Indexed(const std::string& entry, size_t index)
{
    return entry + "[" + std::to_string(index) + "]";
}

// Shared by the local player and the entries of the players list. It does not call Keys, because
// the two allow different key sets; the caller must have done so.
bool ReadPlayer(EntryReader& reader, SocialPlayer& player)
{
    return reader.Text("id", player.id, true) && reader.Text("alias", player.alias, false) &&
           reader.Image("photo", player.photo);
}

bool ReadLocalPlayer(const JsonValue& value, SocialLocalPlayer& player, std::string& error)
{
    EntryReader reader(value, "localPlayer", error);
    if (!reader.Keys({"id", "alias", "photo", "underage", "authenticates", "disabled", "error"}) ||
        !ReadPlayer(reader, player) || !reader.Flag("underage", player.underage) ||
        !reader.Flag("authenticates", player.authenticates) || !reader.Flag("disabled", player.disabled))
        return false;
    // The error object is optional; without it the code and description keep their defaults. When
    // it is present its code is required, and the range given is that of a 32-bit integer, so the
    // cast below holds.
    if (const JsonValue* failure = reader.Member("error"))
    {
        EntryReader errorReader(*failure, reader.Entry("error"), error);
        double code = 0.0;
        if (!errorReader.Keys({"code", "description"}) ||
            !errorReader.Number("code", -2147483648.0, 2147483647.0, code, true, true) ||
            !errorReader.Text("description", player.errorDescription, false))
            return false;
        player.errorCode = static_cast<int>(code);
    }
    return true;
}

// Calls read with each item, its indexed path and the slot to fill, and stops at the first one
// that returns false. The items before it are then already filled in, so after a failure out must
// be thrown away, as ParseSocialGame does with its whole result.
template <class T, class Read>
bool ReadList(EntryReader& parent, const char* key, std::vector<T>& out, Read read, size_t maximum = SIZE_MAX)
{
    const std::vector<JsonValue>* items = parent.Array(key);
    if (!items)
        return false;
    // The limit is checked before the resize, so an over-long list costs no memory for its
    // entries.
    if (items->size() > maximum)
        return parent.Fail(parent.Entry(key), "more than " + std::to_string(maximum) + " entries");
    out.resize(items->size());
    for (size_t i = 0; i < items->size(); ++i)
    {
        if (!read((*items)[i], Indexed(parent.Entry(key), i), out[i]))
            return false;
    }
    return true;
}

// Player IDs are unique, and so are achievement and board names: a lookup
// must not depend on which of two entries it meets first.
template <class T, class Name>
bool CheckUnique(EntryReader& reader, const char* key, const std::vector<T>& items, Name name)
{
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < items.size(); ++i)
    {
        // insert reports false when the name is already in the set, so the fault names the later
        // entry: with IDs a, b, a in players it is "players[2]".
        if (!seen.insert(name(items[i])).second)
            return reader.Fail(Indexed(reader.Entry(key), i), "\"" + name(items[i]) + "\" appears twice");
    }
    return true;
}
} // namespace

// The local player is tried first and so wins over an entry of the players list with the same ID.
// The pointer refers into this object: it goes stale when the players list is resized or the game
// is destroyed. Null when nobody has the ID.
const SocialPlayer* SocialGame::FindPlayer(std::string_view id) const
{
    if (localPlayer.id == id)
        return &localPlayer;
    for (const SocialPlayer& player : players)
    {
        if (player.id == id)
            return &player;
    }
    return nullptr;
}

// The board can be changed through the pointer, which holds only until the boards list is resized
// or replaced. Null when no board has the category.
SocialBoard* SocialGame::FindBoard(std::string_view category)
{
    for (SocialBoard& board : boards)
    {
        if (board.category == category)
            return &board;
    }
    return nullptr;
}

bool ParseSocialGame(std::string_view text, SocialGame& game, std::string& error)
{
    JsonValue document;
    if (!ParseJsonDocument(text, kMaximumSocialFileBytes, kMaximumSocialDepth, document, error))
        return false;
    // Entry faults collect here, and every nested reader refers to this one string. It is copied
    // to the caller's error only when the read fails, so a good parse writes no entry fault there.
    std::string fault;
    EntryReader root(document, "", fault);
    SocialGame result;
    // One chain of && runs the steps in order and skips the rest after the first false, so fault
    // holds the message of the step that failed. The uniqueness checks stand last because they
    // need complete lists.
    const bool read =
        root.Keys({"date", "localPlayer", "players", "friends", "achievements", "descriptions", "boards"}) &&
        root.Date("date", result.date) &&
        (!root.Member("localPlayer") || ReadLocalPlayer(*root.Member("localPlayer"), result.localPlayer, fault)) &&
        ReadList(root, "players", result.players,
                 [&](const JsonValue& value, const std::string& entry, SocialPlayer& player) {
                     EntryReader reader(value, entry, fault);
                     return reader.Keys({"id", "alias", "photo"}) && ReadPlayer(reader, player);
                 }) &&
        ReadList(root, "friends", result.friends,
                 [&](const JsonValue& value, const std::string& entry, std::string& id) {
                     // Friends are bare strings rather than objects, so they are checked by hand.
                     // The entry passed in is already the full path, such as "friends[1]", and
                     // goes straight to Fail.
                     if (value.kind != JsonValue::kString || value.text.empty() ||
                         value.text.size() > kMaximumSocialTextBytes)
                         return root.Fail(entry, "a player ID expected");
                     id = value.text;
                     return true;
                 }) &&
        ReadList(root, "achievements", result.achievements,
                 [&](const JsonValue& value, const std::string& entry, SocialAchievement& achievement) {
                     // Each entry gets its own reader with its indexed path but the shared fault
                     // string, so a message from deep inside still names the whole way to the
                     // entry.
                     EntryReader reader(value, entry, fault);
                     return reader.Keys({"id", "percent", "date", "hidden"}) &&
                            reader.Text("id", achievement.id, true) &&
                            reader.Number("percent", 0.0, 100.0, achievement.percent, true, false) &&
                            reader.Date("date", achievement.date) && reader.Flag("hidden", achievement.hidden);
                 }) &&
        ReadList(root, "descriptions", result.descriptions,
                 [&](const JsonValue& value, const std::string& entry, SocialAchievementDescription& description) {
                     EntryReader reader(value, entry, fault);
                     double points = 0.0;
                     const bool ok =
                         reader.Keys({"id", "title", "achieved", "unachieved", "hidden", "points", "image"}) &&
                         reader.Text("id", description.id, true) && reader.Text("title", description.title, false) &&
                         reader.Text("achieved", description.achieved, false, kMaximumSocialDescriptionBytes) &&
                         reader.Text("unachieved", description.unachieved, false, kMaximumSocialDescriptionBytes) &&
                         reader.Flag("hidden", description.hidden) &&
                         reader.Number("points", 0.0, 2147483647.0, points, false, true) &&
                         reader.Image("image", description.image);
                     // This runs even when a check failed, which is harmless: points is then
                     // either still 0.0 or a value that passed the range check, and both fit 32
                     // bits.
                     description.points = static_cast<int32_t>(points);
                     return ok;
                 }) &&
        ReadList(root, "boards", result.boards, [&](const JsonValue& value, const std::string& entry, SocialBoard& board) {
            EntryReader reader(value, entry, fault);
            // Scores are read and checked inside their board, so a player may appear once on each
            // board but not twice on the same one. The size limit also applies to each board by
            // itself.
            return reader.Keys({"category", "title", "scores"}) && reader.Text("category", board.category, true) &&
                   reader.Text("title", board.title, false) &&
                   ReadList(reader, "scores", board.scores,
                            [&](const JsonValue& item, const std::string& scoreEntry, SocialScore& score) {
                                EntryReader scoreReader(item, scoreEntry, fault);
                                double number = 0.0;
                                double context = 0.0;
                                const bool ok = scoreReader.Keys({"player", "value", "date", "context"}) &&
                                                scoreReader.Text("player", score.player, true) &&
                                                scoreReader.Number("value", -kLargestExactInteger,
                                                                   kLargestExactInteger, number, true, true) &&
                                                scoreReader.Date("date", score.date) &&
                                                scoreReader.Number("context", -kLargestExactInteger,
                                                                   kLargestExactInteger, context, false, true);
                                // Both numbers start at 0.0 and change only after passing their
                                // checks, so these casts stay in range whatever ok says. An absent
                                // context thereby becomes 0.
                                score.value = static_cast<int64_t>(number);
                                score.context = static_cast<int64_t>(context);
                                return ok;
                            },
                            kMaximumSocialScoresPerBoard) &&
                   CheckUnique(reader, "scores", board.scores, [](const SocialScore& s) { return s.player; });
        }) &&
        CheckUnique(root, "players", result.players, [](const SocialPlayer& p) { return p.id; }) &&
        CheckUnique(root, "achievements", result.achievements, [](const SocialAchievement& a) { return a.id; }) &&
        CheckUnique(root, "descriptions", result.descriptions,
                    [](const SocialAchievementDescription& d) { return d.id; }) &&
        CheckUnique(root, "boards", result.boards, [](const SocialBoard& b) { return b.category; });
    if (!read)
        return error = fault, false;
    // The caller's game is replaced only here, once everything has passed; until then all values
    // went into result.
    game = std::move(result);
    return true;
}

bool LoadSocialGame(const std::string& path, SocialGame& game, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return error = "cannot be read", false;
    // One byte past the limit tells an over-long file from one at it.
    std::string text(kMaximumSocialFileBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // The buffer was filled with zeros up front, so it is cut to the bytes that really arrived. A
    // file shorter than the buffer ends the read early and sets the stream's fail state; that is
    // the normal case and is not taken as an error.
    text.resize(static_cast<size_t>(file.gcount()));
    if (text.size() > kMaximumSocialFileBytes)
        return error = "longer than " + std::to_string(kMaximumSocialFileBytes) + " bytes", false;
    return ParseSocialGame(text, game, error);
}

namespace
{
void WriteString(std::ostream& out, const std::string& text)
{
    out << QuoteJson(text);
}

// "key": value pairs of one object.
class ObjectWriter
{
public:
    // The constructor writes the opening brace and the destructor the closing one, so the writer's
    // scope decides where the object ends. A nested writer must be gone before its parent writes
    // another key, or the braces end up in the wrong places.
    explicit ObjectWriter(std::ostream& out) : m_Out(out) { m_Out << '{'; }
    ~ObjectWriter() { m_Out << '}'; }
    // Writes the separator, the key and the colon, then returns the stream so that the caller can
    // add exactly one value. The comma goes before each key but the first, so none trails at the
    // end.
    std::ostream& Key(const char* key)
    {
        m_Out << (m_First ? "" : ", ");
        m_First = false;
        WriteString(m_Out, key);
        return m_Out << ": ";
    }
    void Text(const char* key, const std::string& text)
    {
        // An empty text is left out altogether, key included.
        if (!text.empty())
            WriteString(Key(key), text);
    }
    void Flag(const char* key, bool value) { Key(key) << (value ? "true" : "false"); }

private:
    std::ostream& m_Out;
    bool m_First = true;
};

template <class T, class Write>
void WriteList(ObjectWriter& parent, const char* key, const std::vector<T>& items, Write write)
{
    std::ostream& out = parent.Key(key);
    out << '[';
    for (size_t i = 0; i < items.size(); ++i)
    {
        // The separator comes before each item, so two items give a comma between them and none
        // after the last, and an empty list comes out as "[]".
        out << (i ? ",\n  " : "\n  ");
        write(out, items[i]);
    }
    out << ']';
}

void WritePlayerFields(ObjectWriter& object, const SocialPlayer& player)
{
    object.Text("id", player.id);
    object.Text("alias", player.alias);
    object.Text("photo", player.photo);
}
} // namespace

std::string FormatSocialGame(const SocialGame& game)
{
    std::ostringstream out;
    // Seventeen significant digits are enough for any double to read back to the same value, which
    // the achievements' percent relies on; with the stream's default of six, 33.333333 would come
    // back as 33.3333.
    out.precision(17);
    {
        // The inner scope matters: root's destructor writes the last brace, and this must happen
        // before the line end is added and the text is taken from the stream.
        ObjectWriter root(out);
        root.Key("date") << game.date;
        {
            // This writer lives in a block of its own so that its brace is written before root
            // goes on to the next key.
            ObjectWriter local(root.Key("localPlayer"));
            WritePlayerFields(local, game.localPlayer);
            local.Flag("underage", game.localPlayer.underage);
            local.Flag("authenticates", game.localPlayer.authenticates);
            if (game.localPlayer.disabled)
                local.Flag("disabled", true);
            // Either part is enough to write the object. The code is written even when it is 0,
            // since ReadLocalPlayer requires it whenever the object is there.
            if (game.localPlayer.errorCode != 0 || !game.localPlayer.errorDescription.empty())
            {
                ObjectWriter failure(local.Key("error"));
                failure.Key("code") << game.localPlayer.errorCode;
                failure.Text("description", game.localPlayer.errorDescription);
            }
        }
        WriteList(root, "players", game.players, [](std::ostream& o, const SocialPlayer& player) {
            ObjectWriter object(o);
            WritePlayerFields(object, player);
        });
        WriteList(root, "friends", game.friends, [](std::ostream& o, const std::string& id) { WriteString(o, id); });
        WriteList(root, "achievements", game.achievements, [](std::ostream& o, const SocialAchievement& achievement) {
            ObjectWriter object(o);
            object.Text("id", achievement.id);
            object.Key("percent") << achievement.percent;
            object.Key("date") << achievement.date;
            object.Flag("hidden", achievement.hidden);
        });
        WriteList(root, "descriptions", game.descriptions,
                  [](std::ostream& o, const SocialAchievementDescription& description) {
                      ObjectWriter object(o);
                      object.Text("id", description.id);
                      object.Text("title", description.title);
                      object.Text("achieved", description.achieved);
                      object.Text("unachieved", description.unachieved);
                      object.Flag("hidden", description.hidden);
                      object.Key("points") << description.points;
                      object.Text("image", description.image);
                  });
        WriteList(root, "boards", game.boards, [](std::ostream& o, const SocialBoard& board) {
            ObjectWriter object(o);
            object.Text("category", board.category);
            object.Text("title", board.title);
            WriteList(object, "scores", board.scores, [](std::ostream& so, const SocialScore& score) {
                ObjectWriter scoreObject(so);
                scoreObject.Text("player", score.player);
                scoreObject.Key("value") << score.value;
                scoreObject.Key("date") << score.date;
                // Zero is left out because ParseSocialGame reads an absent context as 0.
                if (score.context != 0)
                    scoreObject.Key("context") << score.context;
            });
        });
    }
    out << '\n';
    return out.str();
}

bool WriteSocialGame(const std::string& path, const SocialGame& game, std::string& error)
{
    const std::string text = FormatSocialGame(game);
    // The temporary name lies in the same folder as the target, so the rename does not have to
    // cross file systems.
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return error = "cannot write " + temporary, false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The file is closed whether or not the write succeeded, and the result counts: buffered bytes
    // may reach the file only at this point, so a full disk can show up here first.
    const bool closed = std::fclose(file) == 0;
    // The rename is tried only after a complete write and a good close. On any failure the
    // temporary file is removed and the file at path has not been written to.
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return error = "cannot write " + path, false;
    }
    return true;
}

bool ReadSocialImage(const std::string& gamePath, const std::string& name, std::string& bytes, std::string& error)
{
    // The name is checked before any path is built from it, so a refused name never reaches the
    // file system.
    if (!IsPlainRelativePath(name))
        return error = "\"" + name + "\" is not a plain path inside the folder", false;
    const size_t slash = gamePath.rfind('/');
    // Image names are relative to the folder of the game file. The slash is kept: "data/game.json"
    // and "a.png" give "data/a.png". A game path without a slash leaves the name alone, relative
    // to the working directory.
    const std::string path = (slash == std::string::npos ? std::string() : gamePath.substr(0, slash + 1)) + name;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return error = "\"" + name + "\" cannot be read", false;
    // The extra byte serves as in LoadSocialGame: an image of exactly the limit passes, while one
    // that fills the whole buffer is too large. The caller's bytes are set only after that check.
    std::string data(kMaximumSocialImageBytes + 1, '\0');
    file.read(data.data(), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<size_t>(file.gcount()));
    if (data.size() > kMaximumSocialImageBytes)
        return error = "\"" + name + "\" is larger than " + std::to_string(kMaximumSocialImageBytes) + " bytes", false;
    bytes = std::move(data);
    return true;
}
} // namespace Platform
