#pragma once
// The behaviour test host with the script kits: their component classes
// have script assets (so the kits add them by name), every test starts with
// an empty tween registry, and the probes in KitScripts are called by name
// with their results as text.

#include <string>

#include "Tests/Runtime/Mono/BehaviourTestSupport.h"

class AudioManager;

class KitTest : public BehaviourTest
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A static probe method of the test assembly; text results come back as
    // text, numbers and bools as their decimal text.
    static std::string Probe(const char* className, const char* method, std::vector<void*> arguments = {});
};

// An audio manager on the mixer's loopback output, which plays nowhere, or
// on the null output, which mixes and drops: script clips and sources need
// one.
class KitAudio
{
public:
    explicit KitAudio(bool nullOutput = false);
    ~KitAudio();
    KitAudio(const KitAudio&) = delete;
    KitAudio& operator=(const KitAudio&) = delete;

private:
    AudioManager* m_Manager;
};

inline void* Arg(float& value)
{
    return &value;
}
inline void* Arg(int& value)
{
    return &value;
}
inline void* Arg(MonoBoolean& value)
{
    return &value;
}
