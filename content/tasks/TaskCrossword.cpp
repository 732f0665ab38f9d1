/*
 * Reads a crossword in stages: options, geometry, the two word lists, checks on each word, and
 * finally numbers for words that came without one. Any failed check ends the reading through Fail,
 * and what was stored up to then stays in the model.
 */
#include "content/tasks/TaskCrossword.h"

#include "content/tasks/TaskBounds.h"
#include "content/tasks/TaskJson.h"
#include "settings/Features.h"

#include <cmath>

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

bool TaskCrossword::UpdateFromJson(const Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    const Json& data = TaskJson::At(node, "data");
    if (TaskJson::Present(data, "keyboard"))
        keyboardType =
            JsonUtil::GetString(data, "keyboard") == "system" ? KeybType::None : KeybType::ColoredCircle;
    if (TaskJson::Present(data, "zoom")) isZoomMode = JsonUtil::GetBool(data, "zoom");
    if (TaskJson::Present(data, "keyb_color_idx"))
        keybTextBgColorIndex = JsonUtil::GetInt(data, "keyb_color_idx");
    // Comes after the data keys because the flag overrides both the keyboard and the zoom they
    // chose.
    if (Features::HasFlag("disableCrosswordQwertyKeyb"))
    {
        keyboardType = KeybType::None;
        isZoomMode = true;
    }
    const Json& geometry = TaskJson::At(data, "geometry");
    width = JsonUtil::GetFloat(geometry, "width");
    height = JsonUtil::GetFloat(geometry, "height");
    if (auto refused = TaskBounds::Grid("the crossword", width, height)) return Fail(std::move(*refused));
    followNsequenceNumber = JsonUtil::GetBool(data, "follow_number");

    const Json& words = TaskJson::At(data, "words");
    const Json* vertical = JsonUtil::GetArray(words, "vertical");
    const Json* horizontal = JsonUtil::GetArray(words, "horizontal");
    if (!vertical || !horizontal)
        return Fail("crossword \"words\" needs \"vertical\" and \"horizontal\" arrays");

    // One slot per word plus an unused slot 0, so a free number from 1 up is always left for each
    // unnumbered word.
    std::vector<bool> used(vertical->size() + horizontal->size() + 1, false);
    const auto readList = [&](const Json& list, std::vector<CwData>& into)
    {
        for (const Json& entry : list)
        {
            into.emplace_back(this, entry);
            const int number = into.back().number;
            // Numbers outside the table are kept on the word but not marked; the test also guards
            // the index.
            if (number > 0 && static_cast<std::size_t>(number) < used.size())
                used[static_cast<std::size_t>(number)] = true;
        }
    };
    readList(*vertical, vcwData);
    readList(*horizontal, hcwData);
    // A word written as blank has no cell to fill in: the crossword could never be finished.
    for (const Json* list : {vertical, horizontal})
        for (const Json& entry : *list)
            if (TaskJson::IsString(entry, "word") &&
                JsonUtil::GetString(entry, "word").find_first_not_of(" \t\r\n") == std::string::npos)
                return Fail("crossword word " + std::to_string(JsonUtil::GetInt(entry, "id")) + " is empty");
    // The screen sizes its grid from the words themselves, so the stored geometry bounds
    // nothing here: a word is refused only when its first or last letter falls outside the
    // largest grid, columns and rows counted from 1.
    for (const std::vector<CwData>* list : {&vcwData, &hcwData})
        for (const CwData& word : *list)
        {
            // Converted before subtracting, so an empty word gives -1 instead of wrapping round to
            // a huge unsigned value.
            const double last = static_cast<double>(word.word.size()) - 1.0;
            const bool across = list == &hcwData;
            const std::string what = "crossword word " + std::to_string(word.id);
            const double side = TaskBounds::gridSide;
            if (auto refused = TaskBounds::Position(what, word.iCol, word.iRow, side, side))
                return Fail(std::move(*refused));
            // A one-letter word ends where it starts and needs no second check. A 5-letter word
            // across from column 3 ends in column 7 of the same row; a vertical word moves along
            // the rows instead.
            if (last > 0.0)
                if (auto refused = TaskBounds::Position(
                        what + "'s last letter", std::trunc(word.iCol) + (across ? last : 0.0),
                        std::trunc(word.iRow) + (across ? 0.0 : last), side, side))
                    return Fail(std::move(*refused));
        }
    SetAnswerStarsCount(static_cast<int>(vcwData.size() + hcwData.size()));
    isDoneButtonStarsAlwaysCorrect = true;

    // Gives each word numbered 0 the lowest unused number. With vertical numbers 1, 0 and
    // horizontal 3, 0, the vertical word gets 2 and the horizontal one 4. Both lists must be read
    // first, or a number still to come could be handed out twice.
    const auto numberFree = [&used](std::vector<CwData>& list)
    {
        for (CwData& word : list)
        {
            if (word.number != 0) continue;
            for (std::size_t n = 1; n < used.size(); ++n)
            {
                if (used[n]) continue;
                used[n] = true;
                word.number = static_cast<int>(n);
                break;
            }
        }
    };
    numberFree(vcwData);
    numberFree(hcwData);
    return true;
}

} // namespace pelluvia
