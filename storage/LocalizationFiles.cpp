/*
 * Fetches app texts files and flag images through DownloadScript jobs and hands the results to
 * Localization and Storage. A texts refresh looks at the all-languages file first and at the file
 * of one language second; when both are due, the second download starts from the callback of the
 * first. One shared state records the running texts download, so that a refresh asked for
 * meanwhile starts nothing. Flags are fetched side by side instead, and a counter shared by their
 * callbacks raises one event after the last answer.
 */
#include "storage/LocalizationFiles.h"

#include "app/Dbg.h"
#include "app/TextUtils.h"
#include "settings/LangFlagsEvents.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/DownloadScript.h"
#include "storage/Storage.h"

#include "engine/core/Handle.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <memory>

namespace pelluvia
{
namespace
{

struct LocalizationFilesState
{
    // Set when a download starts and cleared by its answer. A job destroyed early leaves it true,
    // which is why RefreshTextsFileMaybe tests the job handle as well.
    bool refreshInProgress = false;
    // The job of the running texts download.
    engine::Handle<DownloadScript> refreshJob;
};

LocalizationFilesState& StateOfLocalizationFiles()
{
    static LocalizationFilesState state;
    return state;
}

std::string ForLog(std::string_view language)
{
    return language.empty() ? "any lang" : std::string(language);
}

} // namespace

bool LocalizationFiles::RefreshInProgress()
{
    return StateOfLocalizationFiles().refreshInProgress;
}

void LocalizationFiles::RefreshTextsFileMaybe(std::string_view language, Callback callback)
{
    // A job destroyed before it answered (a cancel of all downloads) no longer counts as running.
    if (StateOfLocalizationFiles().refreshInProgress && StateOfLocalizationFiles().refreshJob)
    {
        // The caller is not queued behind the running download: it is called back at once, before
        // the new texts are loaded.
        if (callback) callback();
        return;
    }
    const std::string lang(language);
    if (Localization::IsRefreshNeeded({}))
    {
        // The all-languages file goes first. This callback also runs when that download failed, so
        // the language file still gets its turn.
        DownloadAppTextsAndInit({},
                                [lang, callback]
                                {
                                    // Asked only now, after SafeInit has run for the first file,
                                    // so the answer reflects what that download left behind. In
                                    // old mode the language file is not fetched at all.
                                    if (Localization::appTextsOldMode || !Localization::IsRefreshNeeded(lang))
                                    {
                                        if (callback) callback();
                                    }
                                    else
                                    {
                                        DownloadAppTextsAndInit(lang, callback);
                                    }
                                });
        return;
    }
    if (Localization::IsRefreshNeeded(lang))
    {
        DownloadAppTextsAndInit(lang, callback);
        return;
    }
    if (callback) callback();
    Dbg::Log("Not need update app texts files for " + lang + " lang", Dbg::Green, false);
}

void LocalizationFiles::DownloadAppTextsAndInit(std::string_view language, Callback callback)
{
    const std::string lang(language);
    std::string name = lang.empty() ? Localization::appTextsAnyFileName : Localization::appTextsLangFileName;
    // Without an announced file name, the name is derived from the language.
    if (name.empty()) name = Localization::AppTextsFileNameByLang(lang);
    const std::string url = Storage::GetUrlFromPath(Localization::pathForFileDirectory + name);
    // Read before the download and captured, so the time recorded later is the one that belonged
    // to the requested file, even if the announced time changes meanwhile.
    const std::int64_t remoteTs = Localization::AppTextsFileTs(lang);
    DownloadScript* job = DownloadScript::InstantiateDownload(1);
    // Marked as running before the start, so that the answer, whenever it comes, finds the state
    // it has to clear.
    StateOfLocalizationFiles().refreshInProgress = true;
    StateOfLocalizationFiles().refreshJob = job;
    job->StartDownloadStringAsZip(
        url,
        Storage::GetUrlSuffixForTimestamp(static_cast<std::uint64_t>(std::max<std::int64_t>(remoteTs, 0)),
                                          false),
        false,
        [lang, url, remoteTs, callback](std::optional<std::string> text)
        {
            std::string received = text.value_or("");
            // No answer, an empty answer and a file that fails the check are treated alike: the
            // local time stays unchanged, so the file still counts as outdated and a later refresh
            // can try again.
            if (received.empty() || !Localization::VerifyTsvFile(received, !lang.empty()))
            {
                // A null pointer tells the log that nothing was received, as distinct from an
                // empty text.
                const std::u16string shown = text ? engine::Utf::ToUtf16(*text) : std::u16string();
                Dbg::LogDevWarning(
                    "Failed to update new app texts. Received <<" +
                        engine::Utf::ToUtf8(TextUtils::Truncate4Log(text ? &shown : nullptr, 144)) +
                        ">> from URL: " + url,
                    "Failed to update new app texts", "FailedGetNewAppTexts", false);
                received.clear();
            }
            else if (received != (lang.empty() ? Localization::currentAppTextsAnyString
                                               : Localization::currentAppTextsLangString))
            {
                Localization::SetAppTextsFileLocalTsByLang(lang, remoteTs);
                Dbg::Log("Got new app texts for " + ForLog(lang), Dbg::Green, false);
            }
            else
            {
                // Recorded anyway, so the same file is not fetched again at every refresh.
                Localization::SetAppTextsFileLocalTsByLang(lang, remoteTs);
                Dbg::Log("Got app texts for " + ForLog(lang) + ", not need update", Dbg::Green, false);
                // Emptied as in the failure case: SafeInit gets text only when there is something
                // new to install.
                received.clear();
            }
            // Runs on all three paths, before the callback, so the caller finds the texts already
            // initialised.
            Localization::SafeInit(lang, received);
            // The state must be cleared before the callback, which may start the language file's
            // download at once. Clearing afterwards would wipe the flag and the job of that second
            // download.
            StateOfLocalizationFiles().refreshInProgress = false;
            StateOfLocalizationFiles().refreshJob.Reset();
            if (callback) callback();
        });
}

void LocalizationFiles::InstallFlags(const std::vector<std::string>& names,
                                     const std::optional<std::vector<std::string>>& previous, bool checkFlags)
{
    const bool fromWeb = Settings::LoadAllFromWeb();
    // Only the first name is tested, as a sign of whether the built-in flags were ever unpacked;
    // other gaps are left to the comparison below.
    if (!names.empty() && !fromWeb &&
        !Storage::FileExists(Storage::GetLanguagesFlagsPath() + Localization::FlagFileName(names.front())))
        Storage::UnpackPreloadedLanguagesFlags();
    // Listed after the unpacking, so flags that were just unpacked count as stored.
    const std::vector<std::string> stored = Storage::GetFlagFileNamesList();
    // Without a previous list the count is 0, so the size test below cannot be true and only
    // checkFlags or web loading leads to downloads. Example: 10 known before and 9 stored starts a
    // comparison, 10 and 10 does not.
    const std::size_t previousCount = previous ? previous->size() : 0;

    std::vector<std::string> downloads;
    if (stored.size() < previousCount || checkFlags || fromWeb)
    {
        // Starts from an empty set of textures; DownloadLangFlagFile fills it as the answers come
        // in.
        if (fromWeb) Localization::flagsTextures.emplace();
        const auto has = [](const std::vector<std::string>& list, const std::string& name)
        { return std::find(list.begin(), list.end(), name) != list.end(); };
        // With no previous list every name is fetched, stored or not.
        for (const std::string& name : names)
            if (!previous || !has(*previous, name) || !has(stored, Localization::FlagFileName(name)))
                downloads.push_back(name);
    }
    if (downloads.empty()) return;
    struct Progress
    {
        std::size_t remaining = 0;
        bool allSucceeded = true;
    };
    auto progress = std::make_shared<Progress>();
    // Holds the full count before the first download starts, so an early answer cannot bring it to
    // 0 while others are still to be started.
    progress->remaining = downloads.size();
    const bool hadPrevious = previous.has_value();
    for (const std::string& name : downloads)
        DownloadLangFlagFile(name,
                             [progress, hadPrevious, names](bool ok)
                             {
                                 // One failure sticks. With three downloads the count goes 2, 1,
                                 // 0; if the second fails, the event is still raised at 0, but the
                                 // names are not kept, so the old list stays the one to compare
                                 // with.
                                 progress->allSucceeded = progress->allSucceeded && ok;
                                 if (--progress->remaining > 0) return;
                                 if (progress->allSucceeded && hadPrevious)
                                     Localization::KeepFlagsFileNames(names);
                                 LangFlagsEvents::flagImagesArrived.Raise();
                             });
}

void LocalizationFiles::DownloadLangFlagFile(std::string_view name, std::function<void(bool)> callback)
{
    // The URL is built from the flag's path in the store, and the answer is written to the path
    // taken back from that URL, so both stay in step.
    const std::string url = Storage::GetUrlFromPath(Storage::GetLanguagesFlagsPath() + std::string(name));
    const std::string fileName = Localization::FlagFileName(name);
    DownloadScript* job = DownloadScript::InstantiateDownload(3);
    job->StartDownloadBytes(url,
                            [url, fileName, callback](std::optional<std::vector<std::uint8_t>> bytes)
                            {
                                // A failed download leaves the stored file as it was and reports
                                // false.
                                if (bytes)
                                {
                                    Storage::WriteBytes(Storage::GetPathFromUrl(url), *bytes);
                                    // The textures are keyed by file name, not by the plain flag
                                    // name.
                                    if (Settings::LoadAllFromWeb() && Localization::flagsTextures)
                                        (*Localization::flagsTextures)[fileName] =
                                            Storage::GetTextureFromByte(*bytes, fileName);
                                }
                                if (callback) callback(bytes.has_value());
                            });
}

void LocalizationFiles::ResetForTests()
{
    StateOfLocalizationFiles() = LocalizationFilesState{};
}

} // namespace pelluvia
