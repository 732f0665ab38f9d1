/*
 * Reads the word and its picture, and splits the word around its first letter. FirstLetter and
 * AfterFirstLetter both rely on FirstLetterSpan, so they agree on where the letter ends.
 */
#include "content/tasks/TaskWriteFirstLetter.h"

#include "content/tasks/TaskJson.h"

#include "engine/text/CharInfo.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"

namespace pelluvia
{

using engine::JsonUtil;

bool TaskWriteFirstLetter::UpdateFromJson(const engine::Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    // A task without "data" is still accepted, with word and imagePath left as they are.
    if (!TaskJson::Present(node, "data")) return true;
    const engine::Json& data = TaskJson::At(node, "data");
    word = TaskJson::Text(data, "word");
    if (const std::string raster = JsonUtil::GetString(TaskJson::At(data, "image"), "raster");
        !raster.empty())
        imagePath = RasterPath(raster);
    return true;
}

std::pair<std::size_t, std::size_t> TaskWriteFirstLetter::FirstLetterSpan(std::u16string_view text)
{
    // The first letter of the text, past any leading space or mark.
    for (std::size_t i = 0; i < text.size();)
    {
        // NextCodePoint moves i on, so the start is kept first. For " dove" the space is passed
        // and {1, 2} returned.
        const std::size_t at = i;
        if (engine::CharInfo::IsLetter(engine::Utf::NextCodePoint(text, i))) return {at, i};
    }
    return {text.size(), text.size()};
}

std::u16string TaskWriteFirstLetter::FirstLetterOf(std::u16string_view text)
{
    const auto [from, to] = FirstLetterSpan(text);
    return engine::Culture::ToUpper(text.substr(from, to - from));
}

std::u16string TaskWriteFirstLetter::FirstLetter() const
{
    return FirstLetterOf(word);
}

std::u16string TaskWriteFirstLetter::AfterFirstLetter() const
{
    // Anything before the letter is dropped too. Without a letter this is substr(size), which
    // gives an empty text.
    return word.substr(FirstLetterSpan(word).second);
}

} // namespace pelluvia
