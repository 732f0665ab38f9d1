/*
 * Asks for the language and the child's age on a turning wheel, stores the answers in Settings and
 * leaves for the home screen. InitScene builds the header, the buttons and the first step; after
 * that viewMode tells Update, which polls the wheel and the buttons, how to read them. SaveData
 * passes the answer on to SaveLanguage, which goes back to the age step, or to ConfirmAge, which
 * ends the wizard. The language step is either a wheel built here or a separate screen requested
 * through languageStepRequested, depending on isNewLangScene, and InitObjects is the way back from
 * that screen. Parts are held by handles and looked up before use, since steps destroy and rebuild
 * them.
 */
#include "engagement/UserInfoScript.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/BackController.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "home/DifficultySelector.h"
#include "home/HomeScene.h"
#include "settings/ABTesting.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/SpriteWithMask.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/PointButton.h"
#include "ui/widgets/ToggleS.h"
#include "ui/text/UTextCreate.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{
namespace
{

constexpr std::string_view languageConfirmedKey = "IsLanguageConfirmed";
constexpr std::string_view cantReadFlag = "cant_read";
constexpr std::string_view hideHeaderTextFlag = "hideHeaderText";
// Place of the age wheel within the scene. BuildCantReadPanel works out the panel's hidden place
// from the same two values, so wheel and panel move together when they change.
constexpr float wheelY = -20.0f;
constexpr float wheelZ = -10.0f;
constexpr float panelWidth = 164.0f;
constexpr float panelHeight = 200.0f;
constexpr float iconSize = 80.0f;

engine::Vec3 NearZero()
{
    return PelluviaController::nearZeroVector;
}

} // namespace

// Fifty entries: 3 to 12, a dash, 13 to 49, "50+" and a second dash. The dash stands for no age
// chosen: AgeNumber makes 0 of it and the OK button is off while it is selected. The list is built
// on the first call, and the returned reference stays valid afterwards.
const std::vector<std::string>& UserInfoScript::AgeList()
{
    static const std::vector<std::string> ages = []
    {
        std::vector<std::string> list;
        for (int age = 3; age <= 12; ++age)
            list.push_back(std::to_string(age));
        list.emplace_back("-");
        for (int age = 13; age <= 49; ++age)
            list.push_back(std::to_string(age));
        list.emplace_back("50+");
        list.emplace_back("-");
        return list;
    }();
    return ages;
}

// Turns a wheel label into a number: "7" gives 7, "50+" loses its plus and gives 50, and "-" or an
// empty text gives 0. Callers that need a real age therefore test for at least 1.
int UserInfoScript::AgeNumber(std::string_view ageText)
{
    std::string digits;
    for (char c : ageText)
        if (c != '+') digits += c;
    // Only plain digits reach the parser. This keeps out the dash and also signs or spaces; a
    // digit string the parser still rejects ends as 0 too.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return engine::Culture::ParseInt(digits).value_or(0);
}

// Returns the wizard in place or creates one under the Objects root, and gives null when there is
// no such root. A new one is still bare: InitScene has to run before Update does anything.
UserInfoScript* UserInfoScript::Instance()
{
    if (UserInfoScript* shown = classState.instance.Get()) return shown;
    engine::Object* objects = PelluviaController::objectsTrf.Get();
    if (!objects) return nullptr;
    engine::Object& screen = objects->GetWorld().CreateObject("UserInfoScript", objects);
    screen.SetLocalPosition({0.0f, 0.0f, -1.0f});
    UserInfoScript& script = screen.AddComponent<UserInfoScript>();
    classState.instance = script;
    PelluviaController::UnloadHomeBackground();
    return &script;
}

WheelAiming* UserInfoScript::Wheel() const
{
    return wheel3d.Get();
}

ButtonS_UI* UserInfoScript::OkButton() const
{
    return buttonOk.Get();
}

// Only the button's object is kept, so the component is fetched on each call. The result is null
// once the object is gone, and callers test for that.
ButtonS* UserInfoScript::LanguageButton() const
{
    const engine::Object* button = buttonLgObj.Get();
    return button ? button->GetComponent<ButtonS>() : nullptr;
}

IPelText* UserInfoScript::HeaderText() const
{
    const engine::Object* header = headerObj.Get();
    return header ? header->GetComponent<IPelText>() : nullptr;
}

ToggleS* UserInfoScript::CantReadToggle() const
{
    return cantReadToggle.Get();
}

IPelText* UserInfoScript::CantReadNote() const
{
    const engine::Object* note = cantReadNoteObj.Get();
    return note ? note->GetComponent<IPelText>() : nullptr;
}

ButtonS_UI* UserInfoScript::LanguageCloseButton() const
{
    return lngSelectionCancel.Get();
}

