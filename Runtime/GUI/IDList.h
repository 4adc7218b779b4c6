#pragma once
// Control IDs for the immediate-mode GUI. Each OnGUI behaviour has an IDList
// that remembers which ID it handed out for which hint, so that the same
// sequence of controls gets the same IDs in every pass; new IDs come from one
// counter shared by every list and are never reused.
//
// Main thread only.

#include <cstdint>
#include <vector>

class IDList
{
public:
    void ResetIdx() { m_Index = 0; }
    // The ID this hint had at this point of the last pass, or a fresh one.
    int CalculateNextFromHintList(int hint);
    // Moves the cursor to the pair holding id, if one lies at or after it.
    void SkipToControlID(int id);

    unsigned GetIndex() const { return m_Index; }
    size_t GetSize() const { return m_IDs.size(); }

private:
    struct Pair
    {
        int hint;
        int id;
    };
    unsigned m_Index = 0;
    std::vector<Pair> m_IDs;
};

// The shared counter and the in-game windows' list (with the handle of its
// script-side object, which the script host sets after each assembly load).
class GUIControlIDState
{
public:
    // After the largest ID the counter starts again at 1: 0 means "no
    // control" to the scripts and negative IDs are theirs.
    int TakeNextID();
    void SetNextID(int id) { m_NextID = id > 0 ? id : 1; }
    int PeekNextID() const { return m_NextID; }

    IDList& GetWindowsIDList() { return m_WindowsIDList; }
    uintptr_t GetWindowsIDListHandle() const { return m_WindowsIDListHandle; }
    void SetWindowsIDListHandle(uintptr_t handle) { m_WindowsIDListHandle = handle; }

private:
    int m_NextID = 1;
    IDList m_WindowsIDList;
    uintptr_t m_WindowsIDListHandle = 0;
};

GUIControlIDState& GetGUIControlIDState();
