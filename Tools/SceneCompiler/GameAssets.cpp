/*
 * Turns the lines of an asset list into bundle objects (sounds, atlases with their materials,
 * animation clips and texts) and records them by resource path in an AssetTable. MakeListedAssets
 * hands a line to the maker for its kind, which reads the settings through LineSettings, checks
 * them, builds the objects and adds an entry. Bad input is collected in Refusals rather than
 * ending the run, so one pass can report many lines. Lines are taken in order, because an
 * animation must find its atlas already in the table. Paths are compared without regard to case,
 * and the first line to claim a path keeps it.
 */
#include "Tools/SceneCompiler/GameAssets.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/Decoders/AudioFormats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tools/BundleBuilder/BundleBuilder.h"
#include "Tools/BundleBuilder/SpriteShaders.h"
#include "Tools/SceneCompiler/SceneYaml.h"
#include "Tools/SoundFileWriter/SoundFileWriter.h"

namespace
{
constexpr int kToneRate = 44100;
// Music is long: half the rate keeps the bundle small.
constexpr int kMusicRate = 22050;
// At kToneRate this is at most 2,646,000 frames, which fits the int that MakeTone passes on.
constexpr double kLongestTone = 60.0;
constexpr int kLargestCell = 256;
constexpr int kMostCells = 256;
// A clip plays a move, a pop or a turn of the game: a minute is far past any.
constexpr double kLongestClip = 60.0;

// Takes the whole text or nothing: "1.5s" stops before the end and is refused, as are an empty
// text and a leading space or plus sign. from_chars also reads "inf" and "nan", so isfinite keeps
// those out and callers can compare ranges without a NaN case. After a false return value may
// still have changed.
bool ReadDouble(const std::string& text, double& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) && !text.empty();
}

// "1.5" is refused because reading stops at the point, and a number too large for int comes back
// as an error rather than wrapped.
bool ReadInt(const std::string& text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// An empty piece between two commas is kept, so "1,,2" gives three parts and the reader of the
// parts refuses the empty one. A comma at the very end adds no part, and an empty text gives none.
std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, ','))
        parts.push_back(part);
    return parts;
}

// The settings of one line, checked against the keys its kind takes.
class LineSettings
{
public:
    // The line, file and refusals are held by reference and must outlive this object; keys is
    // needed just during construction, so a temporary list will do. Unknown keys are refused here,
    // before the maker has read anything, so makers must ask Failed() before they build.
    LineSettings(const AssetLine& line, const std::string& file, Refusals& refusals,
                 const std::vector<std::string>& keys)
        : m_Line(line)
        , m_File(file)
        , m_Refusals(refusals)
    {
        for (const auto& [key, value] : line.settings)
        {
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                Refuse("a " + line.kind + " takes no \"" + key + "\"" + DidYouMean(key, keys));
        }
    }

    // If a key is given twice the first one counts. The pointer leads into the line's own
    // settings, and null means the key was not written, which makers tell apart from an empty
    // value.
    const std::string* Find(const std::string& key) const
    {
        for (const auto& [name, value] : m_Line.settings)
        {
            if (name == key)
                return &value;
        }
        return nullptr;
    }
    // A missing key yields the fallback and counts as success, so a maker that requires the key
    // has to check Find as well.
    bool Number(const std::string& key, double fallback, double& value)
    {
        const std::string* text = Find(key);
        value = fallback;
        if (text && !ReadDouble(*text, value))
            return Refuse("\"" + key + "\" is a number, not \"" + *text + "\"");
        return true;
    }
    bool Whole(const std::string& key, int fallback, int& value)
    {
        const std::string* text = Find(key);
        value = fallback;
        if (text && !ReadInt(*text, value))
            return Refuse("\"" + key + "\" is a whole number, not \"" + *text + "\"");
        return true;
    }
    // Always returns false, so that Number and Whole can refuse and fail in one statement. The
    // failed mark is never cleared.
    bool Refuse(const std::string& reason)
    {
        m_Refusals.Add(m_File, m_Line.line, reason);
        m_Failed = true;
        return false;
    }
    bool Failed() const { return m_Failed; }

private:
    const AssetLine& m_Line;
    const std::string& m_File;
    Refusals& m_Refusals;
    bool m_Failed = false;
};

