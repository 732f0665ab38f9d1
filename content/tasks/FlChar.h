#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <string>
#include <vector>

namespace pelluvia
{

// One character place of a first-letter task. When the current language's alphabet has its
// pictures on the device, the letter and its pictures come from the alphabet entry with the
// same letter id (the last such entry).
class FlChar final : public TaskPart
{
public:
    enum class Kind
    {
        Letter = 0,
        Newline = 1,
        Space = 2,
    };

    FlChar() = default;
    explicit FlChar(const engine::Json& node);
    explicit FlChar(int alphabetLetterId);

    Kind kind = Kind::Letter;
    int id = 0;
    int letterId = 0;
    std::u16string letter;
    std::vector<std::string> imagePaths;

    // Takes the letter and its pictures from the current language's alphabet entry of this
    // letter id when the alphabet's pictures are on the device; otherwise changes nothing.
    void FillFromAlphabet();
};

} // namespace pelluvia