// Builds what both steps share and then enters the first step. The header and the buttons must
// exist before SetAgeControl or SetLanguagesControl runs, because those fill in the texts, the
// icon and the enabled state.
void UserInfoScript::InitScene()
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float P = PelluviaController::padding;
    PelluviaController::HideLoadingIndicator();
    if (!HandHelper::IsInAutoTest())
        if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
    // Read now because ConfirmAge overwrites the age. Only a wizard opened with age 0 lets the
    // difficulty selector show its introduction bubble at the end.
    showDifficultySelectorIntro = Settings::UserAge() == 0;
    languageAtOpening = Settings::Language();
    cantReadTresholdAge = Features::GetInt("cantReadMaxAge", 5);

    engine::Object& scene = GetWorld().CreateObject("UserInfoScene", &GetObject());
    scene.SetLocalPosition({0.0f, 0.0f, -10.0f});
    sceneBackgroundTrfm = scene;
    if (IPelText* header = UTextCreate::CreateUiTextGO(&scene, "Title", true))
    {
        // Dark on the light background picture.
        header->Init({std::floor(W - 4.0f * P), 100.0f}, 15.0f, 45.0f,
                     ColorUtils::Theme(PelluviaColors::TextDefault), u"", 4, {0.5f, 0.5f});
        header->Object().SetLocalPosition({0.0f, H / 2.0f - 50.0f - P, -10.0f});
        headerObj = header->Object();
    }

    const float buttonY = 5.0f * P - H / 2.0f;
    if (ButtonS_UI* language = ButtonS_UI::CreateButtonS(&scene, {0.0f, buttonY, -P}, ButtonTypes::Flag,
                                                         ButtonColors::Blue, "", 0.0f))
    {
        language->GetObject().SetName("ButtonLg");
        const float half = language->Size().x / 2.0f;
        // Narrow screens put the button one padding from the left edge: with W = 600, P = 10 and
        // half = 30, x is -260 and the button's left side is at -290, with the screen's edge at
        // -300. Wider screens use a fixed place nearer the centre.
        const float x = PelluviaController::safeAspect < 0.56f ? P + half - W / 2.0f : -180.0f;
        language->GetObject().SetLocalPosition({x, buttonY, -P});
        buttonLgObj = language->GetObject();
    }
    // OK mirrors the language button across the centre; 180 is the mirror of the fixed place, for
    // when there is no language button.
    const float okX = buttonLgObj ? -buttonLgObj->LocalPosition().x : 180.0f;
    if (ButtonS_UI* ok = ButtonS_UI::CreateButtonS(&scene, {okX, buttonY, -P}, ButtonTypes::CheckMark,
                                                   ButtonColors::Red, "", 0.0f))
    {
        ok->GetObject().SetName("ButtonOk");
        buttonOk = *ok;
    }

    // One collider of the screen's size for 3D and one for 2D physics, both under the wizard's own
    // object and not under the scene that holds the wheel.
    engine::Object& protect3d = GetWorld().CreateObject("ClickProtection3d", &GetObject());
    protect3d.AddComponent<engine::BoxCollider>().size = {W, H, 0.0f};
    engine::Object& protect2d = GetWorld().CreateObject("ClickProtection2d", &GetObject());
    protect2d.AddComponent<engine::BoxCollider2D>().size = {W, H};

    // An empty stored age becomes the dash, which is an entry of AgeList, so SetAgeControl has a
    // label to turn the wheel to.
    sAge = Settings::UserAgeString().empty() ? "-" : Settings::UserAgeString();
    // The first value keeps the level found at opening and the second follows the wheel.
    // ConfirmAge compares them to decide whether the home icons need a refresh.
    levelOfDifficultyCurrent = levelOfDifficultySelected = Settings::LevelOfDifficulty();
    // The age step comes first only if a language was confirmed earlier. With the age selector
    // switched off, the language step is the only question asked.
    if (AppConfig::EnableAgeSelector && Settings::GetInt(languageConfirmedKey, 0) > 0)
        SetAgeControl();
    else
        SetLanguagesControl();
    // SetLanguagesControl may have switched this object off in favour of the separate language
    // screen. The background then waits for InitObjects.
    if (GetObject().ActiveSelf()) ShowBackground();
    // Update, InitObjects and AnswerForAutoTest do nothing before this is set, so it comes after
    // the parts they rely on have been built.
    _loaded = true;
    BackController::isBackPrevent = false;
}

// Opens the language step in one of its two forms. The wheel form stays inside this object; the
// other switches the whole wizard off and leaves the question to whoever listens to
// languageStepRequested.
void UserInfoScript::SetLanguagesControl()
{
    if (!isNewLangScene)
    {
        SetWheelLanguagesControl();
        return;
    }
    viewMode = ViewMode::Language;
    // The callback is handed to another screen and may be called late, so it holds a handle and
    // does nothing once the wizard has been destroyed.
    engine::Handle<UserInfoScript> self(*this);
    GetObject().SetActive(false);
    languageStepRequested.Raise(GetObject(),
                                [self]
                                {
                                    if (UserInfoScript* screen = self.Get()) screen->RefreshCantReadNote();
                                });
}

// Way back from the separate language screen: the wizard is switched on again, and the flag and
// the header are redone because the language may have changed.
void UserInfoScript::InitObjects()
{
    // Only the language screen comes back here; the wheel language step closes on its own.
    if (!isNewLangScene || !_loaded) return;
    GetObject().SetActive(true);
    SetButtonLgImage();
    if (IPelText* header = HeaderText()) header->SetText(Localization::Translate("AgeQuestionText"));
    // With no age question the wizard ends here with the fixed age "3", just as
    // CloseLanguageSelectionView does for the wheel form. The return keeps the rest from building
    // into an object that is being destroyed.
    if (!AppConfig::EnableAgeSelector)
    {
        wizardClosed.Raise();
        Settings::SetUserAgeString("3");
        PelluviaController::LoadHome(false);
        GetWorld().Destroy(GetObject());
        return;
    }
    ShowBackground();
    if (!wheel3d) SetAgeControl();
}