AssetEntry ListedEntry(const AssetLine& line, const std::string& file, std::vector<Object*> objects)
{
    AssetEntry entry;
    entry.path = line.path;
    entry.file = file;
    entry.line = line.line;
    entry.objects = std::move(objects);
    return entry;
}

// Wraps the samples as a one-channel WAV in memory and gives that to the clip, so rate must be the
// one the frames were computed for, or pitch and length shift.
AudioClip& MakeClip(const std::string& path, const std::vector<float>& frames, int rate)
{
    const Bytes wav = MakeWav(frames, 1, rate);
    auto& clip = MakeBundleObject<AudioClip>();
    clip.SetName(LastPathComponent(path).c_str());
    clip.SetAudioData(wav.data(), wav.size());
    clip.SetFormat(Mixer::kSoundTypeWAV, 0);
    clip.SetLoadType(kAudioClipDecompressOnLoad);
    // The game's sounds are heard alike wherever their sources stand.
    clip.Set3D(false);
    return clip;
}

// Frames of a note: a quick attack and a decay to silence, so that notes
// join without clicks.
void AddNote(std::vector<float>& frames, int rate, int start, int length, float hertz, float amplitude)
{
    // A hundredth of a second: 220 frames at 22050 Hz. Below a rate of 100 this is 0, and the
    // division by attack is then never reached.
    const int attack = rate / 100;
    for (int i = 0; i < length && start + i < static_cast<int>(frames.size()); ++i)
    {
        // The decay is scaled by the note's length, so a long bass note and a short melody note
        // both fall to roughly a twentieth of their peak by their last frame.
        const float envelope = i < attack ? float(i) / attack : std::exp(-3.0f * float(i - attack) / length);
        const float phase = 2.0f * float(M_PI) * hertz * float(i) / float(rate);
        frames[start + i] += amplitude * envelope * std::sin(phase);
    }
}

