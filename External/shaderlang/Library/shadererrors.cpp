#include "External/shaderlang/Library/shadererrors.h"

void ShaderErrors::AddShaderError(const std::string& message, int line, bool warning)
{
    if (m_Errors.insert(ShaderError{message, line, warning}).second && !warning)
        ++m_ErrorCount;
}

void ShaderErrors::Clear()
{
    m_Errors.clear();
    m_ErrorCount = 0;
}