// Can be called again without harm to the scene's look: a picture already in place is kept, so
// InitScene and InitObjects may both ask for it.
void UserInfoScript::ShowBackground()
{
    if (backgroundPicture.Get()) return;
    if (engine::Object* picture =
            TaskUtils::CreateSpriteInScreen(&GetObject(), SpriteWithMask::LoadTexture("Textures/fon"), 4))
        backgroundPicture = *picture;
}

// Puts the flag of the current language on the button. It also switches the button on again, which
// ClearForLanguageButton had switched off, so the age step has to call it each time it is entered.
void UserInfoScript::SetButtonLgImage()
{
    engine::Object* button = buttonLgObj.Get();
    if (!button) return;
    if (ButtonS* buttonS = button->GetComponent<ButtonS>()) buttonS->SetEnabled(true);
    // The old flag goes at once, before the new one is made, so the two never lie on top of each
    // other.
    if (engine::Object* old = flagObj.Get()) GetWorld().DestroyImmediate(*old);
    std::shared_ptr<engine::Texture> flag = TaskUtils::GetLangFlagTexture(Settings::Language());
    // Without a flag texture the method stops before the button's own icon is switched off.
    if (!flag) return;
    ButtonS_UI* ui = button->GetComponent<ButtonS_UI>();
    const engine::Vec2 size = ui ? ui->Size() * 0.62f : engine::Vec2(40.0f);
    // The flag takes the place of the button's own icon, which would show through it.
    if (engine::SpriteRenderer* icon = ui ? ui->IconSprite() : nullptr) icon->SetEnabled(false);
    if (PelSprite* sprite = PelSprite::CreateSpriteFromTexture("flag", button, size, std::move(flag)))
    {
        sprite->GetObject().SetLocalPosition({0.0f, 0.0f, -0.5f});
        flagObj = sprite->GetObject();
    }
}

// Enters the age step, from InitScene or after a language was chosen or dismissed. A wheel from
// another step must be gone by then, because SetWheel does not remove it.
void UserInfoScript::SetAgeControl()
{
    viewMode = ViewMode::Age;
    if (ButtonS_UI* ok = buttonOk.Get())
    {
        ok->EnableButtonUI(true);
        ok->ButtonType(ButtonTypes::Forward);
        const float x = buttonLgObj ? -buttonLgObj->LocalPosition().x : 180.0f;
        // The language wheel moves OK to the middle of the screen; this slides it back to its
        // place opposite the language button.
        engine::TweenManager::Of(ok->GetObject()).LocalMoveX(ok->GetObject(), x, 0.3f);
    }
    if (IPelText* header = HeaderText()) header->SetText(Localization::Translate("AgeQuestionText"));
    // Makes the starting age count as already seen, so Update does not take it for a new choice
    // and store a difficulty level for it.
    sAgeLast = sAge;
    SetWheel({ageWheelHeight, 80.0f, ageWheelHeight}, 18, 30.0f, AgeList());
    if (WheelAiming* wheel = wheel3d.Get())
    {
        wheel->SetPoint(engine::Utf::ToUtf16(sAge));
        wheel->GetObject().SetLocalPosition({0.0f, wheelY, wheelZ});
    }
    AnimHelper();
    // The hand is shown only while no age is chosen and only if it has not been interrupted
    // before: Update raises handShowCount when the child takes over.
    if (sAge == "-" && handShowCount == 0)
    {
        ShowHandHelperCo = StartRoutine(WheelHintIe());
        // Disabled in look as well, so the child sees there is nothing to confirm yet.
        if (ButtonS_UI* ok = buttonOk.Get()) ok->EnableButtonUI(false);
    }
    SetButtonLgImage();
    // The wheel language step destroys the panel and empties its handle, so coming back builds a
    // new one with its note in the language now in use.
    if (!cantReadPanel) BuildCantReadPanel();
}

// Makes the wheel for either step from a list of labels and, for languages, a list of codes passed
// as pictures. It overwrites wheel3d without removing the previous wheel: code that swaps wheels
// calls DestroyWheel first. Without the scene object nothing is made, so callers test the handle
// afterwards.
void UserInfoScript::SetWheel(engine::Vec3 size, int points, float fontSize,
                              const std::vector<std::string>& texts, float zoomFactor,
                              const std::vector<std::string>& pictures)
{
    engine::Object* scene = sceneBackgroundTrfm.Get();
    if (!scene) return;
    auto material = engine::Material::Create("Default");
    material->color = {0.96f, 0.91f, 0.8f, 1.0f};
    WheelAiming* wheel = WheelAiming::CreateNewInstance("WheelMesh", scene, size, {0.0f, 0.0f, 90.0f}, true,
                                                        true, material, false);
    if (!wheel) return;
    wheel->GetObject().SetLocalPosition({0.0f, -21.0f, -10.0f});
    std::vector<std::u16string> labels;
    labels.reserve(texts.size());
    for (const std::string& text : texts)
        labels.push_back(engine::Utf::ToUtf16(text));
    wheel->CreatePointsW(points, labels, {0.0f, 0.0f, 0.0f, 0.7f}, fontSize, false, pictures, zoomFactor,
                         true);
    wheel->SetWheelFrameBorder({0.37f, 0.37f, 0.25f, 0.25f});
    wheel->SetWheelFrameSize(wheel->WheelFrameSize() * 1.04f);
    wheel3d = *wheel;
    // The wheel stands on a rounded card of the wizard's cream: the frame's filled corners take
    // the card's colour and melt into it, where on the screen's gradient they showed as a plain
    // box.
    if (engine::Object* old = wheelCard.Get()) GetWorld().DestroyImmediate(*old);
    if (engine::Object* card =
            wheel->StandOnCard(*scene, wheelCardColor, wheelCardDepth, 1.5f * PelluviaController::padding))
        wheelCard = *card;
}

