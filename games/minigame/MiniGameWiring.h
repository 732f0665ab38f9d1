#pragma once

namespace engine
{
class Instance;
} // namespace engine

namespace pelluvia
{

// Registers the mini-game task screen with the task screens table and the mini-game's object
// templates with the current world's templates, so "mini_game" tasks open and load their level.
class MiniGameWiring final
{
public:
    MiniGameWiring() = delete;
    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
