#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The files of Localization that come from the server: the app texts files announced by the
// feature document, and the flag images of the installed languages in the flags folder.
// Downloads go through DownloadScript; a downloaded texts file is checked (VerifyTsvFile),
// stored and loaded by Localization::SafeInit. Static, main thread only.
class LocalizationFiles final
{
public:
    LocalizationFiles() = delete;

    using Callback = std::function<void()>;

    // Refreshes whichever of both files the server has newer; calls back exactly once.
    static void RefreshTextsFileMaybe(std::string_view language, Callback callback);
    // Downloads one file (an empty language: the all-languages file), checks, stores and
    // reloads; calls back exactly once when the download answers. A job destroyed before it
    // answered (a cancel of all downloads) never calls back; a later refresh then starts afresh.
    static void DownloadAppTextsAndInit(std::string_view language, Callback callback);
    // A texts download is running.
    static bool RefreshInProgress();

    // Keeps the flag images in the flags folder in step with `names` (released, then dev-only):
    // unpacks the built-in flags when the first is missing, then, when fewer are stored than
    // were known before, when checkFlags, or while everything loads from the web, fetches each
    // that is new or missing. Once all fetches succeeded (and names were known before) the
    // names are kept for the next start and the language screen is refreshed.
    static void InstallFlags(const std::vector<std::string>& names,
                             const std::optional<std::vector<std::string>>& previous, bool checkFlags);
    // Fetches one flag (priority 3) into the flags folder; the callback gets true when bytes came.
    static void DownloadLangFlagFile(std::string_view name, std::function<void(bool)> callback);

    static void ResetForTests();
};

} // namespace pelluvia
