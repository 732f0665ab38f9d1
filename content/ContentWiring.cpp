#include "content/ContentWiring.h"

#include "app/BackController.h"
#include "content/DownloadLessonAssetsController.h"
#include "content/EncourageData.h"
#include "content/Lesson.h"
#include "settings/Settings.h"
#include "storage/ClearAssets.h"
#include "storage/DownloadScript.h"
#include "storage/Storage.h"

#include <optional>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// Marks the preloaded lessons downloaded and records their versions; the list is stored only
// when the unpack went to the end.
void MarkPreloadedLessons(const std::vector<int>& numbers, bool finished)
{
    const std::string language = Settings::Language();
    const std::string cataloguePath = Storage::GetLessonsJsonPath(language, Settings::Level());
    const auto catalogueText = Storage::GetStringFromStorage(cataloguePath);
    std::optional<engine::Json> catalogue;
    if (catalogueText) Lesson::ParseJsonString(*catalogueText, catalogue, cataloguePath);
    for (const int number : numbers)
    {
        Lesson::SetAssetsDownloaded(number, true);
        // A preloaded document is the one its unpacked catalogue lists. Without its version on
        // record a lesson counts as outdated, and offline it could never be played.
        if (const auto listed =
                catalogue ? Lesson::ParseSpecificLessonFromJson(language, *catalogue, number) : nullptr)
            Settings::SaveVersionForLesson(number, language, listed->version.ToString());
    }
    if (finished) Lesson::SaveAssetsDownloadedList();
}

} // namespace

void ContentWiring::Connect(const engine::Instance& owner)
{
    Settings::languageSwitched.Subscribe(owner,
                                         [](std::string_view, bool) { EncourageData::ResetAudioData(); });
    // The first start unpacked the preloaded lessons in the language of that moment: a language
    // chosen later (the wizard's) gets its own pictures and voice-overs from the app as well,
    // instead of downloading lessons the app carries.
    Settings::languageSwitched.Subscribe(owner,
                                         [](std::string_view, bool)
                                         {
                                             if (!Settings::PreloadedAssetsUnpacked()) return;
                                             Lesson::InitAssetsDownloadedForLessonList();
                                             Storage::UnpackPreloadedLanguage(
                                                 Lesson::catalogue.assetsDownloadedForLessonList);
                                         });
    Settings::downloadedAssetsInfoClearing.Subscribe(
        owner, [] { Lesson::catalogue.assetsDownloadedForLessonList.clear(); });
    Storage::preloadedLessonsUnpacked.Subscribe(owner, MarkPreloadedLessons);
    BackController::lessonKindQuery.Subscribe(owner,
                                              [](int number, BackController::LessonKind& kind)
                                              {
                                                  if (const auto lesson = Lesson::GetLessonByNumber(number))
                                                      kind = lesson->isSystem
                                                                 ? BackController::LessonKind::System
                                                                 : BackController::LessonKind::Regular;
                                              });
    ClearAssets::clearingOldLessons.Subscribe(owner,
                                              [](float ageHours, int& cleared)
                                              {
                                                  const std::vector<std::int32_t> old = Lesson::GetOldLessons(
                                                      ageHours, Lesson::catalogue.currentNumber, true);
                                                  for (const std::int32_t number : old)
                                                      Lesson::ClearLessonAssets(number);
                                                  cleared += static_cast<int>(old.size());
                                              });
    ClearAssets::countingDownloadedLessons.Subscribe(owner,
                                                     [](int& count) { count = Lesson::DownloadedCount(); });
    DownloadScript::lessonJobsCounting.Subscribe(
        owner, [](int minPriority, int& count)
        { count += DownloadLessonAssetsController::ConcurentDownloads(minPriority); });
}

} // namespace pelluvia
