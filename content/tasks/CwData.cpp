/*
 * Reads one crossword word in the initialiser list, taking column and row from the nested
 * "position" object. The number is stored as read; no free number is chosen here.
 */
#include "content/tasks/CwData.h"

#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::JsonUtil;

CwData::CwData(Task* owner, const engine::Json& node)
    : TaskPart(owner), id(JsonUtil::GetInt(node, "id")), number(JsonUtil::GetInt(node, "number")),
      word(TaskJson::Preprocessed(node, "word")), description(TaskJson::Preprocessed(node, "description")),
      iCol(JsonUtil::GetFloat(TaskJson::At(node, "position"), "col")),
      iRow(JsonUtil::GetFloat(TaskJson::At(node, "position"), "row")), shown(JsonUtil::GetBool(node, "shown"))
{
}

} // namespace pelluvia