// Twelve semitones double the pitch: 12 gives 880 Hz, 3 gives about 523 Hz and -21 about 131 Hz.
// The divisor must stay a float, as whole division would flatten the steps between octaves.
float NoteHertz(int semitonesFromA4)
{
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// Eight seconds a track: a melody of quarter-second notes over a bass note
// a bar, in semitones from A4; the three tracks differ in key and tune.
std::vector<float> MusicFrames(int track)
{
    static const int kMelodies[3][16] = {
        {3, 7, 10, 7, 5, 8, 12, 8, 3, 7, 10, 15, 14, 10, 7, 5},      // C major, bright
        {0, 3, 7, 3, 5, 8, 12, 8, 0, 3, 7, 12, 10, 7, 3, 2},         // A minor
        {5, 9, 12, 9, 7, 10, 14, 10, 5, 9, 12, 17, 15, 12, 9, 7},    // D, lively
    };
    static const int kBass[3][4] = {{-21, -16, -21, -14}, {-24, -19, -24, -17}, {-19, -14, -19, -12}};
    // Whole division gives 5512 frames, so the 32 beats fill 176384 of the 176400 frames and the
    // last 16 stay silent.
    const int beat = kMusicRate / 4;
    std::vector<float> frames(size_t(kMusicRate) * 8, 0.0f);
    for (int bar = 0; bar < 8; ++bar)
    {
        // One bass and one melody note sound at a time, so the peak is at most 0.18 + 0.22 = 0.40,
        // well inside the range of -1 to 1. Raise the amplitudes with that sum in mind.
        AddNote(frames, kMusicRate, bar * 4 * beat, 4 * beat, NoteHertz(kBass[track][bar % 4]), 0.18f);
        for (int note = 0; note < 4; ++note)
        {
            // The tune has 16 notes, four bars' worth, and so do the four bass notes: the eight
            // bars play the same phrase twice.
            const int index = (bar * 4 + note) % 16;
            AddNote(frames, kMusicRate, (bar * 4 + note) * beat, beat, NoteHertz(kMelodies[track][index]), 0.22f);
        }
    }
    return frames;
}

// The checks form one chain, so a line gets a single reason for its range errors. The missing
// length must be tested first: the later message dereferences Find("seconds").
void MakeTone(const AssetLine& line, const std::string& file, AssetTable& table, Refusals& refusals)
{
    LineSettings settings(line, file, refusals, {"seconds", "hertz", "volume"});
    double seconds = 0.0, hertz = 0.0, volume = 0.0;
    if (!settings.Number("seconds", 0.0, seconds) || !settings.Number("hertz", 440.0, hertz) ||
        !settings.Number("volume", 0.5, volume) || settings.Failed())
        return;
    // Checked before it is counted in frames: a length of 1e30 s fits no count.
    const long frames = seconds > 0.0 && seconds <= kLongestTone ? std::lround(seconds * kToneRate) : 0;
    if (!settings.Find("seconds"))
        settings.Refuse("a tone needs its length: seconds=");
    else if (seconds > kLongestTone)
        settings.Refuse("a tone lasts at most " + std::to_string(int(kLongestTone)) + " s");
    else if (frames <= 0)
        settings.Refuse("a tone of " + *settings.Find("seconds") + " s has no frames: its length must be above 0");
    else if (hertz <= 0.0 || hertz >= kToneRate / 2.0)
        settings.Refuse("a tone's pitch lies between 0 and " + std::to_string(kToneRate / 2) + " Hz");
    else if (volume < 0.0 || volume > 1.0)
        settings.Refuse("a tone's volume lies between 0 and 1");
    if (settings.Failed())
        return;
    AudioClip& clip = MakeClip(line.path, SineFrames(float(hertz), kToneRate, int(frames), 1, float(volume)), kToneRate);
    table.Add(ListedEntry(line, file, {&clip}), refusals);
}

void MakeMusic(const AssetLine& line, const std::string& file, AssetTable& table, Refusals& refusals)
{
    LineSettings settings(line, file, refusals, {"track"});
    // 0 is no valid track, so a line without track= is refused by the same range check as a wrong
    // number.
    int track = 0;
    if (!settings.Whole("track", 0, track) || settings.Failed())
        return;
    if (track < 1 || track > 3)
        settings.Refuse("music is track 1, 2 or 3");
    if (settings.Failed())
        return;
    AudioClip& clip = MakeClip(line.path, MusicFrames(track - 1), kMusicRate);
    table.Add(ListedEntry(line, file, {&clip}), refusals);
}

// The blended sprite shader with the material's colour as a second stage.
constexpr char kTintedSpriteShader[] = R"_(Shader "Game/Tinted Sprite" {
Properties { _Color ("Tint", Color) = (1,1,1,1) _MainTex ("Texture", 2D) = "white" {} }
SubShader {
  Tags { "Queue" = "Transparent" }
  Pass {
    Blend SrcAlpha OneMinusSrcAlpha
    Cull Off Lighting Off ZWrite Off
    BindChannels { Bind "Color", color Bind "Vertex", vertex Bind "TexCoord", texcoord }
    SetTexture [_MainTex] { combine texture * primary }
    SetTexture [_MainTex] { constantColor [_Color] combine previous * constant }
  }
}
Fallback Off
})_";

// Creates the shader on first use and stores it through the reference, so later atlases of the
// same sort share it. The caller must pair the slot with the flag: shaders.tinted with true,
// shaders.blended with false.
Shader& SpriteShader(Shader*& shader, bool tinted)
{
    if (!shader)
    {
        shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
        shader->SetScript(tinted ? std::string(kTintedSpriteShader) : NamedBlendedSpriteShader("Game/Sprite"));
        shader->SetName(tinted ? "Game/Tinted Sprite" : "Game/Sprite");
    }
    return *shader;
}

