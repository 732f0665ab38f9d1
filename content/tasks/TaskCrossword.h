#pragma once

#include "content/tasks/CwData.h"
#include "content/tasks/TaskWithResult.h"
#include "content/tasks/KeybType.h"

#include <vector>

namespace pelluvia
{

// The model of "crossword" tasks. Both word lists must be arrays (either may be empty);
// without one the reading fails.
class TaskCrossword final : public TaskWithResult
{
public:
    std::string ThumbnailAlias() const override { return "tn_crossword"; }
    bool UpdateFromJson(const engine::Json& node) override;

    float width = 0.0f;
    float height = 0.0f;
    std::vector<CwData> vcwData;
    std::vector<CwData> hcwData;
    // After a solved word the next one is chosen by number, not by nearness.
    bool followNsequenceNumber = false;
    int keybTextBgColorIndex = 7;
    KeybType keyboardType = KeybType::ColoredCircle;
    bool isZoomMode = false;
};

} // namespace pelluvia
