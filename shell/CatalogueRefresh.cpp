/*
 * Decides whether the stored lesson catalogue is due for a refresh and, if so, chains asynchronous
 * steps: additional data, app texts, then the zipped level1.json, which is verified and compared
 * with the stored text. TryToUpdateLessonsJson starts a routine that makes the cache decision and
 * waits a limited time for the answer. The state shared by the steps sits in Main: the routine's
 * handle and the table of languages being updated. A language's mark must be set before its
 * download starts and still be there when the answer arrives, otherwise the answer is discarded.
 */
#include "shell/CatalogueRefresh.h"

#include "app/Dbg.h"
#include "app/TextUtils.h"
#include "content/Lesson.h"
#include "home/HomeRequests.h"
#include "home/HomeScene.h"
#include "settings/ABTesting.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "shell/Main.h"
#include "storage/DownloadScript.h"
#include "storage/LocalizationFiles.h"
#include "storage/Storage.h"

#include "engine/text/Utf.h"

#include <memory>

namespace pelluvia
{

void CatalogueRefresh::TryToUpdateLessonsJson(Main& main, bool missingOldJson, bool force,
                                              std::uint64_t jumpTs, BoolCallback callback)
{
    const std::string language = Settings::Language();
    // Returning here leaves the callback uncalled, so a caller must not depend on an answer from
    // every call.
    if (language.empty() || main.TryToUpdateLessonsJsonCo.IsRunning()) return;
    // The caller has nothing to show: a stale mark must not skip this refresh.
    if (missingOldJson) main.CancelUpdateLessonsJson(language);
    main.TryToUpdateLessonsJsonCo = main.StartRoutine(
        main.DoTryToUpdateLessonsJsonIe(missingOldJson, force, language, jumpTs, std::move(callback)));
}

// The language is taken by value because the coroutine keeps using it after the caller's string is
// gone.
engine::Routine CatalogueRefresh::DoTryToUpdateLessonsJsonIe(Main& main, bool missingOldJson, bool force,
                                                             std::string language, std::uint64_t jumpTs,
                                                             BoolCallback callback)
{
    if (!force) co_await engine::WaitSeconds(0.1f);
    // Shared rather than local, because the answer may arrive after this routine has given up
    // waiting and ended.
    auto complete = std::make_shared<bool>(false);
    DoTryToUpdateLessonsJson(main, missingOldJson, force, language, jumpTs,
                             [complete, callback](bool ok)
                             {
                                 *complete = true;
                                 if (callback) callback(ok);
                             });
    const int limit = Settings::LoadAllFromWeb() ? waitFramesFromWeb : waitFrames;
    // A refresh that has not answered by then goes on in the background.
    for (int frames = 0; !*complete && frames < limit; ++frames)
        co_await engine::NextFrame();
    // Clearing the handle lets another refresh start. If the old request is still running, the
    // language's mark in Main keeps a second download from starting beside it.
    main.TryToUpdateLessonsJsonCo = {};
}

void CatalogueRefresh::DoTryToUpdateLessonsJson(Main& main, bool missingOldJson, bool force,
                                                const std::string& language, std::uint64_t jumpTs,
                                                BoolCallback callback)
{
    const std::string path = Storage::GetLessonsJsonPath(language, Settings::Level());
    const std::optional<std::string> current =
        Storage::FileExists(path) ? Storage::GetStringFromStorage(path) : std::nullopt;
    const int now = AppRoot::CurrentMinute();
    // Without a recorded minute this is -1, so the age becomes now + 1, which is over the limit
    // once now reaches 60.
    const int last = Settings::IntValueForKey("L1CacheTsMin", language, -1);
    const int age = now - last;
    // An age of exactly 60 still counts as fresh and 61 does not; in developer mode an age of 1 is
    // enough. An empty stored file counts as none.
    const bool fetch = force || age > cacheMinutes || missingOldJson || !current || current->empty() ||
                       (Settings::DeveloperMode() && age >= 1) || Settings::DisableCache();
    if (fetch)
    {
        // Whole hours, so the URL's cache key changes once an hour.
        const std::uint64_t ts = jumpTs != 0 ? jumpTs : static_cast<std::uint64_t>(now / 60);
        // Sets the mark that the later steps check. When the language is already marked, control
        // falls through to the skip message below and the callback gets false.
        if (main.addToUpdatingL1Table(language, ts))
        {
            Dbg::Log("Try update AdditionalDataJson, AppTexts, level1.json ", Dbg::Green, false);
            // The steps below finish later, when the root component may be gone, so they hold a
            // handle and answer false if it is empty.
            engine::Handle<Main> owner(main);
            main.GetAdditionalDataJson(
                [owner, ts, jumpTs, path, language, force, current, missingOldJson, callback](bool updated)
                {
                    // The catalogue download starts from this callback, so it waits until the text
                    // refresh has reported back, whether or not the additional data changed.
                    LocalizationFiles::RefreshTextsFileMaybe(
                        language,
                        [owner, ts, jumpTs, path, language, force, current, missingOldJson, callback]
                        {
                            if (Main* m = owner.Get())
                                TryDownloadLevel1Json(*m, ts, jumpTs, path, language, force, current,
                                                      missingOldJson, callback);
                            else if (callback)
                                callback(false);
                        });
                    if (updated) ABTesting::SetABtestingExperiments();
                });
            return;
        }
    }
    Dbg::Log("Skipping " + language +
                 (fetch ? "/level1.json update due to existing request, old json is "
                        : "/level1.json update due to cache, old json is ") +
                 std::to_string(age) + "min old",
             Dbg::Magenta, false);
    // The stored catalogue is recent enough to be the server's: the one in use is current.
    if (!fetch && language == Settings::Language()) HomeRequests::catalogueFetched.Raise(language);
    if (callback) callback(false);
}

void CatalogueRefresh::TryDownloadLevel1Json(Main& main, std::uint64_t ts, std::uint64_t jumpTs,
                                             const std::string& path, const std::string& language, bool force,
                                             std::optional<std::string> currentJson, bool missingOldJson,
                                             BoolCallback callback)
{
    const std::string url = Storage::GetUrlFromPath(path);
    // A given jumpTs wins over force, developer mode and a disabled cache: a forced refresh with
    // jumpTs 5 still yields false here, and 5 itself goes into the URL suffix.
    const bool noCache = jumpTs == 0 && (force || Settings::DeveloperMode() || Settings::DisableCache());
    engine::Handle<Main> owner(main);
    DownloadScript::InstantiateDownload(2)->StartDownloadStringAsZip(
        url, Storage::GetUrlSuffixForTimestamp(ts, noCache), false,
        [owner, path, language, currentJson, missingOldJson, callback](std::optional<std::string> json)
        {
            Main* m = owner.Get();
            // Cancelled meanwhile: the answer is dropped.
            if (!m || !m->isUpdatingL1(language))
            {
                if (callback) callback(false);
                return;
            }
            std::optional<engine::Json> parsed;
            if (json && Lesson::VerifyLessonsJson(*json, parsed))
            {
                // Recorded for an unchanged catalogue too, so that the next check waits the full
                // cache time instead of downloading the same text again.
                Settings::IntValueForKey("L1CacheTsMin", language, AppRoot::CurrentMinute());
                const bool current = language == Settings::Language();
                if (!currentJson || currentJson->empty() || *currentJson != *json)
                {
                    Dbg::Log("New " + language + "/level1.json is different. Current len " +
                                 (currentJson ? std::to_string(currentJson->size()) : std::string("NULL")) +
                                 " vs " + std::to_string(json->size()),
                             Dbg::Cyan, false);
                    // The path was fixed when the refresh began, so a catalogue that arrives after
                    // a language switch is still filed under its own language; only the hand-over
                    // to the home screen is left out.
                    Storage::WriteString(path, *json);
                    m->removeFromUpdatingL1Table(language);
                    if (current)
                    {
                        m->isLessonsJsonUpdated = true;
                        // Applied at once unless a regular lesson is open: then the home loader
                        // applies it before the home screen shows.
                        HomeScene::StoreNewLessonsJson(*json, language, parsed ? &*parsed : nullptr);
                        HomeScene::MaybeRefreshLessons(true);
                        HomeRequests::catalogueFetched.Raise(language);
                    }
                    else
                    {
                        Dbg::Log("Ignoring new " + language + "/level1.json as user switched to " +
                                 Settings::Language() + " now");
                    }
                }
                else
                {
                    m->removeFromUpdatingL1Table(language);
                    if (current)
                    {
                        // The flag is set for an identical catalogue as well: it says that the
                        // server's version has been confirmed, not that the content changed.
                        m->isLessonsJsonUpdated = true;
                        Dbg::Log(
                            "File " + language +
                            "/level1.json is the same, no need to update lessons screen, but let's try to "
                            "download the first lesson if it's not yet there");
                        Lesson::DownloadFirstAvailableLesson();
                        HomeRequests::catalogueFetched.Raise(language);
                    }
                }
                // True means that a valid catalogue arrived, including one equal to the stored
                // text or one for a language no longer in use.
                if (callback) callback(true);
                HomeScene::TestForAppUpdate("");
                return;
            }
            // On failure the mark goes but the recorded minute stays as it was, so the next
            // attempt is not held back by the cache time.
            m->removeFromUpdatingL1Table(language);
            const std::u16string received = json ? engine::Utf::ToUtf16(*json) : std::u16string();
            Dbg::Log("Failed to " + std::string(!json || json->empty() ? "get" : "parse") + " new " +
                     language + "/level1.json for " + language + ". Received <<" +
                     engine::Utf::ToUtf8(TextUtils::Truncate4Log(json ? &received : nullptr, 200)) + ">>");
            // The user is told only when there is no older catalogue to fall back on and the
            // language is still the one in use; otherwise the failure is just logged.
            if (missingOldJson && language == Settings::Language())
            {
                AppRoot::HideLoadingIndicator();
                AppRoot::HideLoadingIndicatorSimple();
                DownloadScript::DownloadFailedCheckNetworkMessage(
                    "Failed to get new " + language + "/level1.json", false);
            }
            if (callback) callback(false);
        });
}

void CatalogueRefresh::CancelUpdateLessonsJson(Main& main, std::string_view language)
{
    HomeScene::ClearNewLessonsJson();
    // An empty language stands for all of them. Clearing the recorded minutes as well makes the
    // next refresh of any language read -1 and fetch, while cancelling a single language keeps its
    // minute.
    if (language.empty())
    {
        Dbg::Log("Cancelling " + std::to_string(main.updatingL1Table.size()) +
                 " downloads of level1.json for all languages");
        main.updatingL1Table.clear();
        Settings::IntValueForKeyClearAll("L1CacheTsMin");
        return;
    }
    // Removing the mark does not stop the transfer; it makes TryDownloadLevel1Json drop the answer
    // when it comes.
    if (main.removeFromUpdatingL1Table(language))
        Dbg::Log("Cancelling download of " + std::string(language) + "/level1.json");
}

} // namespace pelluvia
