#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <string>

namespace pelluvia
{

// One picture of a colouring task.
class ColorableImage final : public TaskPart
{
public:
    ColorableImage() = default;
    ColorableImage(Task* owner, const engine::Json& node);

    int imageId = 0;
    // As written.
    std::u16string title;
    std::u16string text;
    std::string vectorImagePath;
    std::string rasterImagePath;
    std::string voiceoverAudioPath;
};

} // namespace pelluvia
