#pragma once

#include "engine/core/Routine.h"

#include <functional>
#include <optional>
#include <string>

namespace pelluvia
{

class Main;

// The three documents fetched behind the splash, each within a time limit and falling back to
// the stored copy, then to the built-in one: the feature document (at most 5 s of frame time;
// through the host probe on the production server), the language list (3 s) and the app
// texts (500 frames). A fetched document is stored only when it was accepted. The answer of a
// fetch that comes after its window is still applied. Routines run on the root component;
// callbacks hold handles, so a destroyed root component is never touched. Main thread only.
class StartupDocuments final
{
public:
    StartupDocuments() = delete;

    static constexpr float featuresWaitSeconds = 5.0f;
    static constexpr float languagesWaitSeconds = 3.0f;
    static constexpr int appTextsWaitFrames = 500;

    static engine::Routine GetAdditionalDataJsonIe(Main& main);
    static void GetAdditionalDataJson(Main& main, std::function<void(bool)> callback);
    static bool FeaturesInit(Main& main, const std::optional<std::string>& current,
                             const std::optional<std::string>& fetched);
    static engine::Routine GetLanguagesJsonIe(Main& main);
    static void GetLanguagesJson(std::string jsonPath, std::optional<std::string> curLangsJson,
                                 std::function<void(bool)> callback);
    static engine::Routine GetAppTextsAndInitIe(Main& main);

    // Seconds of the current frame (real time, so the global pause cannot stretch a limit).
    static float FrameSeconds();
};

} // namespace pelluvia
