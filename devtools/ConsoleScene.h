#pragma once

#include "ui/dialogs/GenericScene.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Instance;
class Object;
class Templates;
class World;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;
class ScrollingHelper;

// What ConsoleScene keeps between screens, as at start.
struct ConsoleSceneState
{
    // The font when the screen was built.
    std::string fontPrev;
};

// The developer settings screen: what a developer needs to know about the build, the device,
// the stored preferences, the server's feature switches and the signed-in accounts, and the
// developer actions (send logs, send the automatic-test report, clear downloaded assets, clear
// all preferences, reset the score-migration flag, unpack the preloaded lessons again, switch
// the API server, load from the web or from storage, go online or offline) each behind a
// confirmation, and check boxes over the stored developer flags. Cancel in a confirmation does
// nothing.
//
// Built from the object template "Prefabs/Scenes/Console" (children "Navigation" with the
// buttons "Home" and "Settings", "Info", "Actions", "delimiterB"), which the developer wiring
// registers and PelluviaController::LoadSettings(true) instantiates; the component builds
// the rest on its first frame, under the objects root. Only in developer builds: elsewhere
// the template is never registered and the screen builds nothing. Sizes are scene units
// (ScreenWidth W, ScreenHeight H, padding p). Main thread only.
class ConsoleScene final : public GenericScene
{
public:
    static constexpr std::string_view templatePath = "Prefabs/Scenes/Console";
    // Server buttons: captions and the Settings::ApiServer value each stores.
    static constexpr std::array<std::string_view, 4> serverCaptions = {"Prod", "Stage", "Test", "Local"};
    static constexpr std::array<int, 4> serverValues = {0, 1, 2, 4};
    static constexpr float actionButtonWidth = 400.0f;
    static constexpr float actionButtonHeight = 40.0f;

    // ---- asked of the layers above (nothing happens without a subscriber) ----
    // A server switch ended in the product edition and its catalogue refresh called back: the
    // language list is fetched again (Main.GetLanguagesJsonIe).
    static inline engine::Signal<> languagesRefreshRequested;
    // Start the catalogue refresh of the current language (missingOldJson, force) and call
    // `done` once with its outcome when it has ended; a request while a refresh runs is dropped
    // and `done` never comes (as Main.TryToUpdateLessonsJson).
    static inline engine::Signal<bool, bool, std::function<void(bool)>> catalogueRefreshAsked;

    // Registers the screen's template in the current world (the developer wiring, once).
    static void Connect(const engine::Instance& owner);
    // Registers the screen's template (developer builds only).
    static void RegisterTemplate(engine::Templates& templates);
    static engine::Object& BuildTemplate(engine::World& world, engine::Object* parent);

    // The server button of a Settings::ApiServer value: 0-0, 1-1, 2-2, 3-0, 4-3, others 0.
    static int ServerButtonIndex(int server);
    // "lesson-icons-downloaded: True/False\nsaved-lesson-versions: " with "; " between versions.
    static std::string GetPreferencesAsString();
    static std::string GetSystemSettingsString();
    // Free space of the data folder in GB, MB, KB or bytes; "NO INFO AVAILABLE" when unknown.
    static std::string FreeSpaceText(std::int64_t bytes);
    static std::string GitInfoText();
    static std::string ABTestInfoText();
    static std::string FeaturesText();
    // Rebuilds the home screen when the font changed since the screen was built, then applies
    // the font.
    static void CheckFontChange();
    // When a clearing or an action changed what the home screen shows, the home screen is
    // refreshed; the need is cleared either way.
    static void RefreshHomeIfNeeded();

    void Start() override;
    void Update() override;

    void RefreshSwServBtns();
    void UpdatePreferencesInfo();
    // ClearContent::ClearAllAssets, the preferences text, the score panels and the log window.
    void ClearAllAssetsAndDoCleanup(bool resetEverything);
    // Re-applies the navigation and mode flags and creates the developer panel again.
    void OnSceneExit();
    // Shows the confirmation of the action button with that object name.
    void OnActionButton(std::string_view name);
    void OnSwitchServer(int btnIdx);
    void OnHomeButton();
    void OnSettingsButton();

    // ---- the confirmations' handlers (index of the pressed button; each closes the dialog) ----
    void SendLogsDialogCallback(int btn);
    void SendTestReportDialogCallback(int btn);
    // 0 keeps the scores and results, 2 resets everything.
    void ClearAssetsDialogCallback(int btn);
    // 2 is the deliberate test error ("Test Crash").
    void ClearPrefsDialogShown(int btn);
    void ResetMigrateFlag(int btn);
    void ResetToPreloadedDialogShown(int btn);
    void LoadFromDialogShown(int btn);
    void OnlineOfflineDialogShown(int btn);
    void SwitchServerDialogShown(int btn);
    // After three frames an out-of-range read of the action buttons is caught and logged as
    // an error, which tests the error reporting.
    engine::Routine TestActualException();

    int apiServer = 0;
    int apiServer_ = 0;
    int apiMode = 0;
    int apiMode_ = 0;
    int btnIdxLast = 0;
    float maxTextWidth = 0.0f;
    const std::array<std::string, 2> buttonNames = {"OK", "Cancel"};

    ButtonS_UI* ServerButton(int idx) const;
    const std::vector<engine::Handle<ButtonS_UI>>& ActionButtons() const { return actionButtons; }
    ScrollingHelper* InfoScroller() const;
    ScrollingHelper* ActionsScroller() const;

    static const ConsoleSceneState& State() { return state; }
    static void ResetForTests() { state = ConsoleSceneState(); }

private:
    void BuildScreen();
    float BuildInfo(engine::Object& info);
    float BuildActions(engine::Object& actions);
    float BuildCheckBoxes(engine::Object& actions, float firstRowY);
    void ShowConfirm(std::string_view icon, std::string_view title, std::string_view text,
                     std::vector<std::string> buttons, void (ConsoleScene::*handler)(int));
    void Relabel(std::string_view name, std::string_view caption);
    std::string LoadFromCaption() const;
    std::string OnlineOfflineCaption() const;

    engine::Handle<ButtonS_UI> homeButtonScript;
    engine::Handle<ButtonS_UI> settingsButtonScript;
    std::array<engine::Handle<ButtonS_UI>, 4> swServBtns;
    std::vector<engine::Handle<ButtonS_UI>> actionButtons;
    engine::Handle<ScrollingHelper> scroller;
    engine::Handle<ScrollingHelper> scrollerA;
    engine::Handle<engine::Object> delimiterBTrf;
    bool built = false;

    static inline ConsoleSceneState state;
};

} // namespace pelluvia