// Everything in the line is checked before the texture is made. Each cell is a square of one flat
// colour, filled in the order of the colours; the layout is then kept in the table so that later
// animation lines can add to it.
void MakeAtlas(const AssetLine& line, const std::string& file, AssetTable& table, SpriteShaders& shaders,
               Refusals& refusals)
{
    LineSettings settings(line, file, refusals, {"cell", "colours", "tint"});
    const std::string* tint = settings.Find("tint");
    if (tint && *tint != "true" && *tint != "false")
        return (void)settings.Refuse("\"tint\" is true or false");
    const bool tinted = tint && *tint == "true";
    AtlasLayout layout;
    if (!settings.Whole("cell", 16, layout.cellSize) || settings.Failed())
        return;
    const std::string* colours = settings.Find("colours");
    // A power of two shares no bit with the number below it: 16 & 15 is 0, while 12 & 11 is 8. The
    // test for less than 1 is needed too, since 0 would pass the bit test.
    if (layout.cellSize < 1 || layout.cellSize > kLargestCell || (layout.cellSize & (layout.cellSize - 1)) != 0)
        return (void)settings.Refuse("an atlas cell is a power of two from 1 to " + std::to_string(kLargestCell) +
                                     " pixels");
    if (!colours)
        return (void)settings.Refuse("an atlas needs the colours of its cells: colours=#RRGGBBAA,...");
    for (const std::string& text : SplitCommas(*colours))
    {
        unsigned rgba = 0;
        if (!ParseHexColour(text, rgba))
            return (void)settings.Refuse("\"" + text + "\" is no colour: colours are written #RRGGBBAA");
        layout.colours.push_back(rgba);
    }
    if (layout.colours.empty() || layout.colours.size() > kMostCells)
        return (void)settings.Refuse("an atlas has from 1 to " + std::to_string(kMostCells) + " cells");
    // Powers of two on both sides: the oldest devices draw no other textures.
    const int rows = (int(layout.colours.size()) + layout.columns - 1) / layout.columns;
    layout.width = layout.columns * layout.cellSize;
    layout.height = layout.cellSize;
    // Doubling from one cell keeps the height a power of two and may leave spare rows. With 4
    // columns, for example, 10 cells of 16 pixels need (10 + 3) / 4 = 3 rows or 48 pixels, and the
    // height goes 16, 32, 64.
    while (layout.height < rows * layout.cellSize)
        layout.height *= 2;

    auto& texture = MakeBundleObject<Texture2D>();
    texture.SetName((LastPathComponent(line.path) + " cells").c_str());
    texture.AllocateImage(layout.width, layout.height, kTexFormatRGBA32, 0, 1);
    // Nearest filtering keeps the edges between flat cells sharp instead of mixing neighbouring
    // colours.
    texture.GetSettings().m_FilterMode = kTexFilterNearest;
    texture.GetSettings().m_WrapMode = kTexWrapClamp;
    uint8_t* pixels = texture.GetImageData();
    for (size_t cell = 0; cell < layout.colours.size(); ++cell)
    {
        const unsigned rgba = layout.colours[cell];
        const int left = int(cell) % layout.columns * layout.cellSize;
        // Image rows count from the bottom; cells from the top.
        const int top = layout.height - (int(cell) / layout.columns + 1) * layout.cellSize;
        // The rows run upwards from top: in a texture 64 high with cells of 16, cell 0 fills rows
        // 48 to 63. AtlasLayout::CellRect uses the same sum, and the two must change together.
        for (int y = top; y < top + layout.cellSize; ++y)
        {
            for (int x = left; x < left + layout.cellSize; ++x)
            {
                uint8_t* pixel = pixels + 4 * (y * layout.width + x);
                // ParseHexColour leaves red in the highest byte and alpha in the lowest, so
                // #FF8000C0 is stored as the bytes FF, 80, 00, C0, the order of the RGBA32 format.
                pixel[0] = uint8_t(rgba >> 24), pixel[1] = uint8_t(rgba >> 16);
                pixel[2] = uint8_t(rgba >> 8), pixel[3] = uint8_t(rgba);
            }
        }
    }
    Orvex::Material* material = Orvex::Material::CreateMaterial(
        &SpriteShader(tinted ? shaders.tinted : shaders.blended, tinted), 0);
    material->SetName(LastPathComponent(line.path).c_str());
    material->SetTexture(FastPropertyName("_MainTex"), &texture);
    // The local layout is moved from here and must not be read afterwards; the entry points at the
    // kept one.
    AtlasLayout& kept = table.KeepAtlas(std::move(layout));
    AssetEntry entry = ListedEntry(line, file, {material, &texture});
    entry.atlas = &kept;
    table.Add(std::move(entry), refusals);
}

