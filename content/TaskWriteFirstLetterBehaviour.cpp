#include "content/TaskWriteFirstLetterBehaviour.h"

namespace pelluvia
{

void TaskWriteFirstLetterBehaviour::Init()
{
    BuildScreen(ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

} // namespace pelluvia
