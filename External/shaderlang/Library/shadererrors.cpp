#include "External/shaderlang/Library/shadererrors.h"

void ShaderErrors::AddShaderError(const std::string& message, int line, bool warning)
{
    const auto [entry, inserted] = m_Errors.insert(ShaderError{message, line, warning});
    if (!inserted)
    {
        // An error must not vanish behind a warning of the same text (a
        // "#warning" can write any text), or a rejected shader would report
        // no error at all.
        if (warning || !entry->warning)
            return;
        m_Errors.erase(entry);
        m_Errors.insert(ShaderError{message, line, false});
    }
    if (!warning)
        ++m_ErrorCount;
}

void ShaderErrors::Clear()
{
    m_Errors.clear();
    m_ErrorCount = 0;
}
