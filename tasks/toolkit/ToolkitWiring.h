#pragma once

namespace engine
{
class Instance;
}

namespace pelluvia
{

// Connects the task toolkit to the events of the layers below: a starting task's background
// is shown by the shared background (a story keeps the one it already paints over), and a
// task without one removes it; the score panel and the task's done button take the navigation
// style PelluviaController chooses; a score counter's icon skeleton is built from the packed
// resources. The layer that knows both (the start-up, or a test's fixture)
// calls Connect once; the subscriptions end when `owner` is destroyed.
class ToolkitWiring final
{
public:
    ToolkitWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
