#pragma once

namespace engine
{
class Instance;
} // namespace engine

namespace pelluvia
{

// Registers the letter and word screens (unjumble, code lock, fill in the blanks, first letter,
// match letters, free text) with the current world's templates and the task screens table, so
// their tasks open them.
class LettersWiring final
{
public:
    LettersWiring() = delete;
    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
