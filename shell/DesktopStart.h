#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace pelluvia
{

// What the desktop build runs at start, before any screen is shown: the start-up documents
// (server features, language list, app texts, each within its own time limit), the one-off
// unpacking of the preloaded content at the first start, and the catalogue of the current
// language and level read from the stored document. Sits on the root object next to `Main`,
// which it needs; without it the start ends at once with a warning. A missing or unreadable
// catalogue is logged and leaves the catalogue empty. Main thread only.
class DesktopStart final : public engine::Component
{
public:
    void Start() override;
    // True once the start has run to its end, whatever it found.
    bool IsDone() const { return done; }

private:
    engine::Routine Run();

    bool done = false;
};

} // namespace pelluvia
