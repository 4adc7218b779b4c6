#pragma once
// An asset of text (or any bytes) from the game's data, read by scripts as a
// string. The base of script assets and shaders, which share its text field.

#include <string>

#include "Runtime/BaseClasses/EditorExtension.h"

class TextAsset : public NamedObject
{
    ORVEX_DECLARE_OBJECT(TextAsset, NamedObject, 49)
public:
    TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Stores the text. Unless the bytes are kept, text that is no valid UTF-8
    // for the runtime keeps only its bytes 0 to 126, so that scripts can read
    // it as a string. Always true.
    virtual bool SetScriptText(const std::string& text, bool keepBytes);
    virtual bool SetScriptTextPlain(const std::string& text) { return SetScriptText(text, false); }
    // Empty for a plain text asset; script assets name their class.
    virtual std::string GetScriptClassName() const { return std::string(); }

    const std::string& GetText() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& pathName) { m_PathName = pathName; }

protected:
    std::string m_PathName;
    std::string m_Script;
};
