#pragma once

#include "content/Lesson.h"

#include <memory>
#include <vector>

namespace pelluvia
{

// The developer's test lessons: one lesson per task type, holding every task of that type of
// the visible regular lessons (each marked with its "original_lesson_id", whose media it
// uses), numbered from 1000 in the order the types were first met. Only while
// Settings::ShowSyntheticLessons is on; otherwise none.
class SyntheticLessons final
{
public:
    SyntheticLessons() = delete;

    static constexpr int firstNumber = 1000;

    static std::vector<std::shared_ptr<Lesson>> Generate(const std::vector<std::shared_ptr<Lesson>>& source);
};

} // namespace pelluvia
