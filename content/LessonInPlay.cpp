/*
 * Keeps one process-wide shared pointer; Get returns a reference to it, so a caller needing the
 * lesson across a Set must copy it.
 */
#include "content/LessonInPlay.h"

#include "content/Lesson.h"

namespace pelluvia
{

LessonInPlay::State LessonInPlay::state;

const std::shared_ptr<Lesson>& LessonInPlay::Get()
{
    return state.lesson;
}

void LessonInPlay::Set(std::shared_ptr<Lesson> lesson)
{
    state.lesson = std::move(lesson);
}

void LessonInPlay::ResetForTests()
{
    state = State{};
}

} // namespace pelluvia
