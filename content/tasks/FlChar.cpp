/*
 * Builds one character place from JSON or from a letter id alone. Both constructors end in
 * FillFromAlphabet, which must run after letterId is set, and whose match replaces the letter read
 * from JSON.
 */
#include "content/tasks/FlChar.h"

#include "content/tasks/TaskJson.h"
#include "settings/Settings.h"
#include "storage/Alphabet.h"
#include "storage/Image.h"
#include "storage/Letter.h"

#include "engine/text/Utf.h"

namespace pelluvia
{

using engine::JsonUtil;

FlChar::FlChar(const engine::Json& node)
    : id(JsonUtil::GetInt(node, "id")), letterId(JsonUtil::GetInt(node, "letter_id")),
      letter(TaskJson::Preprocessed(node, "letter"))
{
    if (TaskJson::IsString(node, "kind"))
    {
        const std::string text = JsonUtil::GetString(node, "kind");
        // An unknown kind counts as a letter.
        kind = text == "space" ? Kind::Space : text == "newline" ? Kind::Newline : Kind::Letter;
    }
    FillFromAlphabet();
}

FlChar::FlChar(int alphabetLetterId) : letterId(alphabetLetterId)
{
    FillFromAlphabet();
}

void FlChar::FillFromAlphabet()
{
    Alphabet& alphabet = Alphabet::GetByLanguage(Settings::Language());
    if (!alphabet.ImagesDownloaded() || alphabet.letters.empty()) return;
    for (const auto& entry : alphabet.letters)
    {
        // The loop goes on after a match, so a later entry with the same id wins.
        if (!entry || entry->letterId != letterId) continue;
        letter = engine::Utf::ToUtf16(entry->letter);
        // Cleared for each match, so the pictures of two entries never mix.
        imagePaths.clear();
        for (const auto& image : entry->images)
            if (image) imagePaths.push_back(image->imagePath);
    }
}

} // namespace pelluvia
