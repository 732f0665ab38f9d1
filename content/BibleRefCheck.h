#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// Developer check of the task titles and subtitles of every visible regular lesson for Bible
// references that are not written as links ("John 3:16" instead of "{John 3:16}"). The check
// only finds them; a developer screen above shows what it reports (the signals below).
class BibleRefCheck final
{
public:
    BibleRefCheck() = delete;

    // One broken text was found: the text + "   taskId = " + the task id, to be shown as one
    // report line at once.
    static inline engine::Signal<const std::u16string&> reportFound;
    // The check ended with these report lines (empty when nothing was found), to be shown in
    // the report dialog.
    static inline engine::Signal<const std::vector<std::u16string>&> checkFinished;

    // Not empty, a ":" at position 1 or later preceded by a digit, and not both "{" and "}".
    static bool IsBrokenBibleRef(std::u16string_view text);
    // Requests each lesson's JSON in turn (waiting frame by frame for it), reads it with
    // partial task parsing and raises reportFound per broken text, then checkFinished.
    static engine::Routine FindBrokenBiblRefIe();
    // The report texts of the last run.
    static const std::vector<std::u16string>& Reports();

    static void ResetForTests();

private:
    struct State
    {
        std::vector<std::u16string> reports;
    };
    static State state;
};

} // namespace pelluvia
