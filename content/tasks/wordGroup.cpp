/*
 * Takes only the word colours from JSON; the other lists start empty.
 */
#include "content/tasks/wordGroup.h"

#include "content/tasks/TaskJson.h"

namespace pelluvia
{

wordGroup::wordGroup(const engine::Json& node) : colors(TaskJson::Strings(node, "words_color"))
{
}

} // namespace pelluvia
