#pragma once

#include "engine/core/Math.h"

#include <string>
#include <utility>

namespace pelluvia
{

// One offered choice of a choice screen, as the task models fill it.
struct ChooseItem
{
    ChooseItem() = default;
    ChooseItem(int itemId, std::u16string itemText, bool correct, engine::Color itemColor,
               std::string itemTag)
        : id(itemId), text(std::move(itemText)), isCorrect(correct), color(itemColor), tag(std::move(itemTag))
    {
    }

    int id = 0;
    // The answer text.
    std::u16string text;
    bool isCorrect = false;
    engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};
    std::string tag;
    std::string imagePath;
    std::u16string imageText;
};

} // namespace pelluvia
