#pragma once

#include "devtools/screencheck/ScreenFinding.h"

#include <span>
#include <string_view>

namespace pelluvia
{

// The screen check findings that are not faults: where a colour or size is fixed by the app's
// design and made readable by the least that design allows, or an object is not what the rule
// is about. Each entry names the kind, a part of the object's path, optionally the text it
// shows, a part of the path of what is drawn over it, the task type it holds on and the size
// the rule fixes, and why: the rule of the screen that fixes the look.
class ScreenCheckExceptions final
{
public:
    struct Entry
    {
        ScreenFinding::Kind kind;
        // Matches when the object's path contains it.
        std::string_view objectPart;
        // Matches when empty or equal to the text shown.
        std::string_view text;
        // Matches when empty or when the path of what is drawn over it contains it.
        std::string_view overPart;
        std::string_view reason;
        // Matches when empty or equal to the type (with its view) of the task shown.
        std::string_view taskType = {};
        // For a size finding: the size the screen's rule fixes (scene units at a shorter side
        // of 720); what is drawn smaller than that is a fault of its own, not excused.
        float fixedSize = 0.0f;
    };

    ScreenCheckExceptions() = delete;

    static std::span<const Entry> Table();
    // The entry that excuses the finding, seen on a task of `taskType` (empty on the shell's
    // screens), or null.
    static const Entry* Excuse(const ScreenFinding& finding, std::string_view taskType = {});
};

} // namespace pelluvia
