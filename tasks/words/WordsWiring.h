#pragma once

namespace engine
{
class Instance;
} // namespace engine

namespace pelluvia
{

// Registers the word screens (crossword, word search, reveal text, mark words, key-verse
// memorising, key phrase) with the task screens table, and their screen templates with the
// current world's templates, so their tasks open them.
class WordsWiring final
{
public:
    WordsWiring() = delete;
    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
