#pragma once

namespace engine
{
class Instance;
} // namespace engine

namespace pelluvia
{

// Answers the mini-game's asks that lie above its layer: the parental gate in front of the
// maker's page that the menu's logo opens.
class MiniGameShellWiring final
{
public:
    MiniGameShellWiring() = delete;
    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