// Adds no entry of its own: line.path names the atlas, and the animation joins that atlas's list.
// The push comes last, so a refused line leaves the atlas as it was.
void AddAnimation(const AssetLine& line, const std::string& file, AssetTable& table, Refusals& refusals)
{
    LineSettings settings(line, file, refusals, {"name", "frames", "fps", "loop"});
    const AssetEntry* entry = table.Find(line.path);
    // A refused atlas has said why; its animations add nothing to that.
    if (entry && entry->refused)
        return;
    // An entry without an atlas, such as a sound at that path, is refused like a missing one.
    if (!entry || !entry->atlas)
        return (void)settings.Refuse("an animation belongs to an atlas listed before it; \"" + line.path +
                                     "\" is none" + DidYouMean(line.path, table.Paths()));
    AtlasAnimation animation;
    double fps = 0.0;
    if (!settings.Number("fps", 12.0, fps) || settings.Failed())
        return;
    animation.framesPerSecond = float(fps);
    const std::string* name = settings.Find("name");
    const std::string* frames = settings.Find("frames");
    const std::string* loop = settings.Find("loop");
    if (!name || name->empty())
        return (void)settings.Refuse("an animation needs a name=");
    animation.name = *name;
    if (!frames)
        return (void)settings.Refuse("an animation needs its cells: frames=0,1,...");
    if (fps <= 0.0 || fps > 1000.0)
        return (void)settings.Refuse("an animation plays from above 0 to 1000 frames a second");
    if (loop && *loop != "true" && *loop != "false")
        return (void)settings.Refuse("\"loop\" is true or false");
    // An animation loops unless the line says loop=false.
    animation.loop = !loop || *loop == "true";
    AtlasLayout& atlas = *entry->atlas;
    for (const std::string& text : SplitCommas(*frames))
    {
        int cell = 0;
        // Cells count from 0, so an atlas of 10 colours takes 0 to 9. MakeAtlas lets no empty
        // atlas through, so the size less one in the message cannot wrap round. A cell may appear
        // more than once.
        if (!ReadInt(text, cell) || cell < 0 || cell >= int(atlas.colours.size()))
            return (void)settings.Refuse("\"" + text + "\" is no cell of the atlas (0 to " +
                                         std::to_string(atlas.colours.size() - 1) + ")");
        animation.frames.push_back(cell);
    }
    for (const AtlasAnimation& existing : atlas.animations)
    {
        // Unlike resource paths, animation names are compared with their case: "Run" and "run" can
        // stand side by side.
        if (existing.name == animation.name)
            return (void)settings.Refuse("the atlas has an animation \"" + animation.name + "\" already");
    }
    atlas.animations.push_back(std::move(animation));
}

// "x,y,z>x,y,z": the values at the clip's start and end.
bool ReadKeyPair(const std::string& text, Vector3f& from, Vector3f& to)
{
    const size_t arrow = text.find('>');
    if (arrow == std::string::npos)
        return false;
    Vector3f* ends[2] = {&from, &to};
    const std::string halves[2] = {text.substr(0, arrow), text.substr(arrow + 1)};
    for (int end = 0; end < 2; ++end)
    {
        const std::vector<std::string> parts = SplitCommas(halves[end]);
        if (parts.size() != 3)
            return false;
        for (int axis = 0; axis < 3; ++axis)
        {
            double value = 0.0;
            if (!ReadDouble(parts[axis], value))
                return false;
            (*ends[end])[axis] = float(value);
        }
    }
    return true;
}

