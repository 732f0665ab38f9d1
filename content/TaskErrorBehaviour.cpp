/*
 * Shows the error screen as soon as the behaviour starts.
 */
#include "content/TaskErrorBehaviour.h"

namespace pelluvia
{

void TaskErrorBehaviour::Start()
{
    ShowErrorScreen();
}

} // namespace pelluvia
