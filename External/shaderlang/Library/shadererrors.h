#pragma once
// The messages of parsing and compiling one shader, collected in a list the
// caller owns (usually on the stack around one shader creation). Entries
// are kept in order of line, then text; the same text at the same line is
// kept once, as an error when it came both as a warning and as an error.

#include <cstddef>
#include <set>
#include <string>

class ShaderErrors
{
public:
    struct ShaderError
    {
        std::string message;
        // -1 and 0 mean no line.
        int line = 0;
        bool warning = false;

        bool operator<(const ShaderError& other) const
        {
            if (line != other.line)
                return line < other.line;
            return message < other.message;
        }
    };
    using ErrorSet = std::set<ShaderError>;

    void AddShaderError(const std::string& message, int line, bool warning);
    // True when any entry is not a warning.
    bool HasErrors() const { return m_ErrorCount != 0; }
    void Clear();
    size_t GetErrorCount() const { return m_Errors.size(); }
    const ErrorSet& GetErrors() const { return m_Errors; }

private:
    ErrorSet m_Errors;
    size_t m_ErrorCount = 0;
};
