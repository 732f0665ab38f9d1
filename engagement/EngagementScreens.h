#pragma once

namespace pelluvia
{

// Registers the engagement system scenes with the task screens by their screen names, so the
// animated-story behaviour builds them for the system lessons' tasks. Call once at start-up.
class EngagementScreens final
{
public:
    EngagementScreens() = delete;

    static void RegisterScreens();
};

} // namespace pelluvia