bool IsMethodName(const std::string& name)
{
    // The cast matters: isdigit is undefined for negative values, which bytes of non-ASCII text
    // can be where char is signed.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// A straight line from one key to the other: both keys slope alike.
Vector3Curve StraightCurve(const std::string& path, float seconds, const Vector3f& from, const Vector3f& to)
{
    Vector3Curve track;
    track.path = path;
    const Vector3f slope = (to - from) / seconds;
    track.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(0.0f, from, slope, slope));
    track.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(seconds, to, slope, slope));
    return track;
}

void MakeAnimationClip(const AssetLine& line, const std::string& file, AssetTable& table, Refusals& refusals)
{
    LineSettings settings(line, file, refusals, {"seconds", "name", "path", "scale", "position", "events", "wrap"});
    double seconds = 0.0;
    if (!settings.Number("seconds", 0.0, seconds) || settings.Failed())
        return;
    if (!settings.Find("seconds"))
        return (void)settings.Refuse("a clip needs its length: seconds=");
    if (!(seconds > 0.0) || seconds > kLongestClip)
        return (void)settings.Refuse("a clip lasts from above 0 to " + std::to_string(int(kLongestClip)) + " s");
    // Wrap names must match exactly, with their case; a near miss such as "loop" is refused with a
    // suggestion drawn from this table.
    static const std::pair<const char*, int> kWrapModes[] = {
        {"Default", kWrapModeDefault}, {"Once", kWrapModeOnce}, {"Loop", kWrapModeLoop},
        {"PingPong", kWrapModePingPong}, {"ClampForever", kWrapModeHoldAtEnd}};
    int wrapMode = kWrapModeDefault;
    if (const std::string* wrap = settings.Find("wrap"))
    {
        std::vector<std::string> names;
        bool known = false;
        for (const auto& [name, mode] : kWrapModes)
        {
            names.push_back(name);
            if (*wrap == name)
                wrapMode = mode, known = true;
        }
        if (!known)
            return (void)settings.Refuse("unknown wrap mode \"" + *wrap + "\"" + DidYouMean(*wrap, names));
    }
    const std::string* name = settings.Find("name");
    if (name && name->empty())
        return (void)settings.Refuse("a clip's name= is not empty");
    const std::string* pathSetting = settings.Find("path");
    const std::string path = pathSetting ? *pathSetting : std::string();

    // A clip's length is that of its keys: one of events alone would start
    // at its first event.
    if (!settings.Find("scale") && !settings.Find("position"))
        return (void)settings.Refuse("a clip moves its object: it needs scale= or position=");

    // Everything is read before the clip is made: a refused line leaves no clip in the bundle.
    std::vector<Vector3Curve> scales, positions;
    // Either key may be left out, but the check above ensures that one is there. Both curves run
    // over the same path and the full length of the clip.
    for (const char* key : {"scale", "position"})
    {
        const std::string* pair = settings.Find(key);
        if (!pair)
            continue;
        Vector3f from, to;
        if (!ReadKeyPair(*pair, from, to))
            return (void)settings.Refuse("\"" + std::string(key) + "\" is two keys x,y,z>x,y,z, not \"" + *pair + "\"");
        (std::string(key) == "scale" ? scales : positions).push_back(StraightCurve(path, float(seconds), from, to));
    }
    std::vector<AnimationEvent> events;
    if (const std::string* list = settings.Find("events"))
    {
        for (const std::string& text : SplitCommas(*list))
        {
            const size_t colon = text.find(':');
            double time = 0.0;
            const std::string method = colon == std::string::npos ? std::string() : text.substr(colon + 1);
            // The text splits at its first colon: "0.5:Pop" is Pop at half a second, while
            // "1:2:Pop" leaves "2:Pop", which is no method name. The test for a missing colon must
            // come first, as substr would otherwise take the whole text for the time.
            if (colon == std::string::npos || !ReadDouble(text.substr(0, colon), time) || !IsMethodName(method))
                return (void)settings.Refuse("an event is seconds:Method, not \"" + text + "\"");
            // Both ends count as inside, so an event may fall exactly on the clip's last moment.
            if (time < 0.0 || time > seconds)
                return (void)settings.Refuse("the event \"" + text + "\" lies outside the clip's " +
                                             *settings.Find("seconds") + " s");
            AnimationEvent event;
            event.time = float(time);
            event.functionName = method;
            events.push_back(event);
        }
    }
    auto& clip = MakeBundleObject<AnimationClip>();
    clip.SetName((name ? *name : LastPathComponent(line.path)).c_str());
    clip.SetWrapMode(wrapMode);
    clip.GetScaleCurves().assign(scales.begin(), scales.end());
    clip.GetPositionCurves().assign(positions.begin(), positions.end());
    clip.GetEvents().assign(events.begin(), events.end());
    table.Add(ListedEntry(line, file, {&clip}), refusals);
}

