#pragma once

#include "engine/io/JsonUtil.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pelluvia
{

// One Bible verse of a lesson in the Bible translation chosen for the current language: its
// id, its reference and text (both preprocessed for display) and the file name of its
// voice-over. A missing translation leaves text and voice-over as they were (one log line).
class BibleVerse final
{
public:
    std::int32_t id = 0;
    std::u16string text;
    std::u16string reference;
    std::string audioPath;

    BibleVerse() = default;

    // Reads a verse entry: "id", "reference"."text" and "versions".<bibleTranslation>.
    void UpdateFromJson(const engine::Json& obj, std::string_view bibleTranslation);
    // Reads one translation entry: a text, or {"text", "audio": {"voiceover": {<ext>}}}.
    void GetBibleTextAndAudioFiles(const engine::Json& versionObj);
};

} // namespace pelluvia