// Removes the wheel together with the card it stands on. DestroyImmediate is used because callers
// build the next wheel within the same call, and the emptied handles let them tell that there is
// none.
void UserInfoScript::DestroyWheel()
{
    if (WheelAiming* wheel = wheel3d.Get()) GetWorld().DestroyImmediate(wheel->GetObject());
    wheel3d = {};
    if (engine::Object* card = wheelCard.Get()) GetWorld().DestroyImmediate(*card);
    wheelCard = {};
}

// Builds the panel with icon, note and toggle in its hidden place behind the wheel and works out
// the place it slides to. The heights depend on whether the icon could be loaded and on the
// measured note, so the order icon, note, toggle, shown place matters.
void UserInfoScript::BuildCantReadPanel()
{
    engine::Object* scene = sceneBackgroundTrfm.Get();
    if (!scene) return;
    const float P = PelluviaController::padding;
    const engine::Vec3 wheelPos{0.0f, wheelY, wheelZ};
    // The panel is 200 high and placed by its centre, so the -100 brings its top level with the
    // wheel's top. The 9 added to z puts it behind the wheel.
    engine::Object* panel = TaskUtils::CreatePanel(
        scene, {wheelPos.x, wheelPos.y + ageWheelHeight / 2.0f - 100.0f, wheelPos.z + 9.0f},
        {panelWidth, panelHeight}, 0.45f, PelluviaColors::ShadeWhite);
    if (!panel) return;
    panel->SetName("CantReadPanel");
    cantReadPanel = *panel;
    cantReadHiddenPos = panel->LocalPosition();
    const bool flagged = Settings::HasFlag(cantReadFlag);
    bool hasIcon = false;
    if (auto picture = SpriteWithMask::LoadTexture("Textures/rookie"))
        if (PelSprite* icon =
                PelSprite::CreateSpriteFromTexture("Rookie", panel, {iconSize, iconSize}, picture))
        {
            icon->GetObject().SetLocalPosition({0.0f, 100.0f - P, -1.0f});
            // The icon starts at almost no size; ShowCantReadPanel grows it while the panel slides
            // out.
            icon->GetObject().SetLocalScale(NearZero());
            cantReadIcon = icon->GetObject();
            hasIcon = true;
        }
    float noteY = 0.0f;
    float noteHeight = 40.0f;
    // No canvas of its own: hidden, the panel and its note lie behind the wheel.
    if (IPelText* note = UTextCreate::CreateUiTextGO(panel, "Note", false))
    {
        note->Init({panelWidth - P, 40.0f}, 16.0f, 22.0f, ColorUtils::Theme(PelluviaColors::TextDefault),
                   engine::Utf::ToUtf16(Localization::Translate(flagged ? "CantReadNote" : "CanReadNote")), 4,
                   {0.5f, 0.5f});
        // The brown note on the pale panel stands on a white outline, so that its small letters
        // read.
        note->SetOutline(ColorUtils::Theme(PelluviaColors::White));
        noteHeight = note->TextContainerSize().y;
        // The note sits below the icon's lower half. With P = 10, a note 40 high and an icon,
        // noteY is 100 - 25 - 40 = 35, and the toggle's centre comes to 35 - 20 - 18 - 10 = -13.
        // Without the icon both lie 40 higher.
        noteY = 100.0f - (noteHeight + P) / 2.0f - (hasIcon ? 40.0f : 0.0f);
        note->Object().SetLocalPosition({0.0f, noteY, -1.0f});
        cantReadNoteObj = note->Object();
    }
    // The toggle's sense is reversed to the flag's: On means the child can read, Off means it
    // cannot. The handler below keeps to the same rule.
    const ToggleS::States toggleState = flagged ? ToggleS::States::Off : ToggleS::States::On;
    if (ToggleS* toggle = ToggleS::Create(panel, 0.0f, noteY - noteHeight / 2.0f - 18.0f - P, -0.1f, 65.0f,
                                          36.0f, toggleState))
    {
        const engine::Color on =
            ColorUtils::Theme(PelluviaController::IsNewNavi ? PelluviaColors::Blue : PelluviaColors::Green);
        toggle->DefineColors(ColorUtils::Theme(PelluviaColors::ColdBrown), on,
                             ColorUtils::Theme(PelluviaColors::ColdBrown));
        cantReadToggle = *toggle;
        toggle->SubscribeOnToggling(
            [this]
            {
                if (ToggleS* t = cantReadToggle.Get()) cantRead = t->State() == ToggleS::States::Off;
                RefreshCantReadNote();
            });
    }
    // Starts from the stored flag and then follows the toggle. It is only held here; ConfirmAge
    // writes it back to Settings, together with a check of the age.
    cantRead = flagged;
    // The way up covers the note, the toggle's 36, three paddings and half the icon: with P = 10
    // and a note 40 high that is 40 + 36 + 30 + 40 = 146. In landscape the x is worked out instead
    // from the wheel's width of 80, its frame's growth of 1.04, one padding and half the panel.
    cantReadShownPos = cantReadHiddenPos +
                       engine::Vec3(0.0f, noteHeight + 36.0f + 3.0f * P + (hasIcon ? 40.0f : 0.0f), 0.0f);
    // A landscape screen has no room above the wheel under the header: the panel slides out to
    // the wheel's right instead, level with it.
    if (PelluviaController::ScreenWidth > PelluviaController::ScreenHeight)
        cantReadShownPos = {cantReadHiddenPos.x + 80.0f * 1.04f + P + panelWidth / 2.0f, wheelPos.y,
                            cantReadHiddenPos.z};
    // Hidden, it is out of sight behind the wheel: it is switched off until it slides out.
    panel->SetActive(false);
    // A stored age counts from 1 up to the limit. The lower bound keeps out 0, which means that no
    // age was given.
    const int age = Settings::UserAge();
    if (age >= 1 && age <= cantReadTresholdAge) ShowCantReadPanel(true);
}

