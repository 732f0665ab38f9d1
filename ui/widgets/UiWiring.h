#pragma once

namespace engine
{
class Instance;
}

namespace pelluvia
{

// Connects the widgets to the events of the layers below: the notice that web pages are
// switched off shows as a message box. The layer that knows both (the start-up, or a test's
// fixture) calls Connect once; the subscriptions end when `owner` is destroyed.
class UiWiring final
{
public:
    UiWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
