#pragma once

#include "engine/core/Signal.h"

namespace pelluvia
{

// Whether the shell's loading bar is shown, for the widgets that ignore input meanwhile. The
// shell's root component answers activeAsked by setting the flag while its bar is active;
// without an answer (no root component) the bar counts as hidden. Main thread only.
class LoadingIndicatorQuery final
{
public:
    LoadingIndicatorQuery() = delete;

    static inline engine::Signal<bool&> activeAsked;

    static bool IsActive()
    {
        bool active = false;
        activeAsked.Raise(active);
        return active;
    }
};

} // namespace pelluvia
