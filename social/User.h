#pragma once

#include <string>

namespace pelluvia
{

class Lesson;

// The single local user of the app; its identifier names the user's results folder
// ("/results/" + identifier + "/" + language).
class User final
{
public:
    // Created on first use.
    static User& GetCurrent();
    // Always "default".
    std::string GetIdentifier() const;
    // Always false: the results store, not the user, knows which lessons are done.
    bool IsLessonDone(const Lesson& lesson) const;
};

} // namespace pelluvia
