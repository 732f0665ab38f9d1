#pragma once

#include "content/tasks/TaskWithResult.h"

#include <string>

namespace pelluvia
{

// The model of "memorize_key_verse" tasks: the key-verse games (letters, sea battle, arrows,
// gems).
class TaskMemorizeKeyVerse final : public TaskWithResult
{
public:
    enum class View
    {
        Default = 0,
        Seabattle = 1,
        FollowArrows = 2,
        Phrase = 3,
    };

    std::string ThumbnailAlias() const override;
    bool UpdateFromJson(const engine::Json& node) override;

    // Letters to type (outside brackets, no punctuation) or words, by view.
    static int CountAnswers(std::u16string_view verseText, std::string_view view);

    std::u16string verse;
    std::u16string missingLetters;
    std::u16string remainingLetters;
    bool addRandomLetter = true;
    View view = View::Default;
};

} // namespace pelluvia
