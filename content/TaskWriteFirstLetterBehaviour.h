#pragma once

#include "content/TaskBehaviour.h"

namespace pelluvia
{

// "write_first_letter" has no screen of its own: its tasks show the error screen rather than
// leave the lesson waiting.
class TaskWriteFirstLetterBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
};

} // namespace pelluvia
