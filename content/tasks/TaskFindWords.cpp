/*
 * Reads a word-search model, including its reveal-text and chat variants. The grid size comes
 * first, because both the word positions and the reveal-text matrix are checked against it. The
 * view is then settled in steps, each able to override the one before: angled or plain, reveal
 * text, chat. Some missing parts are only logged and the reading still returns true, whereas a
 * refused grid or word position fails it.
 */
#include "content/tasks/TaskFindWords.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "content/tasks/TaskBounds.h"
#include "content/tasks/TaskJson.h"

#include "engine/core/Log.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <array>

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

bool TaskFindWords::UpdateFromJson(const Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    if (!TaskJson::Present(node, "data"))
    {
        engine::Log::Error("No data found, quitting.");
        return true;
    }
    const Json& data = TaskJson::At(node, "data");
    if (TaskJson::Present(data, "geometry"))
    {
        const Json& geometry = TaskJson::At(data, "geometry");
        fieldRowNum = JsonUtil::GetInt(geometry, "height");
        fieldColNum = JsonUtil::GetInt(geometry, "width");
        if (auto refused = TaskBounds::Grid("the letter grid", fieldColNum, fieldRowNum))
            return Fail(std::move(*refused));
    }
    bool angled = TaskJson::IsBool(data, "angled") && JsonUtil::GetBool(data, "angled");
    const Json& additional = TaskJson::At(node, "additional_data");
    // A boolean here wins over the one in "data" in both directions, so false can turn angled off
    // again.
    if (TaskJson::IsBool(additional, "angled")) angled = JsonUtil::GetBool(additional, "angled");
    const View plainView = angled ? View::FindWordsAngled : View::FindWords;

    view = plainView;
    if (TaskJson::IsString(data, "view"))
    {
        // The index in this list is cast to View, so the order must match the enum's values.
        static constexpr std::array<std::string_view, 4> names = {"FindWords", "FindWordsAngled",
                                                                  "RevealText", "Chat"};
        const std::string viewText = JsonUtil::GetString(data, "view");
        const std::string camel = TextUtils::ToCamelCase(viewText);
        const auto found = std::find(names.begin(), names.end(), camel);
        // Only RevealText changes the view here. The other known names leave the view picked by
        // the angled flag, and chat is switched on by its own key further down.
        if (found == names.end())
            Dbg::LogWarning("Unknown TaskFindWords.View " + viewText);
        else if (static_cast<View>(found - names.begin()) == View::RevealText)
        {
            view = View::RevealText;
            // With too few letters the reading stops early but counts as a success: the view stays
            // RevealText and the words are not read.
            if (!ReadRevealText(data)) return true;
        }
    }

    const bool chat = (TaskJson::Present(data, "chat") && JsonUtil::GetBool(data, "chat")) ||
                      (TaskJson::Present(additional, "chat") && JsonUtil::GetBool(additional, "chat"));
    // Also replaces RevealText when both are asked for. Without the controller's consent the view
    // chosen above stands.
    if (chat && PelluviaController::enableChat())
    {
        viewStr = "chat";
        view = View::Chat;
    }

    if (TaskJson::IsString(data, "animation"))
    {
        // As with the views, the position in this list becomes the enum value.
        static constexpr std::array<std::string_view, 4> names = {"Static", "Wave", "Random", "Snake"};
        const std::string animationText = JsonUtil::GetString(data, "animation");
        const auto found = std::find(names.begin(), names.end(), TextUtils::ToCamelCase(animationText));
        if (found == names.end())
        {
            Dbg::LogWarning("Unknown HiddenBoxController.AnimationType" + animationText);
            animation = HiddenBoxController::AnimationType::Static;
        }
        else
        {
            animation = static_cast<HiddenBoxController::AnimationType>(found - names.begin());
        }
    }

    if (TaskJson::IsString(data, "text")) text = TaskJson::Text(data, "text");
    if (TaskJson::IsString(data, "words_description"))
        wordsDescription = TaskJson::Preprocessed(data, "words_description");
    letters = TaskJson::Text(data, "letters");
    const Json* wordList = JsonUtil::GetArray(data, "words");
    if (wordList)
        for (const Json& entry : *wordList)
        {
            const FwWord& word = words.emplace_back(this, entry);
            // Checked word by word while reading, so a refusal leaves the earlier words and the
            // refused one in `words`.
            if (auto refused = TaskBounds::Position("word " + std::to_string(word.id), word.posCol,
                                                    word.posRow, fieldColNum, fieldRowNum))
                return Fail(std::move(*refused));
        }
    if (TaskJson::Present(data, "show_first_letter"))
        showFirstLetter = JsonUtil::GetBool(data, "show_first_letter");
    if (TaskJson::Present(data, "show_words")) showWords = JsonUtil::GetBool(data, "show_words");
    // The show flags have been read by now, but the star count and done-button flag below are not
    // set on this path.
    if (!wordList)
    {
        engine::Log::Error("find_words task " + std::to_string(taskId) + " has no \"words\" array");
        return true;
    }
    // One star per word; this replaces any count set by ReadRevealText.
    SetAnswerStarsCount(static_cast<int>(words.size()));
    isDoneButtonStarsAlwaysCorrect = true;
    return true;
}

// Builds the mask of cells that hold a letter and sets the stars from their number. Returns false,
// leaving the matrix untouched, when the text is shorter than the grid; letters beyond the grid
// are ignored.
bool TaskFindWords::ReadRevealText(const Json& data)
{
    const std::u16string grid = TaskJson::Text(data, "letters");
    // Negative sizes are raised to 0 before the cast, which would otherwise turn them into huge
    // unsigned numbers.
    const std::size_t cells = static_cast<std::size_t>(std::max(fieldColNum, 0)) *
                              static_cast<std::size_t>(std::max(fieldRowNum, 0));
    if (grid.size() < cells)
    {
        engine::Log::Error("reveal_text task " + std::to_string(taskId) + ": " + std::to_string(grid.size()) +
                           " letters for " + std::to_string(cells) + " cells");
        return false;
    }
    matrix.assign(cells, false);
    int letterCells = 0;
    for (std::size_t i = 0; i < cells; ++i)
    {
        // Underscores and spaces are empty cells: "A_ B" gives true, false, false, true.
        matrix[i] = grid[i] != u'_' && grid[i] != u' ';
        if (matrix[i]) ++letterCells;
    }
    if (TaskJson::IsBool(data, "vertical")) verticalScrolling = JsonUtil::GetBool(data, "vertical");
    // One star per ten letter cells, rounded down but at least one: 57 cells give 5 stars, 8 cells
    // give 1.
    SetAnswerStarsCount(std::max(1, letterCells / 10));
    return true;
}

} // namespace pelluvia
