#pragma once

#include "engine/core/Signal.h"

#include <string>
#include <string_view>

namespace pelluvia
{

// The rules for clearing the media of downloaded lessons: the automatic clearing after a
// download when space is short, and the one-time suggestion to open the clearing panel. The
// lesson lists answer through the signals below (deleting is the lesson catalogue's) and the
// screens show the suggestion; this class reports nothing of its own. Unknown free space
// disables the automatic clearing and the suggestion. Static, main thread only.
//
// Stored: "ask_about_clear_assets" (integer preference, 1 once the suggestion or the panel was
// shown), "clear_cache_auto" (flag), and the server number "dwnldedLsnCntForAskClrAssets".
class ClearAssets final
{
public:
    ClearAssets() = delete;

    static constexpr std::string_view askKey = "ask_about_clear_assets";
    static constexpr std::string_view autoClearFlag = "clear_cache_auto";

    // Raised by CheckIfNeedClearLessonAssets with the age in hours: the lesson lists clear the
    // lessons not opened for that long (not the current one, oldest first) and add how many to
    // `cleared`.
    static inline engine::Signal<float, int&> clearingOldLessons;
    // Raised by CheckIfNeedAskClearAssets: the lesson lists set `count` to the downloaded lessons.
    static inline engine::Signal<int&> countingDownloadedLessons;
    // Raised when the suggestion is due, with its title and text: the screens ask whether to open
    // the panel.
    static inline engine::Signal<std::string_view, std::string_view> suggestionRequested;

    // Bytes as mebibytes with one decimal and a point, + " " + the translation of "Megabyte".
    static std::string ConvertToMB(float bytes);
    // With automatic clearing on and less than freeSpaceTreshold MiB free: clears the old
    // lessons (not opened for ageTreshold hours, not the current one, oldest first). Returns
    // how many.
    static int CheckIfNeedClearLessonAssets(float freeSpaceTreshold, float ageTreshold);
    // Once per install, when many lessons are downloaded or space is short, asks whether to
    // open the panel.
    static void CheckIfNeedAskClearAssets();

    // The stored switch for automatic clearing.
    static bool AutoClearOn();
    static void SetAutoClearOn(bool value);
    // Records that the suggestion or the panel was shown.
    static void MarkAsked();
};

} // namespace pelluvia