// The file is opened under folder, but its errors are reported against the text file itself, at
// its own line, and not at the line of the list. Those go straight to refusals, past LineSettings,
// so the caller sees them by the count of refusals.
void MakeText(const AssetLine& line, const std::string& file, const std::string& folder, AssetTable& table,
              Refusals& refusals)
{
    LineSettings settings(line, file, refusals, {"file"});
    const std::string* source = settings.Find("file");
    if (settings.Failed())
        return;
    if (!source)
        return (void)settings.Refuse("a text names its file: file=");
    const std::filesystem::path relative(*source);
    // Must come before the file is opened, so that a path leading out of the folder is never read.
    if (!IsPathInsideFolder(*source))
        return (void)settings.Refuse("\"" + *source + "\" lies outside the game's folder");
    std::ifstream stream(std::filesystem::path(folder) / relative, std::ios::binary);
    if (!stream)
        return (void)settings.Refuse("the text file \"" + *source + "\" cannot be read");
    std::ostringstream content;
    // For an empty file this sets the fail bit on content, yet str() still gives the empty text,
    // so nothing is tested here.
    content << stream.rdbuf();
    const std::string text = content.str();
    const std::string shownFile = (std::filesystem::path(file).parent_path() / relative).string();
    // A line number of 0 means the text is valid.
    if (const int bad = FindInvalidUtf8Line(text))
        return refusals.Add(shownFile, bad, "the text is not valid UTF-8");
    // The extension is compared with its case. An empty .xml file is refused too, because XML
    // requires a root element.
    if (relative.extension() == ".xml")
    {
        int xmlLine = 0;
        std::string reason;
        if (!CheckWellFormedXml(text, xmlLine, reason))
            return refusals.Add(shownFile, xmlLine, "not well-formed XML: " + reason);
    }
    auto& asset = MakeBundleObject<TextAsset>();
    asset.SetName(LastPathComponent(line.path).c_str());
    asset.SetScriptTextPlain(text);
    table.Add(ListedEntry(line, file, {&asset}), refusals);
}
} // namespace

// Writes x, y, width and height as fractions of the texture, drawn in by half a pixel on each side
// so that sampling at a cell's edge does not touch its neighbour. With 4 columns of 16-pixel cells
// in a 64 by 64 texture, cell 5 starts at pixel 16, 32 and gives 16.5/64, 32.5/64, 15/64, 15/64.
// Width and height must be set already, or this divides by zero.
void AtlasLayout::CellRect(int cell, float rect[4]) const
{
    const int left = cell % columns * cellSize;
    const int bottom = height - (cell / columns + 1) * cellSize;
    rect[0] = (left + 0.5f) / width;
    rect[1] = (bottom + 0.5f) / height;
    rect[2] = (cellSize - 1.0f) / width;
    rect[3] = (cellSize - 1.0f) / height;
}

// A second claim to a path is refused with the place of the first, and the table stays unchanged.
// The map holds indices rather than pointers, so it stays right as the entries grow.
bool AssetTable::Add(AssetEntry entry, Refusals& refusals)
{
    const std::string key = LowerCasePath(entry.path);
    if (const auto found = m_ByPath.find(key); found != m_ByPath.end())
    {
        const AssetEntry& first = m_Entries[found->second];
        refusals.Add(entry.file, entry.line, "the resource path \"" + entry.path + "\" is taken (" + first.file +
                                                 ":" + std::to_string(first.line) + ")");
        return false;
    }
    // The size before the push is the index the new entry will get, so these two statements must
    // keep their order.
    m_ByPath[key] = m_Entries.size();
    m_Entries.push_back(std::move(entry));
    return true;
}

