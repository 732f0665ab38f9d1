#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

class Main;

// The refresh of the lesson catalogue of the current language and level: at most once per 60
// minutes per language (once a minute in developer mode; always when forced, when no catalogue
// is stored or the cache is disabled). One refresh routine at a time; a running-mark per
// language lets a refresh be cancelled, after which its late answer is dropped. Each refresh
// first re-reads the feature document and the app texts. A valid catalogue is stored, its fetch
// minute recorded in "L1CacheTsMin", and handed to the home screen when it is still the app's
// language (it waits there while a regular lesson is open); a cancel also drops the waiting
// catalogue. Main thread only; callbacks hold handles of the root component.
class CatalogueRefresh final
{
public:
    CatalogueRefresh() = delete;

    using BoolCallback = std::function<void(bool)>;

    static constexpr int cacheMinutes = 60;
    static constexpr int waitFrames = 500;
    static constexpr int waitFramesFromWeb = 7777;

    static void TryToUpdateLessonsJson(Main& main, bool missingOldJson, bool force, std::uint64_t jumpTs,
                                       BoolCallback callback);
    static engine::Routine DoTryToUpdateLessonsJsonIe(Main& main, bool missingOldJson, bool force,
                                                      std::string language, std::uint64_t jumpTs,
                                                      BoolCallback callback);
    // The cache decision; calls back at once when the catalogue is fresh or a refresh of the
    // language runs.
    static void DoTryToUpdateLessonsJson(Main& main, bool missingOldJson, bool force,
                                         const std::string& language, std::uint64_t jumpTs,
                                         BoolCallback callback);
    static void TryDownloadLevel1Json(Main& main, std::uint64_t ts, std::uint64_t jumpTs,
                                      const std::string& path, const std::string& language, bool force,
                                      std::optional<std::string> currentJson, bool missingOldJson,
                                      BoolCallback callback);
    static void CancelUpdateLessonsJson(Main& main, std::string_view language);
};

} // namespace pelluvia
