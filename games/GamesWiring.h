#pragma once

namespace engine
{
class Instance;
} // namespace engine

namespace pelluvia
{

// Registers the arcade game screens (sea battle, snake) with the task screens table, so their
// tasks open them.
class GamesWiring final
{
public:
    GamesWiring() = delete;
    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
