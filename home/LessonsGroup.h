#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"

namespace pelluvia
{

class Lesson;
class LessonIconController;

// The grouped-lessons overlay. Only the icon lookup the lesson download job needs is here;
// nothing builds the overlay, and `instance` names one while it exists.
class LessonsGroup final : public PelluviaController
{
public:
    static inline engine::Handle<LessonsGroup> instance;

    static bool IsInstance() { return instance.IsAlive(); }
    // The overlay, or nullptr while none exists.
    static LessonsGroup* Instance() { return instance.Get(); }

    // The overlay's icon showing that lesson (same number and language), or nullptr.
    LessonIconController* GetLessonIconController(const Lesson& lesson) const;
};

} // namespace pelluvia
