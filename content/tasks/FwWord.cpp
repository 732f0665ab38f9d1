/*
 * Reads one hidden word with its start cell and direction. A missing position leaves row and
 * column at 0.
 */
#include "content/tasks/FwWord.h"

#include "content/tasks/TaskJson.h"

#include <algorithm>
#include <array>

namespace pelluvia
{

using engine::JsonUtil;

FwWord::FwWord(Task* owner, const engine::Json& node)
    : TaskPart(owner), id(JsonUtil::GetInt(node, "id")), word(TaskJson::Preprocessed(node, "word"))
{
    if (TaskJson::Present(node, "position"))
    {
        const engine::Json& position = TaskJson::At(node, "position");
        posRow = JsonUtil::GetInt(position, "row");
        posCol = JsonUtil::GetInt(position, "col");
    }
    // The order must match Direction, since the index found is cast to it: "sw" at index 6 gives
    // SW. An unknown name leaves the direction at N.
    static constexpr std::array<std::string_view, 8> names = {"n", "s", "w", "e", "nw", "ne", "sw", "se"};
    if (!TaskJson::Present(node, "direction")) return;
    const auto found = std::find(names.begin(), names.end(), JsonUtil::GetString(node, "direction"));
    if (found != names.end()) direction = static_cast<Direction>(found - names.begin());
}

} // namespace pelluvia
