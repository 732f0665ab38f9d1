#include "home/LessonsGroup.h"

#include "content/Lesson.h"
#include "home/LessonIconController.h"

#include "engine/core/Object.h"

namespace pelluvia
{

LessonIconController* LessonsGroup::GetLessonIconController(const Lesson& lesson) const
{
    for (LessonIconController* icon : GetObject().GetComponentsInChildren<LessonIconController>(true))
        if (icon->lesson && icon->lesson->number == lesson.number &&
            icon->lesson->language == lesson.language)
            return icon;
    return nullptr;
}

} // namespace pelluvia
