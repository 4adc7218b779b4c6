/*
 * Builds a small game as in-memory text, writes it to a folder, runs the scene compiler on that
 * folder through a shell and reads a folder back as a map of bytes. A test would go through the
 * functions in that order, since the compiler works from files on disk. The texts refer to one
 * another by name: scene objects name assets, the prefab and each other, and the manifest names
 * scenes and the asset list, so a rename has to be made in every text that uses it. Apart from
 * this, static initialization hands over the engine classes that the same objects need.
 */
#include "Tests/Tools/SceneCompiler/SceneCompilerTestSupport.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

namespace fs = std::filesystem;

namespace
{
// The engine classes the fixture's scenes and assets hold, for the
// in-engine builds (rendering classes come with RenderingTestClasses.cpp).
void RegisterFixtureClasses()
{
    RegisterAudioClassesNow();
    GUIElement::RegisterClass();
    GUITexture::RegisterClass();
    GUILayer::RegisterClass();
    GUIText::RegisterClass();
    TextAsset::RegisterClass();
    Animation::RegisterClass();
    AnimationClip::RegisterClass();
    AnimationManager::RegisterClass();
    ParticleEmitter::RegisterClass();
    EllipsoidParticleEmitter::RegisterClass();
    ParticleAnimator::RegisterClass();
    ParticleRenderer::RegisterClass();
    ParticleSystem::RegisterClass();
    ParticleSystemRenderer::RegisterClass();
}

void InitializeFixtureClasses()
{
    AudioSource::InitializeClass();
    Animation::InitializeClass();
    AnimationClip::InitializeClass();
    ParticleSystem::InitializeClass();
}

// Initializing this constant is what makes the call, so linking this file in is enough and no test
// has to ask for it. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool s_FixtureClasses =
    AddObjectModelTestClass(&RegisterFixtureClasses, &InitializeFixtureClasses);
} // namespace

// Yields list items indented by two spaces with no "objects:" line, so the caller must put that
// line in front, as FixtureGame does.
std::string FixtureSceneObjects()
{
    // Indentation inside the raw string is part of the YAML. Values starting with # or @ need
    // their quotes: YAML would take the first as a comment and refuses the second at the start of
    // a plain scalar. Lane 2's references cover a sibling, its parent, an earlier root and, with
    // "@Late:FieldHolder", an object listed further down.
    return R"(  - name: Main Camera
    transform: {position: [0, 0, -10]}
    components:
      Camera: {orthographic: true, orthographicSize: 5, depth: 2, clearFlags: SolidColor, backgroundColor: "#336699FF"}
      AudioSource: {clip: "res:sounds/pop", volume: 0.5, playOnAwake: false, loop: true}
  - name: Lanes
    transform: {position: [1, 2, 3], rotation: [0, 0, 90], scale: [2, 2, 2]}
    children:
      - name: Lane 1
        transform: {position: [-1, 0, 0]}
      - name: Lane 2
        transform: {position: [1, 0, 0]}
        components:
          FieldHolder:
            count: 7
            speed: 2.5
            precise: 0.1
            flag: true
            title: Lane two
            mood: Cheerful
            offset: [1, 2, 3]
            turn: [0, 90, 0]
            tint: "#FF800040"
            frame: "cell:atlases/cells/1"
            home: {label: start, point: [4, 5], steps: [1, 2, 3]}
            route: [{label: a}, {label: b, steps: [9]}]
            scores: [10, 20]
            target: "@Lanes/Lane 1"
            anchor: "@Lanes"
            view: "@Main Camera"
            voice: "@Main Camera"
            partner: "@Late:FieldHolder"
            clip: "res:sounds/pop"
            prefab: "res:Balloon"
            look: "res:atlases/cells"
            notes: "res:notes/hello"
  - name: Late
    components:
      LateStarter: {}
      FieldHolder: {}
  - name: Early
    components:
      EarlyStarter: {}
      GUILayer: {}
      GUITexture: {texture: "res:atlases/cells:Texture2D", color: "#80808040", pixelInset: [-8, -4, 16, 8]}
      Animation: {clip: "res:clips/grow", clips: ["res:clips/grow", "res:clips/slide"], playAutomatically: true, wrapMode: Once}
      EllipsoidParticleEmitter: {emit: false, minEnergy: 0.5, maxEnergy: 1, minEmission: 20, maxEmission: 40, rndVelocity: [1, 2, 0], ellipsoid: [0.5, 0.5, 0]}
      ParticleAnimator: {autodestruct: false, force: [0, -9.8, 0]}
      ParticleRenderer: {sharedMaterial: "res:atlases/cells", maxParticleSize: 0.5}
      GUIText: {text: "fps", pixelOffset: [-4, -6], anchor: UpperRight, alignment: Right, fontSize: 12}
)";
}

