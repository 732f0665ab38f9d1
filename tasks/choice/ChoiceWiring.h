#pragma once

namespace engine
{
class Instance;
} // namespace engine

namespace pelluvia
{

// Registers the choose-answers screens with the task screens table, and the screen templates
// with the current world's templates, so their tasks open them.
class ChoiceWiring final
{
public:
    ChoiceWiring() = delete;
    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
