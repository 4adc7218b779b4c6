#pragma once
// A folder under /tmp for one test, removed with everything in it afterwards.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

class ScratchFolder
{
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/orvex-test-XXXXXX";
        if (mkdtemp(pattern))
            m_Path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

    // Writes the file (and its folders) without going through the code under test.
    std::string Write(const std::string& name, const std::string& contents) const
    {
        const std::string path = *this / name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

private:
    std::string m_Path;
};
