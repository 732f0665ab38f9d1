#pragma once

#include <string_view>

namespace pelluvia
{

// The start-up steps of PelluviaController that build on the layers above the app core: the
// audio channels on the "AudioControl" object (its template, else a plain object), the
// language and avatar checks, the score totals, then the navigation style and the modes; and
// the background-music switch of those channels, the overlays over the unsafe bands and the
// low-memory warning. Static, main thread only; without a world Init logs a warning and does
// nothing.
class PelluviaStartup final
{
public:
    PelluviaStartup() = delete;

    static void Init();
    static void SwitchMusicPlayback(bool isSwOn, bool fromLesson);
    // Covers the unsafe bands of PelluviaController's metrics with overlays (white in the
    // Tovenka edition outside a video, black otherwise), created once and reused; with `covered`
    // false hides them. Runs on PelluviaController::unsafeBandsCovering (ShellWiring).
    static void CoverUnsafeBands(bool covered);
    // A developer warning on screen with the memory figures, and its "warning" event.
    static void LogLowMemoryEvent(std::string_view scene);
};

} // namespace pelluvia
