#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Instance.h"

namespace pelluvia
{

class LessonIconController;

// Stand-in: holds the previous-version panel's icon for later work.
// The panel belongs to the lesson information screen; there is no panel object.
class AdditionalLessonPanel final
{
public:
    AdditionalLessonPanel() = delete;

    // The lesson icon shown on the panel, or empty.
    static inline engine::Handle<LessonIconController> iconCtrl;

    // While the lesson screen is shown, offers the panel's icon to every download job that
    // starts with no icon of its own, for as long as `owner` lives.
    static void ConnectDownloads(const engine::Instance& owner);
};

} // namespace pelluvia
