#pragma once

#include "engine/core/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// Developer check of the task titles and subtitles of every visible regular lesson for Bible
// references that are not written as links ("John 3:16" instead of "{John 3:16}").
class BibleRefCheck final
{
public:
    BibleRefCheck() = delete;

    // Not empty, a ":" at position 1 or later preceded by a digit, and not both "{" and "}".
    static bool IsBrokenBibleRef(std::u16string_view text);
    // Requests each lesson's JSON in turn (waiting frame by frame for it), reads it with
    // partial task parsing and makes one report text object "Sub" under the objects root per
    // broken text (the text + "   taskId = " + the task id), then shows them in the modal
    // dialog, or an "info" dialog when there are none.
    static engine::Routine FindBrokenBiblRefIe();
    // The report texts of the last run.
    static const std::vector<std::u16string>& Reports();
};

} // namespace pelluvia
