#pragma once

#include "content/tasks/FwWord.h"
#include "content/tasks/TaskWithResult.h"
#include "content/tasks/HiddenBoxController.h"

#include <string>
#include <vector>

namespace pelluvia
{

// The model of "find_words" tasks: word search (plain or angled), reveal text, and the chat
// form. Reading never fails outwards: an error stops it (logged) and keeps what was read.
class TaskFindWords final : public TaskWithResult
{
public:
    enum class View
    {
        FindWords = 0,
        FindWordsAngled = 1,
        RevealText = 2,
        Chat = 3,
    };

    std::string ThumbnailAlias() const override { return view == View::Chat ? "tn_chat" : "tn_find"; }
    bool UpdateFromJson(const engine::Json& node) override;

    // As written.
    std::u16string text;
    std::u16string wordsDescription;
    // The grid's letters, row after row.
    std::u16string letters;
    int fieldRowNum = 0;
    int fieldColNum = 0;
    std::vector<FwWord> words;
    bool showFirstLetter = false;
    bool showWords = false;
    View view = View::FindWords;
    HiddenBoxController::AnimationType animation = HiddenBoxController::AnimationType::Static;
    // Reveal text only: one flag per cell, true for a letter cell.
    std::vector<bool> matrix;
    bool verticalScrolling = false;

private:
    // False when the letters do not fill the grid.
    bool ReadRevealText(const engine::Json& data);
};

} // namespace pelluvia
