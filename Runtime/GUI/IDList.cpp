/*
 * Finds control IDs by searching a list of hint and ID pairs forward from a cursor, and takes new
 * ones from the shared counter.
 */
#include "Runtime/GUI/IDList.h"

#include <limits>

int IDList::CalculateNextFromHintList(int hint)
{
    // Pairs passed over stay out of reach until ResetIdx: with hints 5, 7, 9 and the cursor at 0,
    // asking for 9 leaves it at 3.
    for (size_t i = m_Index; i < m_IDs.size(); ++i)
    {
        if (m_IDs[i].hint != hint)
            continue;
        m_Index = static_cast<unsigned>(i + 1);
        if (m_IDs[i].id != 0)
            return m_IDs[i].id;
        break;
    }
    const int id = GetGUIControlIDState().TakeNextID();
    m_IDs.push_back({hint, id});
    m_Index = static_cast<unsigned>(m_IDs.size());
    return id;
}

void IDList::SkipToControlID(int id)
{
    for (size_t i = m_Index; i < m_IDs.size(); ++i)
    {
        if (m_IDs[i].id == id)
        {
            m_Index = static_cast<unsigned>(i);
            return;
        }
    }
}

int GUIControlIDState::TakeNextID()
{
    const int id = m_NextID;
    m_NextID = id == std::numeric_limits<int>::max() ? 1 : id + 1;
    return id;
}

GUIControlIDState& GetGUIControlIDState()
{
    static GUIControlIDState s_State;
    return s_State;
}
