#pragma once

#include "app/AppRoot.h"
#include "platform/AnalyticsClient.h"
#include "settings/Settings.h"

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class Lesson;
class PelSprite;
class Task;

// The root component of the app's only scene, over the app core's AppRoot: the user
// properties, the start-up documents and catalogue refresh, the install report, the platform
// bridge's entry points, the localisable level names and the edition border.
class Main final : public AppRoot
{
public:
    struct State
    {
        // Names of the difficulty levels, rebuilt by RebuildLocalizableTexts.
        std::vector<Settings::DifficultyLevel> difficultyLevels;
    };
    static State state;

    // Refreshes the analytics user properties when a watched value changed (or always).
    static void UpdateUserProps(bool all);
    // Once per frame: adds the frame to the foreground time (frames over 3 s add nothing).
    void UpdateAppTime();
    // The counters of AppRoot for a lesson (its number and language).
    using AppRoot::DownloadsDone;
    using AppRoot::DownloadsFinished;
    using AppRoot::DownloadsStarted;
    using AppRoot::LessonDone;
    using AppRoot::LessonDoneMost;
    using AppRoot::LessonFinished;
    using AppRoot::LessonStarted;
    static int LessonStarted(const Lesson& lesson);
    static int LessonFinished(const Lesson& lesson);
    static int LessonDoneMost(const Lesson& lesson);
    static int LessonDone(const Lesson& lesson);
    static int DownloadsStarted(const Lesson& lesson);
    static int DownloadsFinished(const Lesson& lesson);
    static int DownloadsDone(const Lesson& lesson);

    // ==== start-up documents, catalogue refresh, install report ====
    // The logic lives in StartupDocuments, CatalogueRefresh and InstallReport.

    using BoolCallback = std::function<void(bool)>;

    // Stage 0 of start-up: the feature document, at most 5 s of frame time.
    engine::Routine GetAdditionalDataJsonIe();
    // Fetches the feature document from the current API host; true when it was applied.
    void GetAdditionalDataJson(BoolCallback callback);
    // Applies a fetched feature document, storing it when it differs from the stored copy; true
    // when the fetched document was applied (whether or not the copy could be written).
    bool FeaturesInit(const std::optional<std::string>& currentAddJson,
                      const std::optional<std::string>& newAddJson);
    // Stage 1: the language list, at most 3 s of frame time.
    engine::Routine GetLanguagesJsonIe();
    void GetLanguagesJson(std::string jsonPath, std::optional<std::string> curLangsJson,
                          BoolCallback callback);
    // Stage 2: the app texts, at most 500 frames.
    engine::Routine GetAppTextsAndInitIe();
    // Starts a catalogue refresh of the current language unless one runs (then the request is
    // dropped without a callback). jumpTs 0 means the hourly cache key.
    void TryToUpdateLessonsJson(bool missingOldJson, bool force, std::uint64_t jumpTs, BoolCallback callback);
    // The refresh routine; its callback comes exactly once.
    engine::Routine DoTryToUpdateLessonsJsonIe(bool missingOldJson, bool force, std::string language,
                                               std::uint64_t jumpTs, BoolCallback callback);
    // Cancels one language's refresh, or all (and forgets every fetch minute) for "".
    void CancelUpdateLessonsJson(std::string_view language);
    // The install report of start-up: the "AppInstalled" event and the back end's request,
    // retried at later starts until the back end accepted it.
    void ReportAppInstall();
    // The install report's form POST; stores "app_installed_event_sent" when the back end answers.
    engine::Routine postInstallTrackingRequest(std::string url, bool isTrackingEnabled);

    // The last feature-document fetch returned a non-empty text.
    bool isHostReachable = false;
    engine::RoutineHandle TryToUpdateLessonsJsonCo;
    // A refresh of the current language's catalogue ended with a valid document.
    bool isLessonsJsonUpdated = false;
    // Set by the start-up sequence: first start after installation, first start after an update.
    bool isFreshAppInstall = false;
    bool isFreshAppUpdate = false;

    // ==== links, shares and notifications from the platform bridge ====

    // Set once the first screen has been opened.
    bool didMainStartCompletedWithHome = false;
    // Takes the pending deep link from the platform bridge and follows its fragment.
    void CheckDeepLinkActivated();
    // The OS share sheet's result: sends "shareAction".
    void ShowShareDialogue_ActionCallback(bool didHelp, std::string_view action,
                                          std::string_view destination);
    // The prompt the engagement check chose last was the rate prompt.
    bool isRateAppQuestion = false;
    // A notification was tapped.
    void OnNotificationTap();
    bool didGetNotificationTap = false;
    // The root component, or nullptr.
    static Main* GetInstance();
    // Rebuilds the localised difficulty-level names (on AppRoot::localizableTextsChanged).
    static void RebuildLocalizableTexts();

    // Per frame: advances the foreground time.
    void Update() override;

    // The edition's border frame around the home screen (when the edition has one) at depth
    // posZ; -1 means the navigation bar's depth plus one padding unit. The border is created
    // once and later calls only move it.
    void SetFlavorFrame(float posZ);
    engine::Handle<PelSprite> borderSpr;

    static void ResetForTests();
};

} // namespace pelluvia
