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
    if (!TaskJson::Present(node, "data")) return true;
    const engine::Json& data = TaskJson::At(node, "data");
    word = TaskJson::Text(data, "word");
    if (const std::string raster = JsonUtil::GetString(TaskJson::At(data, "image"), "raster");
        !raster.empty())
        imagePath = RasterPath(raster);
    return true;
}

std::pair<std::size_t, std::size_t> TaskWriteFirstLetter::FirstLetterSpan() const
{
    // The first letter of the word, past any leading space or mark.
    for (std::size_t i = 0; i < word.size();)
    {
        const std::size_t at = i;
        if (engine::CharInfo::IsLetter(engine::Utf::NextCodePoint(word, i))) return {at, i};
    }
    return {word.size(), word.size()};
}

std::u16string TaskWriteFirstLetter::FirstLetter() const
{
    const auto [from, to] = FirstLetterSpan();
    return engine::Culture::ToUpper(std::u16string_view(word).substr(from, to - from));
}

std::u16string TaskWriteFirstLetter::AfterFirstLetter() const
{
    return word.substr(FirstLetterSpan().second);
}

} // namespace pelluvia
