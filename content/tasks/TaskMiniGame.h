#pragma once

#include "content/tasks/TaskDummy.h"

#include <string>

namespace pelluvia
{

// The model of "mini_game" tasks: the dummy file tables plus the mini-game's name.
class TaskMiniGame final : public TaskDummy
{
public:
    std::string ThumbnailAlias() const override { return "tn_minigame"; }
    bool UpdateFromJson(const engine::Json& node) override;

    std::string miniGameNameStr;
};

} // namespace pelluvia