std::string FixtureAssetList()
{
    // atlases/cells stands on two lines, as an atlas and as an animation, so that path alone does
    // not name a single asset. The file named for notes/hello must also be a key in FixtureGame.
    return "# kind path settings\n"
           "tone sounds/pop seconds=0.25 hertz=880\n"
           "atlas atlases/cells cell=16 colours=#FF0000FF,#00FF00FF,#0000FFFF,#FFFFFF80\n"
           "animation atlases/cells name=blink frames=0,1 fps=4\n"
           "text notes/hello file=hello.txt\n"
           "clip clips/grow seconds=0.5 scale=1,1,1>2,2,1 events=0.25:Relay wrap=Once\n"
           "clip clips/slide name=Slide seconds=1 position=0,0,0>0,3,0 path=Child\n";
}

std::string FixturePrefab()
{
    // A single mapping at column zero, not a list item as in a scene. The anchor's path starts
    // from the prefab's own root and reaches its child.
    return R"(name: Balloon
components:
  FieldHolder: {title: inside, anchor: "@Balloon/String"}
children:
  - name: String
)";
}

GameFiles FixtureGame()
{
    // The YAML reader tests pick their texts from this map by ".scene" and ".prefab" in the key,
    // so those endings matter beyond the compiler.
    return {
        {"game.manifest", "# the fixture game\n"
                          "scene First\n"
                          "scene Second\n"
                          "assembly SceneFixture.dll\n"
                          "order EarlyStarter -10\n"
                          "assets assets.txt\n"
                          "events play.events\n"},
        {"assets.txt", FixtureAssetList()},
        {"hello.txt", "hello there\n"},
        {"play.events", "{\"frame\": 2, \"id\": 1, \"phase\": \"began\", \"x\": 10, \"y\": 20}\n"
                        "{\"frame\": 3, \"id\": 1, \"phase\": \"ended\", \"x\": 10, \"y\": 20}\n"},
        {"prefabs/Balloon.prefab", FixturePrefab()},
        {"scenes/First.scene", "objects:\n"
                               "  - name: Director\n"
                               "    components:\n"
                               "      SceneReport: {levels: [Second], framesPerLevel: 3}\n" +
                                   FixtureSceneObjects()},
        {"scenes/Second.scene", "objects:\n"
                                "  - name: Arrival\n"
                                "    components:\n"
                                "      FieldHolder: {count: 2, target: \"@Arrival\"}\n"},
    };
}

// Files already there under the same names are overwritten; others in the folder stay.
void WriteGameFiles(const std::string& folder, const GameFiles& files)
{
    for (const auto& [name, text] : files)
    {
        const fs::path path = fs::path(folder) / name;
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is flushed before a
        // compiler process is started. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << text;
    }
}

// Redirection order matters: the error stream is pointed at the pipe first, then output goes to
// /dev/null; reversed, both would be dropped. Single quotes let the paths hold spaces, but not a
// single quote. In the clean-up pattern, [^] matches newlines too and the lazy *? stops at the
// first closing dashes, so refusals after the block survive.
CompileRun CompileGameFolder(const std::string& manifest, const std::string& bundle)
{
    // The refusals come on the error stream; the runtime's chatter on the
    // output stream is dropped.
    const std::string command = std::string(ORVEX_SCENE_COMPILER) + " --manifest '" + manifest +
                                "' --assemblies '" + ORVEX_MANAGED_FOLDER + "' --out '" + bundle +
                                "' 2>&1 >/dev/null";
    CompileRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    // Reads until end of file before pclose, because a child with more to say than the pipe holds
    // would block while being waited for.
    for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        run.errors.append(buffer, read);
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code: on Linux an exit with 3 arrives as 768, from
    // which WEXITSTATUS takes 3. Without a normal exit the result is -1, as when the pipe never
    // opened.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The sanitizer build's leak checker reports the suppressions it used.
    run.errors = std::regex_replace(run.errors, std::regex("-+\n(Suppressions used:\n[^]*?)-+\n\n?"), "");
    return run;
}

std::map<std::string, std::string> ReadFolder(const std::string& folder)
{
    std::map<std::string, std::string> files;
    // A missing folder gives the same empty map as an empty one.
    if (!fs::is_directory(folder))
        return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream stream(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << stream.rdbuf();
        // Keys are relative, so /out/a/b read from /out becomes "a/b" and two output folders can
        // be compared directly. The map sorts them, which hides the unspecified order of directory
        // iteration.
        files[fs::relative(entry.path(), folder).string()] = bytes.str();
    }
    return files;
}
