#pragma once

namespace engine
{
class Instance;
}

namespace pelluvia
{

// Registers the task framework's own screens (the error, dummy and task-part screens) with
// TaskScreens, for the behaviours below to build, holds the running task paused while a dialog
// is shown and counts the diamonds won on verse boards. The start-up (or a test's fixture) calls
// it once; the subscriptions end with `owner`.
class FrameworkWiring final
{
public:
    FrameworkWiring() = delete;
    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
