/*
 * Hands out one process-wide user that is built on the first call.
 */
#include "social/User.h"

namespace pelluvia
{

User& User::GetCurrent()
{
    static User user;
    return user;
}

std::string User::GetIdentifier() const
{
    return "default";
}

bool User::IsLessonDone(const Lesson&) const
{
    return false;
}

} // namespace pelluvia