// Picks the text from cantRead and translates it into the current language, so it serves both a
// flip of the toggle and a change of language.
void UserInfoScript::RefreshCantReadNote()
{
    if (IPelText* note = CantReadNote())
        note->SetText(Localization::Translate(cantRead ? "CantReadNote" : "CanReadNote"));
}

// Slides the panel out or back. The member holds the wanted state and not the arrival: asking
// again for the same state does nothing, while the opposite may be asked for during the slide.
void UserInfoScript::ShowCantReadPanel(bool show)
{
    engine::Object* panel = cantReadPanel.Get();
    if (!panel || show == cantReadPanelIsShown) return;
    cantReadPanelIsShown = show;
    // It must be active before the slide starts, since it is switched off while hidden.
    if (show) panel->SetActive(true);
    const engine::Handle<engine::Object> slid(*panel);
    engine::TweenManager::Of(*panel)
        .LocalMove(*panel, show ? cantReadShownPos : cantReadHiddenPos, 0.3f)
        .SetEase(show ? engine::Ease::OutSine : engine::Ease::InSine)
        .OnComplete(
            [this, slid]
            {
                // Back behind the wheel it is switched off again, unless it was called out since.
                if (engine::Object* back = slid.Get(); back && !cantReadPanelIsShown) back->SetActive(false);
            });
    // On the way back the icon shrinks in 0.2 seconds, faster than the panel's 0.3, so it is gone
    // before the panel has arrived behind the wheel.
    if (engine::Object* icon = cantReadIcon.Get())
        engine::TweenManager::Of(*icon).Scale(*icon, show ? engine::Vec3(1.0f) : NearZero(),
                                              show ? 0.3f : 0.2f);
}

// Called by Update once a new age has come to rest. With a limit of 5 the panel is out for 3, 4
// and 5 and goes back for 6, and also for the dash, whose number is 0.
void UserInfoScript::OnWheelSettled()
{
    if (viewMode != ViewMode::Age) return;
    const WheelAiming* wheel = wheel3d.Get();
    if (!wheel) return;
    const int age = AgeNumber(engine::Utf::ToUtf8(wheel->strSelected()));
    ShowCantReadPanel(age >= 1 && age <= cantReadTresholdAge);
}

// Polls in a fixed order: a click on the wheel, the language button, OK, and only then a changed
// selection. Branches that save or switch steps return at once, because the wheel they were
// reading may have been destroyed.
void UserInfoScript::Update()
{
    if (!_loaded) return;
    WheelAiming* wheel = wheel3d.Get();
    if (viewMode == ViewMode::Age && wheel)
    {
        // A click on a point confirms the age the wheel has selected, not the label of the point
        // that was hit. The end of a drag does not count as a click, and the dash cannot be
        // confirmed this way.
        const std::string selected = engine::Utf::ToUtf8(wheel->strSelected());
        for (PointButton* point : wheel->PointButtons())
            if (point && point->IsUpCheckOnce() && !wheel->IsWheelDrag() &&
                point->GetObject().Name().find("point_") != std::string::npos && selected != "-")
            {
                SaveData();
                return;
            }
    }
    if (viewMode == ViewMode::Language && wheel)
    {
        // Closing is tested before the points and leaves the language as it was, without marking
        // it as confirmed.
        if (ButtonS_UI* close = lngSelectionCancel.Get(); close && close->IsUpCheckOnce())
        {
            CloseLanguageSelectionView();
            return;
        }
        for (PointButton* point : wheel->PointButtons())
            if (point && point->IsUpCheckOnce() && !wheel->IsWheelDrag() &&
                point->GetObject().Name().find("point_") != std::string::npos)
            {
                SaveData();
                return;
            }
        // The header speaks the language the wheel stands on.
        const int index = wheel->SelectedItemIndex();
        // Waits until the wheel is at rest, so the header does not change with each point that
        // passes by. The last shown code is kept, so the text is set once per language and not in
        // every frame.
        if (!wheel->IsWheelDrag() && !wheel->isAnimating() && index >= 0 &&
            static_cast<std::size_t>(index) < languages.size() && languages[index] != languageShownInHeader)
        {
            languageShownInHeader = languages[static_cast<std::size_t>(index)];
            if (IPelText* header = HeaderText())
                header->SetText(Localization::Translate("Language", languageShownInHeader));
        }
    }
    if (ButtonS* language = LanguageButton(); language && language->IsUpCheckOnce())
    {
        // In the wheel form the age step's parts are cleared away first. For the separate screen
        // they stay, as the wizard is only switched off and comes back with them.
        if (!isNewLangScene) ClearForLanguageButton();
        SetLanguagesControl();
        return;
    }
    if (ButtonS_UI* ok = buttonOk.Get(); ok && ok->IsUpCheckOnce())
    {
        SaveData();
        return;
    }
    if (viewMode != ViewMode::Age || !wheel) return;
    const std::string selected = engine::Utf::ToUtf8(wheel->strSelected());
    // A new age counts only when the wheel is neither dragged nor moving. The difficulty level is
    // stored right here, while the age itself waits in sAge until ConfirmAge.
    if (!wheel->IsWheelDrag() && !wheel->isAnimating() && selected != sAgeLast)
    {
        sAge = selected;
        levelOfDifficultySelected = Settings::GetLevelOfDifficultyFromAge(AgeNumber(sAge));
        Settings::SetLevelOfDifficulty(levelOfDifficultySelected);
        sAgeLast = sAge;
        if (ButtonS_UI* ok = buttonOk.Get()) ok->EnableButtonUI(!sAge.empty() && sAge != "-");
        OnWheelSettled();
    }
    // The hint ends as soon as the child drags the wheel or lets go with an age selected. The
    // raised count keeps SetAgeControl from starting it again later.
    if (ShowHandHelperCo.IsRunning() && ((InputS::GetMouseButtonUp(0) && selected != "-") ||
                                         (InputS::GetMouseButton(0) && wheel->IsWheelDrag())))
    {
        StopRoutine(ShowHandHelperCo);
        ++handShowCount;
        if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
    }
}

