/*
 * Serializes a text asset's content and path name, and stores new text in a form the script
 * runtime accepts as a string.
 */
#include "Runtime/Scripting/TextAsset.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(TextAsset)

template <class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", 1);
    transfer.Align();
    transfer.Transfer(m_PathName, "m_PathName", 1);
    transfer.Align();
}

bool TextAsset::SetScriptText(const std::string& text, bool keepBytes)
{
    m_Script = text;
    // The runtime refuses to make a string of invalid UTF-8.
    if (keepBytes || mono_string_new_wrapper(text.c_str()))
        return true;
    m_Script.clear();
    for (char c : text)
    {
        // Bytes are judged singly, so a valid multi-byte character elsewhere in the refused text
        // is lost too.
        if (static_cast<unsigned char>(c) <= 126)
            m_Script += c;
    }
    return true;
}
