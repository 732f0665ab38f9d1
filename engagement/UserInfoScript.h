#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ButtonS;
class ButtonS_UI;
class IPelText;
class PelSprite;
class PointButton;
class ToggleS;
class UserInfoScript;
class WheelAiming;

// The state of UserInfoScript that outlives a screen: the one screen while it exists.
struct UserInfoScriptState
{
    engine::Handle<UserInfoScript> instance;
};

// The user-info screen, the first step of the first-run wizard: the app language (through the
// language screen, which the shell opens for it) and the child's age on a turning wheel. The age
// picks the difficulty level (stored while the wheel turns), may offer small children the
// "cannot read yet" switch, is stored, handed to the back-end account and sent as "WizardAge";
// then the home screen opens and the screen destroys itself.
//
// Scene units (PelluviaController: W, H, padding P); times in seconds. One screen at a time
// (Instance), under the Objects root. Main thread only.
class UserInfoScript final : public PelluviaController
{
public:
    enum class ViewMode
    {
        None = 0,
        Language = 1,
        Age = 2,
    };

    // The wheel's texts: "3".."12", "-", "13".."49", "50+", "-" ("-": no age).
    static const std::vector<std::string>& AgeList();
    // An age text as a number: "+" removed, 0 when it is not a number.
    static int AgeNumber(std::string_view ageText);

    // ---- what the shell answers ----
    // The language step: open the language screen over `screen` (hidden meanwhile); when the
    // language screen returns it shows the screen again and calls InitObjects. The callback
    // runs after a language was confirmed.
    static inline engine::Signal<engine::Object& /*screen*/, std::function<void()> /*onSwitch*/>
        languageStepRequested;
    // The age was confirmed: the back-end account gets it (number above 0 only) and the
    // analytics user properties are refreshed, before "WizardAge" leaves.
    static inline engine::Signal<std::string_view /*ageText*/, int /*age*/> ageConfirmed;
    // The wizard closed (Main::OnAccountSceneDone).
    static inline engine::Signal<> wizardClosed;

    // The screen, created on first use ("UserInfoScript" under the Objects root at (0, 0, -1),
    // the picture "Textures/fon" behind it); null without an Objects root.
    static UserInfoScript* Instance();
    static UserInfoScript* InstanceOrNull() { return classState.instance.Get(); }
    static void ResetForTests() { classState = UserInfoScriptState(); }

    // Builds the screen and shows the first step.
    void InitScene();
    // Back from the language screen: the age step. Does nothing before InitScene or when the
    // language step is the wheel (isNewLangScene false).
    void InitObjects();
    void SetAgeControl();
    // The language step: the language screen, or with isNewLangScene false the language wheel.
    void SetLanguagesControl();
    // The wheel language step's end: back to the age step (or, without it, the wizard closes).
    void CloseLanguageSelectionView();
    void SetButtonLgImage();
    void SaveData();
    // The automatic test's answer: the language (switched to when it differs) and the age, with
    // its level, confirmed as the OK button confirms the wheel's age. False when the screen
    // cannot take it now (not built yet, another step shown, unknown age text).
    bool AnswerForAutoTest(std::string_view age, std::string_view language);

    // ---- state (tests and the shell) ----
    // True: the language step is the separate language screen; false: a wheel of languages
    // with their flags on this screen.
    bool isNewLangScene = true;
    ViewMode viewMode = ViewMode::None;
    // The wheel language step's languages (repeated to fill the wheel) and their own names.
    std::vector<std::string> languages;
    std::vector<std::string> languagesNames;
    int currentLanguageIdx = -1;
    std::string sAge = "-";
    std::string sAgeLast;
    int levelOfDifficultyCurrent = 0;
    int levelOfDifficultySelected = 0;
    bool cantRead = false;
    int cantReadTresholdAge = 5;
    bool cantReadPanelIsShown = false;
    bool showDifficultySelectorIntro = false;
    int handShowCount = 0;
    bool isLoaded() const { return _loaded; }
    static constexpr float ageWheelHeight = 390.0f;
    WheelAiming* Wheel() const;
    ButtonS_UI* LanguageCloseButton() const;
    ButtonS_UI* OkButton() const;
    ButtonS* LanguageButton() const;
    IPelText* HeaderText() const;
    engine::Object* CantReadPanel() const { return cantReadPanel.Get(); }
    ToggleS* CantReadToggle() const;
    IPelText* CantReadNote() const;

    void Update() override;
    void OnDestroy() override;

private:
    static inline UserInfoScriptState classState;

    // The age step's end with sAge: stored, sent, home.
    void ConfirmAge();
    void SetWheel(engine::Vec3 size, int points, float fontSize, const std::vector<std::string>& texts,
                  float zoomFactor = 1.6f, const std::vector<std::string>& pictures = {});
    void SetWheelLanguagesControl();
    void SaveLanguage();
    // Leaves the wheel language step for the language button: no wheel, panel or flag.
    void ClearForLanguageButton();
    // The full-window background picture, made the first time the screen shows: while the
    // language screen hides it, a picture that lets its pixels go only once drawn would hold
    // them all that time.
    void ShowBackground();
    void BuildCantReadPanel();
    // The wheel of the step on screen and its card, gone at once.
    void DestroyWheel();
    void ShowCantReadPanel(bool show);
    void RefreshCantReadNote();
    void OnWheelSettled();
    void AnimHelper();
    engine::Routine AnimHelperIe();
    engine::Routine WheelHintIe();

    bool _loaded = false;
    engine::Handle<engine::Object> sceneBackgroundTrfm;
    engine::Handle<engine::Object> backgroundPicture;
    engine::Handle<engine::Object> headerObj;
    engine::Handle<engine::Object> buttonLgObj;
    engine::Handle<ButtonS_UI> buttonOk;
    engine::Handle<engine::Object> flagObj;
    engine::Handle<WheelAiming> wheel3d;
    engine::Handle<engine::Object> cantReadPanel;
    // The rounded card behind a wheel step's wheel; its colour is the wheel frame's.
    engine::Handle<engine::Object> wheelCard;
    static constexpr PelluviaColors wheelCardColor = PelluviaColors::ShadeWhite;
    // Behind the wheel and the hidden can't-read panel (9 units behind the wheel), in front of
    // the scene's background.
    static constexpr float wheelCardDepth = 9.5f;
    engine::Handle<engine::Object> cantReadIcon;
    engine::Handle<engine::Object> cantReadNoteObj;
    engine::Handle<ToggleS> cantReadToggle;
    engine::Handle<ButtonS_UI> lngSelectionCancel;
    std::string languageShownInHeader;
    engine::Vec3 cantReadHiddenPos{0.0f};
    engine::Vec3 cantReadShownPos{0.0f};
    std::string languageAtOpening;
    engine::RoutineHandle ShowHandHelperCo;
    // The wheel's hand demonstrations are taken (once per screen).
    bool wheelHintSubscribed = false;
    engine::RoutineHandle animHelperCo;
};

} // namespace pelluvia
