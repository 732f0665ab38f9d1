#include "platform/SoftKeyboard.h"

#include "platform/PlatformSettings.h"

namespace pelluvia
{

std::string SoftKeyboard::OpenKeyboard(bool hideInput, int fontColorARGB, int bgColorARGB, int iHeight_dp,
                                       int sizeFont_dp)
{
    inputHidden = hideInput;
    fontColor = fontColorARGB;
    backgroundColor = bgColorARGB;
    inputHeight = iHeight_dp;
    fontSize = sizeFont_dp;
    active = true;
    return "ok";
}

std::string SoftKeyboard::setText(std::string_view value)
{
    text = std::string(value);
    return "ok";
}

int SoftKeyboard::hideKeyboard()
{
    active = false;
    return 0;
}

int SoftKeyboard::getKeyboardHeight() const
{
    return active ? PlatformSettings::Instance().keyboardHeight : 0;
}

float SoftKeyboard::getMusicVolume() const
{
    return PlatformSettings::Instance().musicVolume;
}

void SoftKeyboard::Type(std::string_view typed)
{
    if (!active) return;
    for (char c : typed)
    {
        if (c == '\n' || c == '\r') continue;
        if (c != '\b')
        {
            text.push_back(c);
            continue;
        }
        // Drops one whole UTF-8 character: its continuation bytes, then its lead byte.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        if (!text.empty()) text.pop_back();
    }
}

} // namespace pelluvia
