#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <utility>

namespace engine
{
class Texture;
}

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
    // A loaded picture shown instead of (or above) the text; null for a text item.
    std::shared_ptr<engine::Texture> picture;
};

} // namespace pelluvia
