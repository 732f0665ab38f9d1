#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"

namespace pelluvia
{

class Lesson;
class LessonIconController;

// The grouped-lessons overlay. Only the icon lookup the lesson download job needs is here; the
// overlay itself comes with the home screen work, which sets `instance` when it builds one.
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
