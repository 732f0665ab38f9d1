#pragma once

#include <string>
#include <vector>

namespace pelluvia
{

// The character table a text object fills on request (IPelText::SetCharsInfo): one entry per
// UTF-16 unit of the displayed text, tags included; the word table is never filled.
struct TextInfoS
{
    struct CharacterInfo
    {
        char16_t character = 0;
        float width = 0.0f;
    };

    struct WordInfo
    {
        std::u16string word;
        int firstCharacterIndex = 0;
        int lastCharacterIndex = 0;
    };

    std::vector<CharacterInfo> characterInfo;
    std::vector<WordInfo> wordInfo;
    int characterCount = 0;
};

} // namespace pelluvia