void UserInfoScript::SaveData()
{
    if (viewMode == ViewMode::Language)
    {
        SaveLanguage();
        return;
    }
    if (viewMode != ViewMode::Age) return;
    // Leaves the age step before confirming: if Update still runs before the object is gone, a
    // further click on OK finds no step to save and cannot confirm twice.
    viewMode = ViewMode::None;
    // Read from the wheel once more, since a click can come before Update has taken over the
    // latest selection.
    if (const WheelAiming* wheel = wheel3d.Get()) sAge = engine::Utf::ToUtf8(wheel->strSelected());
    ConfirmAge();
}

// Ends the wizard with the age in sAge, for the child's answer and for the automatic test alike.
// Both callers set viewMode to None first. The settings are written before the home screen is
// loaded.
void UserInfoScript::ConfirmAge()
{
    Settings::SetUserAgeString(sAge);
    Dbg::Log("Age = " + sAge);
    const int age = AgeNumber(sAge);
    ageConfirmed.Raise(sAge, age);
    // The toggle may have been set for a small child before an older age was picked. With a limit
    // of 5 and an age of 7 the result is false, and both flags are cleared.
    const bool cantReadNow = cantRead && age <= cantReadTresholdAge;
    Settings::SetFlag(cantReadFlag, cantReadNow);
    Settings::SetFlag(hideHeaderTextFlag, cantReadNow);
    levelOfDifficultySelected = Settings::LevelOfDifficulty();
    // The level is compared with the one at opening, so turning the wheel away and back to the
    // same level causes no refresh.
    if (levelOfDifficultySelected != levelOfDifficultyCurrent)
        if (HomeScene* home = HomeScene::InstanceOrNull()) home->RefreshIconsUponLevelChanged();
    if (showDifficultySelectorIntro && DifficultySelector::IsInstance())
        if (DifficultySelector* selector = DifficultySelector::Instance())
            selector->ShowInfoBubble(levelOfDifficultySelected, true);
    AnalyticsClient::Properties properties{{"age", sAge}};
    // The property is sent only when true; its absence stands for a child who can read.
    if (cantReadNow) properties.emplace_back("cantRead", true);
    AppRoot::SendEvent("WizardAge", std::move(properties));
    wizardClosed.Raise();
    PelluviaController::LoadHome(false);
    GetWorld().Destroy(GetObject());
}

// Gives the answer in one call, without clicks. It returns false and changes nothing unless the
// age step is open and the age is one of the wheel's labels: "3" and "50+" pass, "2" and "-" do
// not. An unacceptable language is skipped and the age still counts.
bool UserInfoScript::AnswerForAutoTest(std::string_view age, std::string_view language)
{
    if (!_loaded || viewMode != ViewMode::Age) return false;
    WheelAiming* wheel = wheel3d.Get();
    const auto& ages = AgeList();
    if (!wheel || std::find(ages.begin(), ages.end(), age) == ages.end() || age == "-") return false;
    if (!language.empty() && Settings::Language() != language && Localization::IsLanguageAcceptable(language))
    {
        Settings::switchToLanguage(language, true);
        Settings::SetInt(languageConfirmedKey, 1);
        if (HomeScene* home = HomeScene::InstanceOrNull()) home->RefreshScene(true, false);
    }
    if (ShowHandHelperCo.IsRunning()) StopRoutine(ShowHandHelperCo);
    wheel->SetPoint(engine::Utf::ToUtf16(age));
    // Both values are set together, so the wheel's new place is not seen as another change of age.
    sAge = sAgeLast = std::string(age);
    levelOfDifficultySelected = Settings::GetLevelOfDifficultyFromAge(AgeNumber(sAge));
    Settings::SetLevelOfDifficulty(levelOfDifficultySelected);
    viewMode = ViewMode::None;
    ConfirmAge();
    return true;
}

