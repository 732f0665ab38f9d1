#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <string>
#include <vector>

namespace pelluvia
{

// One line of a traffic unjumble: its words, the jumbled form of each bracketed word (empty
// for the others) and the colours of its words.
class wordGroup final : public TaskPart
{
public:
    wordGroup() = default;
    explicit wordGroup(const engine::Json& node);

    // Run time (screen): the screen's objects of the words; not owned.
    std::vector<void*> wordObjs;
    std::vector<std::u16string> words;
    std::vector<std::u16string> wordsUnjuble;
    // Filled by the screen.
    std::vector<std::u16string> wordsResult;
    // Colour texts of "words_color".
    std::vector<std::string> colors;
};

} // namespace pelluvia
