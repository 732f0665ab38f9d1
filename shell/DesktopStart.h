#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace pelluvia
{

// What the desktop build runs at start, before any screen is shown: the start-up documents
// (server features, language list, app texts, each within its own time limit), the app's
// start-up steps (PelluviaStartup: audio channels, profile checks, score totals), the one-time
// score migrations of older installations (a fresh install removes the current language's
// result files instead), the one-off unpacking of the preloaded content at the first start,
// the catalogue of the current language and level read from the stored document, and last the
// games-service bridge (PlayGamesScript, added to the root object and initialised). Sits on the
// root object next to `Main`, which it needs; without it the start ends at once with a warning.
// A failed migration is logged and leaves its preference unset, so it runs again at the next
// start; a missing or unreadable catalogue is logged and leaves the catalogue empty. Main
// thread only.
class DesktopStart final : public engine::Component
{
public:
    void Start() override;
    // True once the start has run to its end, whatever it found.
    bool IsDone() const { return done; }

private:
    engine::Routine Run();
    // One migration pass (the full rebuild, or the level repair) as the root component's
    // guarded routine; on success sets its preferences, on error logs a warning.
    static engine::Routine MigrateScores(engine::Component& root, bool isScoresMigrate);

    bool done = false;
};

} // namespace pelluvia
