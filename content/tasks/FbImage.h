#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <string>

namespace pelluvia
{

// One picture word of a fill-in or unjumble task.
class FbImage final : public TaskPart
{
public:
    FbImage() = default;
    FbImage(Task* owner, const engine::Json& node);

    std::u16string word;
    // Trimmed, upper case (culture-neutral).
    std::u16string key;
    std::string imagePath;
    // The file name as written, without a folder.
    std::string voiceOverPath;
};

} // namespace pelluvia
