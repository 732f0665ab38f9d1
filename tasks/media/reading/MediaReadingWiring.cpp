/*
 * Binds the text reader's component type to its string name through one static call, using nothing
 * from the instance passed in.
 */
#include "tasks/media/reading/MediaReadingWiring.h"

#include "content/TaskScreens.h"
#include "tasks/media/reading/TaskTextReaderScript.h"

#include "engine/core/Object.h"

namespace pelluvia
{

void MediaReadingWiring::Connect(const engine::Instance&)
{
    TaskScreens::RegisterComponent<TaskTextReaderScript>("TaskTextReaderScript");
}

} // namespace pelluvia
