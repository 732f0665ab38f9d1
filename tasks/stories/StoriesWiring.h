#pragma once

namespace engine
{
class Instance;
}

namespace pelluvia
{

// Connects the task stories to the events of the layers below: a task event raised by a task
// behaviour runs the task's event handlers; a system scene's characters are loaded and built. The layer that
// knows both (the start-up, or a test's fixture) calls Connect once; the subscriptions end when `owner` is
// destroyed.
class StoriesWiring final
{
public:
    StoriesWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