// Builds the language step inside this object: the age wheel and the can't-read panel go, OK moves
// to the middle and a close button grows in. SetAgeControl later brings the age parts back.
void UserInfoScript::SetWheelLanguagesControl()
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float P = PelluviaController::padding;
    viewMode = ViewMode::Language;
    if (engine::Object* panel = cantReadPanel.Get()) GetWorld().Destroy(*panel);
    cantReadPanel = {};
    DestroyWheel();
    if (ButtonS_UI* ok = buttonOk.Get())
    {
        ok->ButtonType(ButtonTypes::CheckMark);
        engine::TweenManager::Of(ok->GetObject()).LocalMoveX(ok->GetObject(), 0.0f, 0.3f);
    }
    const std::vector<std::string> codes = Localization::GetAvailableLangShortCodes();
    const std::vector<std::string> names = Localization::GetAvailableTranslatedLangNames();
    const std::string current = Settings::Language();
    // Codes and names are paired by index, so only as many as both lists have are used.
    const std::size_t count = std::min(codes.size(), names.size());
    if (IPelText* header = HeaderText()) header->SetText(Localization::Translate("Language"));
    languageShownInHeader = current;
    const int points = count < 7 ? 8 : 12;
    languages.clear();
    languagesNames.clear();
    if (count == 0) return;
    // Fewer languages than points: the list repeats in order to fill the wheel.
    const std::size_t repeats =
        count < static_cast<std::size_t>(points) ? (static_cast<std::size_t>(points) + count - 1) / count : 1;
    // Whole rounds are added, so each language occurs equally often. Three languages on 8 points
    // give (8 + 2) / 3 = 3 rounds and 9 entries; seven on 12 points give 18 / 7 = 2 rounds and 14
    // entries. Both lists grow together, so one index fits codes and names.
    for (std::size_t r = 0; r < repeats; ++r)
        for (std::size_t i = 0; i < count; ++i)
        {
            languages.push_back(codes[i]);
            languagesNames.push_back(names[i]);
        }
    const auto found = std::find(languages.begin(), languages.end(), current);
    // The first round's entry is taken. If the current language is not in the list the index is -1
    // and the wheel stays where it was created.
    currentLanguageIdx = found == languages.end() ? -1 : static_cast<int>(found - languages.begin());
    SetWheel({500.0f, 140.0f, 500.0f}, points, 26.0f, languagesNames, 0.9f, languages);
    if (ButtonS_UI* ok = buttonOk.Get()) ok->EnableButtonUI(true);
    if (WheelAiming* wheel = wheel3d.Get(); wheel && currentLanguageIdx >= 0)
        wheel->SetToItemIdx(currentLanguageIdx);
    if (engine::Object* scene = sceneBackgroundTrfm.Get(); scene && !lngSelectionCancel)
        if (ButtonS_UI* close = ButtonS_UI::CreateButtonS(
                scene, {W / 2.0f - 7.0f * P / 3.0f, H / 2.0f - 7.0f * P / 3.0f, -50.0f}, ButtonTypes::Close,
                ButtonColors::Blue, "", 0.0f))
        {
            close->GetObject().SetName("LanguageClose");
            lngSelectionCancel = *close;
        }
    if (ButtonS_UI* close = lngSelectionCancel.Get())
    {
        // The close button is kept between visits and only shrunk, so it is brought to the same
        // start each time. It stays disabled until it has grown to full size.
        close->SetEnabled(false);
        close->GetObject().SetLocalScale(PelluviaController::nearZeroVector);
        engine::Handle<ButtonS_UI> held(*close);
        engine::TweenManager::Of(close->GetObject())
            .Scale(close->GetObject(), engine::Vec3(1.0f), 0.3f)
            .OnComplete(
                [held]
                {
                    if (ButtonS_UI* button = held.Get()) button->SetEnabled(true);
                });
    }
    AnimHelper();
}

// Switches to the selected language if it differs and then closes the step. Without a wheel, or
// with an index outside the list, nothing is switched, but the language still counts as confirmed.
void UserInfoScript::SaveLanguage()
{
    const WheelAiming* wheel = wheel3d.Get();
    const int index = wheel ? wheel->SelectedItemIndex() : -1;
    if (index >= 0 && static_cast<std::size_t>(index) < languages.size())
    {
        const std::string& code = languages[static_cast<std::size_t>(index)];
        // Against the language in use, not the one at opening: a child who switched away and
        // back on this screen must get the first language again.
        if (code != Settings::Language())
        {
            Settings::switchToLanguage(code, true);
            // The limit is read again after the switch, so the age step that follows works with
            // the value that holds then.
            cantReadTresholdAge = Features::GetInt("cantReadMaxAge", 5);
            // The back history is emptied and the wizard put in as its one entry, before the home
            // screen is rebuilt in the new language.
            BackController::Clear();
            BackController::Push(BackController::SceneType::UserInfo);
            if (HomeScene* home = HomeScene::InstanceOrNull()) home->RefreshScene(true, false);
            ABTesting::TrySetNavModeFromExp();
        }
    }
    // Set even when the language stays the same, so the next wizard starts with the age step if
    // that step is enabled.
    Settings::SetInt(languageConfirmedKey, 1);
    CloseLanguageSelectionView();
}

