#pragma once
// One state object per distinct descriptor, kept for the device's life, so
// callers and back ends compare state by pointer. A back end instantiates it
// with its own state type, which is built from the descriptor and appends
// the GL values its setters use.

#include <map>
#include <memory>

template <class Desc, class State>
class DeviceStateCache
{
public:
    // Descriptors are ordered field by field (their defaulted comparison),
    // never by bytes, so padding cannot split equal descriptors.
    const State* GetOrCreate(const Desc& desc)
    {
        auto found = m_States.find(desc);
        if (found == m_States.end())
            found = m_States.emplace(desc, std::make_unique<State>(desc)).first;
        return found->second.get();
    }

    size_t size() const { return m_States.size(); }

private:
    std::map<Desc, std::unique_ptr<State>> m_States;
};