// Returns null for an unknown path. Refused entries are found as well, so callers must look at the
// refused mark. Do not hold the pointer across an Add, which may move the entries.
const AssetEntry* AssetTable::Find(const std::string& path) const
{
    const auto found = m_ByPath.find(LowerCasePath(path));
    return found == m_ByPath.end() ? nullptr : &m_Entries[found->second];
}

std::vector<std::string> AssetTable::Paths() const
{
    std::vector<std::string> paths;
    for (const AssetEntry& entry : m_Entries)
        paths.push_back(entry.path);
    return paths;
}

// The table owns the layout on the heap, so its address holds while further atlases are added; the
// atlas pointers in the entries depend on that.
AtlasLayout& AssetTable::KeepAtlas(AtlasLayout layout)
{
    m_Atlases.push_back(std::make_unique<AtlasLayout>(std::move(layout)));
    return *m_Atlases.back();
}

// Works byte by byte, so the length never changes. Add and Find must both go through it, or the
// keys would not meet.
std::string LowerCasePath(std::string path)
{
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    return path;
}

AssetEntry PrefabEntry(const SceneDescription& prefab, Object& root)
{
    AssetEntry entry;
    entry.path = prefab.name;
    entry.file = prefab.file;
    entry.line = prefab.roots.empty() ? 0 : prefab.roots[0].line;
    entry.objects = {&root};
    entry.prefab = true;
    return entry;
}

// Alpha is required: "#FF8000" is too short and is refused, while "#FF8000C0" gives 0xFF8000C0.
// rgba may have changed even when the result is false.
bool ParseHexColour(const std::string& text, unsigned& rgba)
{
    if (text.size() != 9 || text[0] != '#')
        return false;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 9, rgba, 16);
    return error == std::errc() && end == text.data() + 9 &&
           std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// line and reason are written only on failure. Naming UTF-8 here overrides any encoding the
// document declares.
bool CheckWellFormedXml(const std::string& text, int& line, std::string& reason)
{
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser)
    {
        line = 0;
        reason = "no XML parser";
        return false;
    }
    // The final 1 marks this as the whole document, so an element left open at the end is an error
    // instead of a wait for more text.
    const bool wellFormed = XML_Parse(parser, text.data(), int(text.size()), 1) == XML_STATUS_OK;
    if (!wellFormed)
    {
        // The position and the error code live in the parser, so they must be read before it is
        // freed.
        line = int(XML_GetCurrentLineNumber(parser));
        reason = XML_ErrorString(XML_GetErrorCode(parser));
    }
    XML_ParserFree(parser);
    return wellFormed;
}

void MakeListedAssets(const std::vector<AssetLine>& lines, const std::string& file, const std::string& folder,
                      AssetTable& table, SpriteShaders& shaders, Refusals& refusals)
{
    for (const AssetLine& line : lines)
    {
        // The makers return nothing; a risen count is how a refused line is recognised, whichever
        // way the refusal was added.
        const size_t before = refusals.Count();
        if (line.kind == "tone")
            MakeTone(line, file, table, refusals);
        else if (line.kind == "music")
            MakeMusic(line, file, table, refusals);
        else if (line.kind == "atlas")
            MakeAtlas(line, file, table, shaders, refusals);
        else if (line.kind == "animation")
            AddAnimation(line, file, table, refusals);
        else if (line.kind == "clip")
            MakeAnimationClip(line, file, table, refusals);
        else if (line.kind == "text")
            MakeText(line, file, folder, table, refusals);
        // Reserves the path of a refused line with an entry that has no objects, so that
        // animations of a refused atlas stay quiet instead of reporting it missing. Animation
        // lines are left out because their path names an atlas, which a later line may still
        // define. The Find test covers a path already taken, where another Add would refuse the
        // same line twice.
        if (refusals.Count() != before && line.kind != "animation" && !table.Find(line.path))
        {
            AssetEntry entry = ListedEntry(line, file, {});
            entry.refused = true;
            table.Add(std::move(entry), refusals);
        }
    }
}
