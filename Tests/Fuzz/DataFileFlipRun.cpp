// Flips one byte of a bundle's "mainData" or of one of its level files per
// run and runs the player on the changed copy, a few at a time: every run
// must end by itself with status 0 (the player went on) or 1 (it refused to
// start), with no sanitizer report. Not a ctest test: a few hundred player
// runs take minutes, the more so under the sanitizers.
//
//     data_file_flip_run PLAYER BUNDLE [--flips N] [--seed S] [--frames F] [--jobs J]
//
// The same seed gives the same flips; a failing flip is printed with its file,
// offset and value, and its output is kept in the scratch folder.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct Options
{
    std::string player;
    std::string bundle;
    int flips = 300;
    unsigned seed = 15;
    int frames = 240;
    int jobs = 4;
};

struct Flip
{
    std::string file;
    size_t offset = 0;
    unsigned char value = 0;
};

struct Run
{
    Flip flip;
    std::string folder;
    pid_t pid = -1;
};

constexpr int kTimeLimitSeconds = 120;

std::string ReadFile(const std::string& path)
{
    std::stringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
}

bool IsLevelOrMainData(const std::string& name)
{
    return name == "mainData" || (name.rfind("level", 0) == 0 && name.size() > 5 &&
                                  name.find_first_not_of("0123456789", 5) == std::string::npos);
}

// A copy of the bundle with one byte changed; the player runs in a process
// group of its own so that a hang ends with all it started.
Run Start(const Options& options, const Flip& flip, const std::string& folder)
{
    Run run;
    run.flip = flip;
    run.folder = folder;
    fs::remove_all(folder);
    fs::copy(options.bundle, folder, fs::copy_options::recursive);
    const std::string path = folder + "/Data/" + flip.file;
    std::string bytes = ReadFile(path);
    bytes[flip.offset] = static_cast<char>(flip.value);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    run.pid = fork();
    if (run.pid == 0)
    {
        setpgid(0, 0);
        const int output = open((folder + "/output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(output, 1);
        dup2(output, 2);
        alarm(kTimeLimitSeconds);
        const std::string frames = std::to_string(options.frames);
        execl(options.player.c_str(), options.player.c_str(), "--bundle", folder.c_str(), "--frames",
              frames.c_str(), "--fixed-clock", static_cast<char*>(nullptr));
        _exit(127);
    }
    return run;
}

// An empty string when the run ended as it may.
std::string Judge(const Run& run, int waitStatus)
{
    const std::string output = ReadFile(run.folder + "/output.txt");
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
    {
        if (output.find(report) != std::string::npos)
            return std::string("sanitizer report: ") + report;
    }
    if (WIFSIGNALED(waitStatus))
        return WTERMSIG(waitStatus) == SIGALRM ? "no end within the time limit"
                                               : "ended by signal " + std::to_string(WTERMSIG(waitStatus));
    const int status = WEXITSTATUS(waitStatus);
    if (status != 0 && status != 1)
        return "exit status " + std::to_string(status);
    return std::string();
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    if (argc < 3)
        return false;
    options.player = fs::absolute(argv[1]).string();
    options.bundle = fs::absolute(argv[2]).string();
    for (int i = 3; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i];
        const long value = std::strtol(argv[i + 1], nullptr, 10);
        if (name == "--flips")
            options.flips = static_cast<int>(value);
        else if (name == "--seed")
            options.seed = static_cast<unsigned>(value);
        else if (name == "--frames")
            options.frames = static_cast<int>(value);
        else if (name == "--jobs")
            options.jobs = static_cast<int>(value);
        else
            return false;
    }
    return options.flips > 0 && options.jobs > 0;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: %s PLAYER BUNDLE [--flips N] [--seed S] [--frames F] [--jobs J]\n", argv[0]);
        return 2;
    }
    std::vector<std::pair<std::string, size_t>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(options.bundle + "/Data"))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && IsLevelOrMainData(name) && entry.file_size() > 0)
            files.emplace_back(name, static_cast<size_t>(entry.file_size()));
    }
    if (files.empty())
    {
        std::fprintf(stderr, "no mainData or level files in %s/Data\n", options.bundle.c_str());
        return 2;
    }

    // Each file as often as the others; any byte of it, any other value.
    std::mt19937 random(options.seed);
    std::vector<Flip> flips;
    for (int i = 0; i < options.flips; ++i)
    {
        const auto& [name, size] = files[random() % files.size()];
        const std::string original = ReadFile(options.bundle + "/Data/" + name);
        Flip flip{name, static_cast<size_t>(random() % size), 0};
        flip.value = static_cast<unsigned char>(original[flip.offset] ^ (1 + random() % 255));
        flips.push_back(flip);
    }

    char pattern[] = "/tmp/orvex-flips-XXXXXX";
    const std::string scratch = mkdtemp(pattern) ? pattern : "/tmp";
    std::map<pid_t, Run> running;
    std::map<int, int> statuses;
    int failures = 0;
    size_t next = 0;
    while (next < flips.size() || !running.empty())
    {
        while (next < flips.size() && static_cast<int>(running.size()) < options.jobs)
        {
            Run run = Start(options, flips[next], scratch + "/run" + std::to_string(next));
            running[run.pid] = run;
            ++next;
        }
        int waitStatus = 0;
        const pid_t done = wait(&waitStatus);
        auto found = running.find(done);
        if (found == running.end())
            continue;
        const Run run = found->second;
        running.erase(found);
        kill(-done, SIGKILL);
        const std::string verdict = Judge(run, waitStatus);
        statuses[WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -WTERMSIG(waitStatus)]++;
        if (verdict.empty())
        {
            fs::remove_all(run.folder);
            continue;
        }
        ++failures;
        std::printf("FAIL %s byte %zu -> 0x%02x: %s (output in %s)\n", run.flip.file.c_str(), run.flip.offset,
                    run.flip.value, verdict.c_str(), run.folder.c_str());
    }
    std::printf("%zu flips of %s (seed %u):", flips.size(), options.bundle.c_str(), options.seed);
    for (const auto& [status, count] : statuses)
        std::printf(" %d ended with %d;", count, status);
    std::printf(" %d failed\n", failures);
    if (failures == 0)
        fs::remove_all(scratch);
    return failures == 0 ? 0 : 1;
}
