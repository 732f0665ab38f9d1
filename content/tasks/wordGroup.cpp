#include "content/tasks/wordGroup.h"

namespace pelluvia
{

using engine::JsonUtil;

wordGroup::wordGroup(const engine::Json& node)
{
    if (const engine::Json* list = JsonUtil::GetArray(node, "words_color"))
        for (const engine::Json& colour : *list)
            colors.push_back(JsonUtil::AsString(colour));
}

} // namespace pelluvia
