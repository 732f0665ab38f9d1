#include "shell/Main.h"

#include "app/AppConfig.h"
#include "app/Dbg.h"
#include "app/PlatformAPIs.h"
#include "app/UsageCounters.h"
#include "content/Lesson.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "shell/AnalyticsEvents.h"
#include "shell/CatalogueRefresh.h"
#include "shell/InstallReport.h"
#include "shell/StarsFlyEffect.h"
#include "shell/StartupDocuments.h"
#include "ui/PelSprite.h"

#include "engine/core/Object.h"

#include <algorithm>

namespace pelluvia
{

Main::State Main::state;

// ---- analytics user properties and usage counters ----

void Main::UpdateUserProps(bool all)
{
    AnalyticsEvents::UpdateUserProps(all);
}

void Main::UpdateAppTime()
{
    UsageCounters::UpdateAppTime(*this);
}

int Main::LessonStarted(const Lesson& lesson)
{
    return LessonStarted(lesson.number, lesson.language);
}

int Main::LessonFinished(const Lesson& lesson)
{
    return LessonFinished(lesson.number, lesson.language);
}

int Main::LessonDoneMost(const Lesson& lesson)
{
    return LessonDoneMost(lesson.number, lesson.language);
}

int Main::LessonDone(const Lesson& lesson)
{
    return LessonDone(lesson.number, lesson.language);
}

int Main::DownloadsStarted(const Lesson& lesson)
{
    return DownloadsStarted(lesson.number, lesson.language);
}

int Main::DownloadsFinished(const Lesson& lesson)
{
    return DownloadsFinished(lesson.number, lesson.language);
}

int Main::DownloadsDone(const Lesson& lesson)
{
    return DownloadsDone(lesson.number, lesson.language);
}

// ---- start-up documents, catalogue refresh, install report ----

engine::Routine Main::GetAdditionalDataJsonIe()
{
    return StartupDocuments::GetAdditionalDataJsonIe(*this);
}

void Main::GetAdditionalDataJson(BoolCallback callback)
{
    StartupDocuments::GetAdditionalDataJson(*this, std::move(callback));
}

bool Main::FeaturesInit(const std::optional<std::string>& currentAddJson,
                        const std::optional<std::string>& newAddJson)
{
    return StartupDocuments::FeaturesInit(*this, currentAddJson, newAddJson);
}

engine::Routine Main::GetLanguagesJsonIe()
{
    return StartupDocuments::GetLanguagesJsonIe(*this);
}

void Main::GetLanguagesJson(std::string jsonPath, std::optional<std::string> curLangsJson,
                            BoolCallback callback)
{
    StartupDocuments::GetLanguagesJson(std::move(jsonPath), std::move(curLangsJson), std::move(callback));
}

engine::Routine Main::GetAppTextsAndInitIe()
{
    return StartupDocuments::GetAppTextsAndInitIe(*this);
}

void Main::TryToUpdateLessonsJson(bool missingOldJson, bool force, std::uint64_t jumpTs,
                                  BoolCallback callback)
{
    CatalogueRefresh::TryToUpdateLessonsJson(*this, missingOldJson, force, jumpTs, std::move(callback));
}

engine::Routine Main::DoTryToUpdateLessonsJsonIe(bool missingOldJson, bool force, std::string language,
                                                 std::uint64_t jumpTs, BoolCallback callback)
{
    return CatalogueRefresh::DoTryToUpdateLessonsJsonIe(*this, missingOldJson, force, std::move(language),
                                                        jumpTs, std::move(callback));
}

void Main::CancelUpdateLessonsJson(std::string_view language)
{
    CatalogueRefresh::CancelUpdateLessonsJson(*this, language);
}

void Main::ReportAppInstall()
{
    InstallReport::ReportAppInstall(*this);
}

engine::Routine Main::postInstallTrackingRequest(std::string url, bool isTrackingEnabled)
{
    return InstallReport::postInstallTrackingRequest(std::move(url), isTrackingEnabled);
}

// ---- links, shares and notifications from the platform bridge ----

void Main::CheckDeepLinkActivated()
{
    PlatformAPIs::GetDeepLink(
        [](std::string link)
        {
            const std::size_t start = link.find("/#");
            if (start == std::string::npos) return;
            const std::size_t end = link.find("/#", start + 2);
            const std::string fragment =
                link.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
            if (fragment.empty()) return;
            if (PlatformAPIs::deepLinkFragment.SubscriberCount() > 0)
                PlatformAPIs::deepLinkFragment.Raise(fragment);
            else
                Dbg::LogWarning("Deep link " + link + " ignored: no deep-link controller");
        });
}

void Main::ShowShareDialogue_ActionCallback(bool, std::string_view action, std::string_view destination)
{
    const auto counter = [](std::string_view key) { return Settings::GetInt(key, 0); };
    SendEvent("shareAction", {{"request", std::string(isRateAppQuestion ? "rate" : "share")},
                              {"action", std::string(action)},
                              {"destination", std::string(destination)},
                              {"timesShown", counter("timesQuestionAboutShareAsked")},
                              {"timesShared", counter("timesShareWithFriendsPressed")}});
}

void Main::OnNotificationTap()
{
    // Only the flag is kept: start-up reads it.
    didGetNotificationTap = true;
}

Main* Main::GetInstance()
{
    return static_cast<Main*>(AppRoot::GetInstance());
}

void Main::Update()
{
    UpdateAppTime();
}

void Main::RebuildLocalizableTexts()
{
    const std::string label = Localization::Translate("Level");
    std::vector<Settings::DifficultyLevel>& difficultyLevels = state.difficultyLevels;
    difficultyLevels.clear();
    for (int j = 0; j < Features::difficultyLevels; ++j)
        difficultyLevels.push_back({j, label + ": " + std::to_string(j + 1)});
    if (Settings::ShowUniversalLevel())
        difficultyLevels.push_back(
            {Features::difficultyLevels, label + ": " + (Settings::Language() == "ru" ? "ВСЕ" : "ALL")});
}

void Main::SetFlavorFrame(float posZ)
{
    if (AppConfig::EnableHomeSceneBorder && !borderSpr)
        borderSpr = PelSprite::CreateSpriteFromTexture(
            "BorderTvk", objectsTrf.Get(), {ScreenWidth, ScreenHeight}, "Textures/border_tvk", false, false,
            engine::Vec4(0.0f), false, engine::Anchor::MiddleCenter, false);
    PelSprite* border = borderSpr.Get();
    if (!border) return;
    if (posZ == -1.0f) posZ = naviBarPosZ + padding;
    borderFramePosZ = posZ;
    border->GetObject().SetLocalPosition({0.0f, 0.0f, posZ});
}

void Main::ResetForTests()
{
    state = State{};
    AppRoot::ResetForTests();
    AnalyticsEvents::ResetForTests();
    StarsFlyEffect::ResetForTests();
}

} // namespace pelluvia