// Common end of the wheel form, after saving as well as after the close button. It goes back to
// the age step, or finishes with the fixed age "3" when there is no such step.
void UserInfoScript::CloseLanguageSelectionView()
{
    if (!AppConfig::EnableAgeSelector)
    {
        wizardClosed.Raise();
        Settings::SetUserAgeString("3");
        PelluviaController::LoadHome(false);
        GetWorld().Destroy(GetObject());
        return;
    }
    // Has to come before SetAgeControl, which puts a new wheel in place without removing the old
    // one.
    DestroyWheel();
    if (ButtonS_UI* ok = buttonOk.Get()) ok->EnableButtonUI(false);
    if (ButtonS_UI* close = lngSelectionCancel.Get())
    {
        close->SetEnabled(false);
        engine::TweenManager::Of(close->GetObject())
            .Scale(close->GetObject(), PelluviaController::nearZeroVector, 0.3f);
    }
    SetAgeControl();
}

// Clears the age step before the language wheel is built. The language button stays in place but
// is disabled and loses its flag; SetButtonLgImage restores both on the way back.
void UserInfoScript::ClearForLanguageButton()
{
    DestroyWheel();
    if (engine::Object* panel = cantReadPanel.Get()) GetWorld().Destroy(*panel);
    cantReadPanel = {};
    if (engine::Object* flag = flagObj.Get()) flag->SetActive(false);
    if (ButtonS* language = LanguageButton()) language->SetEnabled(false);
}

// Does nothing outside the automatic test. Both steps call it after building their wheel, since
// the routine chooses its gestures by the step in force.
void UserInfoScript::AnimHelper()
{
    if (!HandHelper::IsInAutoTest()) return;
    animHelperCo = StartRoutine(AnimHelperIe());
}

// Plays the automatic test's hand. The step and the handles are read after the half-second wait
// and not before, because the screen may have changed meanwhile.
engine::Routine UserInfoScript::AnimHelperIe()
{
    co_await engine::WaitSeconds(0.5f);
    HandHelper* hand = HandHelper::Instance();
    if (!hand) co_return;
    if (viewMode == ViewMode::Language)
    {
        WheelAiming* wheel = wheel3d.Get();
        if (!wheel)
        {
            hand->AnimHelperStop(false);
            co_return;
        }
        const engine::Vec3 from = wheel->GetObject().Position();
        // The hand strokes from the wheel's centre to 80 units below it. The "count" call in the
        // script turns the wheel by one point, and the wheel is held by a handle because that call
        // comes later.
        const engine::Vec3 below = from - engine::Vec3(0.0f, 80.0f, 0.0f);
        engine::Handle<WheelAiming> heldWheel(*wheel);
        hand->Show(from, engine::Vec3(0.0f));
        hand->AnimHelper(from, below, below,
                         "move1(1.5);call(count);move2(1);move3(1);click(0.5);pause(1);click(0.1)", false,
                         [heldWheel](std::string_view call)
                         {
                             if (call == "count")
                                 if (WheelAiming* turning = heldWheel.Get()) turning->NextPoint();
                         });
        co_return;
    }
    const engine::Object* language = buttonLgObj.Get();
    const ButtonS_UI* ok = buttonOk.Get();
    if (viewMode != ViewMode::Age || !language || !ok)
    {
        hand->AnimHelperStop(false);
        co_return;
    }
    hand->Show(language->Position(), engine::Vec3(0.0f));
    // The OK button and the language button are the two places handed over; which script is used
    // depends on whether the language has changed since the wizard opened.
    const std::string script =
        Settings::Language() != languageAtOpening ? "move2(1.5);clreal(0.5);" : "move1(1.5);clreal(0.5);";
    hand->AnimHelper(ok->GetObject().Position(), language->Position(), engine::Vec3(0.0f), script, false);
}

// Runs as long as the wheel's demonstration does. Update uses its running state to know whether
// there is a hint to stop, and the handler below uses it to ignore requests made outside the hint.
engine::Routine UserInfoScript::WheelHintIe()
{
    WheelAiming* wheel = wheel3d.Get();
    if (!wheel) co_return;
    // The wheel says where its demonstration goes; the pointing hand plays it, unless the
    // automatic test's own hand script is at work.
    if (!wheelHintSubscribed)
    {
        wheelHintSubscribed = true;
        WheelAiming::handDemonstrationRequested.Subscribe(
            *this,
            [this](engine::Vec3 start, const std::string& script, engine::Vec3 move1, engine::Vec3 move2,
                   engine::Vec3 move3)
            {
                if (!ShowHandHelperCo.IsRunning() || HandHelper::IsInAutoTest()) return;
                HandHelper* hand = HandHelper::Instance();
                if (!hand) return;
                hand->Show(start, engine::Vec3(0.0f));
                hand->AnimHelper(move1, move2, move3, script, true);
            });
    }
    co_await wheel->ShowHandHelper();
}

void UserInfoScript::OnDestroy()
{
    // Only the registered wizard clears the entry, so one that is destroyed late does not wipe out
    // a newer one.
    if (classState.instance.Get() == this) classState.instance = {};
}

} // namespace pelluvia
