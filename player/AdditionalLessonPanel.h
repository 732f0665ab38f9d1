#pragma once

#include "engine/core/Handle.h"

namespace pelluvia
{

class LessonIconController;

// The previous-version panel of the lesson information screen. Only the icon it shows is here;
// the panel comes with the lesson player work.
class AdditionalLessonPanel final
{
public:
    AdditionalLessonPanel() = delete;

    // The lesson icon shown on the panel, or empty.
    static inline engine::Handle<LessonIconController> iconCtrl;
};

} // namespace pelluvia
