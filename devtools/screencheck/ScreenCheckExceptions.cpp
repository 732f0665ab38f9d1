#include "devtools/screencheck/ScreenCheckExceptions.h"

#include <array>

namespace pelluvia
{

namespace
{

using Kind = ScreenFinding::Kind;

constexpr std::array entries{
    ScreenCheckExceptions::Entry{
        Kind::size, "/wheelAiming/WheelAdj/", "", "",
        "the age wheel's and the code lock's numbers and words turn on a drum: towards its rim they "
        "are foreshortened and their taps narrow by design; the one in the drum's window is full size"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/", "", "/ResultStar/",
        "the reward star flies in front of the task at the reward moment by design; what it hides "
        "is not read then"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/AchievementPopup/", "", "",
        "the new-achievement popup slides in from the top at message depth, in front of the task's "
        "title, and leaves after a few seconds by design; the title is read before and after it"},
    ScreenCheckExceptions::Entry{
        Kind::overlap, "/", "", "/AchievementPopup",
        "the new-achievement popup slides in from the top at message depth, in front of the task's "
        "title, and leaves after a few seconds by design; the title is read before and after it"},
    ScreenCheckExceptions::Entry{Kind::overlap, "/oScoreFly/", "", "",
                                 "the score of a right answer flies up over the task and fades within a "
                                 "moment by design: it is seen, not read"},
    ScreenCheckExceptions::Entry{Kind::legibility, "/oScoreFly/", "", "",
                                 "the score of a right answer flies up over the task and fades within a "
                                 "moment by design: it is seen, not read"},
};

} // namespace

std::span<const ScreenCheckExceptions::Entry> ScreenCheckExceptions::Table()
{
    return entries;
}

const ScreenCheckExceptions::Entry* ScreenCheckExceptions::Excuse(const ScreenFinding& finding)
{
    for (const Entry& entry : entries)
        if (entry.kind == finding.kind && finding.object.find(entry.objectPart) != std::string::npos &&
            (entry.text.empty() || entry.text == finding.text) &&
            (entry.overPart.empty() || finding.over.find(entry.overPart) != std::string::npos))
            return &entry;
    return nullptr;
}

} // namespace pelluvia
