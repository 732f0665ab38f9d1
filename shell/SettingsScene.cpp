/*
 * Builds the settings page and handles its buttons, switches and a hidden developer gesture.
 * CreateSceneInstance makes the panel, attaches the component, sets up the base objects and then
 * calls InitScene, which lays out the controls from top to bottom and wires their handlers. The
 * handlers write to Settings and either update the page or open another scene and destroy this
 * one. OnUpdate runs apart from them: it casts a ray from each press, recognises objects by name,
 * and counts label taps that arm a long press on Home.
 */
#include "shell/SettingsScene.h"

#include "engagement/PaperScene.h"
#include "engagement/TvkDonateOrGift.h"
#include "social/ReportDialog.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/BackController.h"
#include "app/ColorUtils.h"
#include "app/CoreSettings.h"
#include "app/DeveloperBuild.h"
#include "audio/BackgrdMusicController.h"
#include "audio/MusicButtonController.h"
#include "content/Lesson.h"
#include "devtools/AutoTest.h"
#include "devtools/DevPanel.h"
#include "home/ClearAssetsPanel.h"
#include "home/HomeScene.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CheckBoxWithLabel.h"
#include "ui/text/IPelText.h"
#include "ui/dialogs/InputDialog.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/widgets/ToggleS.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{
namespace
{

constexpr std::string_view teacherRole = "teacher";
constexpr std::string_view childRole = "child";
constexpr float offLabelAlpha = 0.55f;
constexpr float teacherLabelFontSize = 34.0f;

// The alpha of the teacher label while its switch is off: the faintest, from offLabelAlpha up,
// at which the label over the white page still reads 4.5:1 (1 when none does).
float ReadableOffAlpha(const engine::Color& text)
{
    const engine::Color page = ColorUtils::white;
    // Tries 0.55, 0.60, 0.65 and so on, blending the text over the page the way the eye would see
    // it, and returns the first step with enough contrast.
    for (float alpha = offLabelAlpha; alpha < 1.0f; alpha += 0.05f)
    {
        engine::Color seen = engine::Color::Lerp(page, text, alpha);
        // The blend is already the visible colour, so it is made opaque before its contrast is
        // measured.
        seen.a = 1.0f;
        if (ColorUtils::ContrastRatio(seen, page) >= 4.5f) return alpha;
    }
    return 1.0f;
}

engine::Color LabelColor()
{
    return ColorUtils::Theme(PelluviaColors::TextDark);
}

} // namespace

engine::Object* SettingsScene::CreateSceneInstance(std::string_view sTitle)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const engine::Vec2 panelSize{W - 2.0f * p, H - 2.0f * p};
    PelSprite* panel = PelSprite::CreateSpriteFromCollection(
        "SettingsPanel", PelluviaController::oObjects.Get(), panelSize, "ButtonIconCollection",
        PelluviaController::IsNewNavi ? "panelBorder" : "circleR40", true, true, 0.5f, 1.0f);
    if (!panel) return nullptr;
    SettingsScene& scene = panel->GetObject().AddComponent<SettingsScene>();
    // Only the renderer is switched off; the panel object stays active because it carries the
    // page.
    if (!AppConfig::isSettingsSceneBackGrd)
        if (engine::SpriteRenderer* renderer = panel->SprRenderer()) renderer->SetEnabled(false);
    // Puts the bottom row two paddings above the panel's lower edge. With p = 10, a panel height
    // of 620, a button height of 80 and no shift: 20 - 310 + 40 = -250, so the button ends at -290
    // and the panel at -310.
    scene.naviBtnPosY = 2.0f * p - panelSize.y / 2.0f + scene.buttonSize.y / 2.0f - scene.allObjShiftPosY;
    // The page's texts are the dark warm text colour in bold strokes: the lighter colour's thin
    // strokes read pale grey on the white page.
    scene.titleColor = LabelColor();
    scene.CreateBaseObj("SettingsScene", PelluviaController::oObjects.Get(), {0.0f, 0.0f, settingsScenePosZ},
                        panelSize, std::string(sTitle), false, false, true, true, false, {});
    // The title can be styled only now, after CreateBaseObj; its colour, in contrast, is set
    // before that call.
    if (IPelText* title = scene.TitleText()) title->SetFontStyle(engine::FontStyle::Bold);
    scene.InitScene();
    return &scene.GetObject();
}

void SettingsScene::Awake()
{
    // EnableSysSceneButtons passes this colour again when it refreshes the list buttons, so it is
    // kept in a member rather than chosen at each creation.
    btnListColor = AppConfig::flavor == AppFlavor::Tovenka ? ButtonColors::Green : ButtonColors::Blue;
}

IPelText* SettingsScene::MusicLabel() const
{
    return IPelText::Of(musicTextMesh);
}

IPelText* SettingsScene::SoundLabel() const
{
    return IPelText::Of(soundTextMesh);
}

IPelText* SettingsScene::TeacherModeLabel() const
{
    return IPelText::Of(teacherModeLabel);
}

// Gives the page's labels one common look; callers may override it afterwards, as the teacher
// label does with its size. Returns null when no text object could be made, which callers have to
// check.
IPelText* SettingsScene::CreateLabel(engine::Object& parent, std::string name, std::string_view key,
                                     engine::Vec2 box, engine::Vec3 localPosition)
{
    IPelText* label = UTextCreate::CreateUiTextGO(&parent, std::move(name), true);
    if (!label) return nullptr;
    label->SetTextContainerSize(box);
    // 16 pixels on a 360-pixel-high phone.
    label->FontSize(32.0f);
    label->SetColor(LabelColor());
    label->SetFontStyle(engine::FontStyle::Bold);
    label->SetText(Localization::Translate(key));
    label->Object().SetLocalPosition(localPosition);
    return label;
}

// Builds the page once, from top to bottom. Later positions depend on earlier controls, so moving
// a block also moves what follows it.
void SettingsScene::InitScene()
{
    const float W = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    engine::World& world = GetWorld();

    soundOn = Settings::SoundOn();
    // For W = 720 this is 200 - 360 = -160. The music button sits there and the sound button at
    // the mirrored +160.
    buttonXpos = W / 3.6f - W / 2.0f;
    buttonShiftYpos = 4.0f * p + allObjShiftPosY;
    labelXpos = buttonXpos + buttonSize.x / 2.0f + 1.5f * p;
    engine::Object& buttons = world.CreateObject("Buttons", &GetObject());
    buttonsTrf = buttons;
    scrollAreaTrf = buttons;

    const float y0 = titleBottomYPos - buttonSize.y - 2.0f * p - allObjShiftPosY;
    if (MusicButtonController* music =
            MusicButtonController::CreateInstance(&buttons, buttonSize, {buttonXpos, y0, -1.0f}, false))
    {
        musicButtonCtrl = music;
        if (ButtonS_UI* button = music->buttonScpt.Get()) musicButtTrf = button->GetObject();
        music->SubscribeOnSwitchState([this](bool isOn) { OnSwitchMusicButton(isOn); });
    }

    const engine::Vec2 labelBox{W / 2.0f - 2.0f * p, 35.0f};
    // Half a button, half a label box and one padding below the button's centre: with y0 = 200, a
    // button height of 80, the box height of 35 and p = 10, the label is at 132.5.
    const float labelY = y0 - buttonSize.y / 2.0f - labelBox.y / 2.0f - p;
    // The labels need colliders because OnUpdate finds them by ray. Collider sizes are in the
    // label's own scale, so they are divided by it: at scale 0.5, k is 2.2, and a text 100 wide
    // with p = 10 gets 2.2 * 120 = 264, which is 132 after scaling. A scale near zero counts as 1
    // to avoid the division.
    const auto addLabelCollider = [p](IPelText* label)
    {
        if (!label) return;
        const float scaleX = label->Object().LocalScale().x;
        const float k = 1.1f / (std::abs(scaleX) > 1e-6f ? scaleX : 1.0f);
        auto& collider = label->Object().AddComponent<engine::BoxCollider>();
        collider.size = {k * (label->PreferredWidth() + 2.0f * p), k * label->PreferredHeight(), 0.0f};
    };
    // OnUpdate compares hit objects with the names "MusicLabel", "SoundLabel" and
    // "TeacherModeLabel", so a rename here has to be made there too.
    IPelText* musicLabel =
        CreateLabel(buttons, "MusicLabel", "Music", labelBox, {buttonXpos, labelY, -10.0f});
    addLabelCollider(musicLabel);
    if (musicLabel) musicTextMesh = musicLabel->Object();

    if (ButtonS_UI* sound = ButtonS_UI::CreateButtonS(&buttons, {-buttonXpos, y0, -1.0f},
                                                      ButtonTypes::SoundOn, buttonSize, ButtonColors::Red))
    {
        soundBtn = sound;
        sound->SubscribeOnButtonClick(*this, ButtonS::IdHandler(
                                                 [this](int)
                                                 {
                                                     // The member flips first, then the setting is saved
                                                     // and the button redrawn from the member, which
                                                     // keeps all three in step.
                                                     soundOn = !soundOn;
                                                     Settings::SetSoundOn(soundOn);
                                                     UpdateButtons();
                                                 }));
    }
    IPelText* soundLabel =
        CreateLabel(buttons, "SoundLabel", "Sound", labelBox, {-buttonXpos, labelY, -10.0f});
    addLabelCollider(soundLabel);
    if (soundLabel) soundTextMesh = soundLabel->Object();

    buttonShiftYpos = 1.2f * p;
    // The list calls below share this position, and the teacher switch and check box are placed
    // from its final value. Whatever is added to the list belongs before those two.
    engine::Vec3 lpos{0.0f, y0 - 2.0f * p - (0.3f * buttonSize.y + 0.5f * p), -1.0f};
    if (ButtonS_UI* notify = CreateButtonWithLabel(
            ButtonTypes::Notify, "Notify", lpos,
            [this](const std::string&) { LeaveTo(&PelluviaController::LoadNotifyScene); }, btnListColor))
        butNotify = notify;
    if (AppConfig::EnablePaperCourseButton)
        if (ButtonS_UI* paper = CreateButtonWithLabel(
                ButtonTypes::Paper, "Paper", lpos,
                [this](const std::string&)
                {
                    // The mode has to be set before LeaveTo, which loads the scene at once and
                    // then destroys this page.
                    PaperScene::SetByButtonMode(true);
                    LeaveTo(&PelluviaController::LoadPaperScene);
                },
                btnListColor))
            butPaper = paper;
    CreateButtonWithLabel(
        ButtonTypes::Bug, "ReportBug", lpos, [this](const std::string&) { OnClickReportBug(); },
        btnListColor);
    CreateButtonWithLabel(
        ButtonTypes::Clean, "ClearDiskTitle", lpos, [this](const std::string&) { OnClickClean(); },
        btnListColor);
    if (AppConfig::flavor == AppFlavor::Tovenka)
        if (ButtonS_UI* donate = CreateButtonWithLabel(
                ButtonTypes::Donate, "Donate", lpos, [this](const std::string&) { OnClickDonateBtn(); },
                ButtonColors::Yellow))
            supportUsBtn = donate;

    // Runs after the last list button, when every caption it may have to fit exists.
    FitListCaptions();

    const bool isTeacher = Settings::PlayerRole() == teacherRole;
    // The feature flag hides the switch, except from someone who is already a teacher, who would
    // otherwise have no way here to go back. AppConfig can still hide it from everyone.
    if (AppConfig::EnableTeacherMode && (!Features::HasFlag("disableTeacherMode") || isTeacher))
    {
        // 22.5 is half the switch's height of 45, which leaves a gap of three paddings under the
        // last button. With lpos.y = -100, a button height of 80 and p = 10, the centre is -100 -
        // 40 - 22.5 - 30 = -192.5 and the top edge -170, 30 below the button's end at -140.
        const engine::Vec3 togglePos{buttonXpos, lpos.y - btnWithLabelSize.y / 2.0f - 22.5f - 3.0f * p,
                                     -1.0f};
        if (ToggleS* toggle = ToggleS::Create(&buttons, togglePos, {80.0f, 45.0f},
                                              isTeacher ? ToggleS::States::On : ToggleS::States::Off))
        {
            teacherModeTg = toggle;
            toggle->OnToggling = [this](ToggleS::States toggled)
            { OnTeacherToggle(toggled == ToggleS::States::On); };
        }
        const engine::Vec2 box{W / 2.0f - 2.0f * p, 70.0f};
        // The 40 is half the switch's width of 80. With the switch at -160, a box width of 340 and
        // p = 10, the box centre is 60 and its left edge -110, one padding from the switch's right
        // edge at -120.
        if (IPelText* label = CreateLabel(buttons, "TeacherModeLabel", "TeacherMode", box,
                                          {togglePos.x + 40.0f + box.x / 2.0f + p, togglePos.y, -1.0f}))
        {
            teacherModeLabel = label->Object();
            // A size up from the page's other labels: it is a line of its own, not a caption
            // under a large button, and read small on a phone.
            label->FontSize(teacherLabelFontSize);
            // The name starts beside its switch in either script: a right-to-left one would
            // start at the far end of its box, half a page from the switch it names.
            label->SetSideAlignment(3);
            SetTeacherLabelAlpha(isTeacher);
            const float scaleX = label->Object().LocalScale().x;
            const float scaleY = label->Object().LocalScale().y;
            // This collider covers the whole box, not just the text as on the other labels, so a
            // tap beside a short name still toggles. The division turns page units into the
            // label's local ones, with a guard against a zero scale.
            auto& collider = label->Object().AddComponent<engine::BoxCollider>();
            collider.size = {box.x / (scaleX != 0.0f ? scaleX : 1.0f),
                             box.y / (scaleY != 0.0f ? scaleY : 1.0f), 0.0f};
        }
    }

    // The check box appears only when the stored HaveMRLesson value is above 0 and the feature
    // flag does not hide it.
    if (!Features::HasFlag("hideMRCheckboxInSettings") && Settings::GetInt("HaveMRLesson", 0) > 0)
    {
        const float width = butNotify ? butNotify->ButtonWidth() : btnWithLabelSize.x;
        // Half-way between the lowest control above (the last button, or the teacher switch under
        // it) and the bottom button row, so the box never covers the switch.
        float above = lpos.y - btnWithLabelSize.y / 2.0f;
        if (const ToggleS* toggle = teacherModeTg.Get())
            above = toggle->GetObject().LocalPosition().y - toggle->Size().y / 2.0f;
        // The second term is the top edge of the bottom row. With above = -200, the row centred on
        // -300 and a button height of 80, that edge is -260 and the box lands at -230.
        const float y = (above + naviBtnPosY + buttonSize.y / 2.0f) / 2.0f;
        if (CheckBoxWithLabel* box = CheckBoxWithLabel::CreateObj("mrLabelCheckBox", &buttons, {width, 45.0f},
                                                                  Localization::Translate("MRLabels")))
        {
            mrCheckBox = box;
            box->GetObject().SetLocalPosition({0.0f, y, -1.0f});
            // The "TeacherMode" flag belongs to this check box; the teacher switch above stores
            // the player role instead. The two are independent despite the name.
            mrCheckBoxState = Settings::HasFlag("TeacherMode");
            // Ticked before the handler is subscribed, so showing the stored state does not run
            // OnToggleSomeCheckBox.
            if (mrCheckBoxState) box->Check();
            box->SubscribeToToggleCheck([this](bool isCheck, const std::string& flag)
                                        { OnToggleSomeCheckBox(isCheck, flag); },
                                        "mrLabel");
        }
    }

    const float devX = PelluviaController::IsNewNavi ? naviBtnPosX - 2.0f * p : naviBtnPosX;
    // Created in either mode and merely hidden outside developer mode, so LongClickOnMusic can
    // show or hide it without rebuilding the page. Its parent is the page itself, not the Buttons
    // object.
    if (ButtonS_UI* dev = ButtonS_UI::CreateButtonS(&GetObject(), {devX, naviBtnPosY, -p},
                                                    ButtonTypes::Settings, ButtonColors::Yellow))
    {
        buttonExSettings = dev->GetObject();
        dev->SubscribeOnButtonClick(*this,
                                    ButtonS::IdHandler([](int) { PelluviaController::LoadSettings(true); }));
        dev->GetObject().SetActive(Settings::DeveloperMode());
    }

    EnableSysSceneButtons();
    UpdateButtons();
    if (auto* resources = world.GetSystem<engine::Resources>()) resources->UnloadUnusedAssets();
    // Done last, so going back is allowed again only once the page is complete.
    BackController::isBackPrevent = false;
}

// Starts from the full label colour each time, not from the label's current one, so repeated
// switching does not fade the text further. Does nothing while there is no label.
void SettingsScene::SetTeacherLabelAlpha(bool on)
{
    if (IPelText* label = TeacherModeLabel())
    {
        engine::Color color = LabelColor();
        // Off is a lighter shade that still reads on the white page; the switch shows the state.
        color.a = on ? 1.0f : ReadableOffAlpha(color);
        label->SetColor(color);
    }
}

void SettingsScene::OnTeacherToggle(bool on)
{
    // The back-end account's role follows the stored role (the account reads it from there).
    SetTeacherLabelAlpha(on);
    // InitScene reads this role when the page is next opened, to set the switch and to decide
    // whether to show it.
    Settings::SetPlayerRole(on ? teacherRole : childRole);
}

// Notify and Paper open scenes that are downloaded separately, so each button is enabled only when
// its own scene is present. The state is taken at the moment of the call; a download that ends
// later needs another call to show.
void SettingsScene::EnableSysSceneButtons()
{
    const auto enable = [this](ButtonS_UI* button, bool on)
    { ShowListButtonEnabled(button, on, btnListColor); };
    enable(butNotify.Get(), Lesson::IsSystemSceneDownloaded(SystemLesson::NotifyScene));
    enable(butPaper.Get(), Lesson::IsSystemSceneDownloaded(SystemLesson::PaperScene));
}

// Makes the sound button match soundOn. It changes the look only; saving the setting is left to
// the click handler.
void SettingsScene::UpdateButtons()
{
    ButtonS_UI* sound = soundBtn.Get();
    if (!sound) return;
    if (soundOn)
        sound->SetButtonOn(true);
    else
        sound->SetButtonOff(false);
}

void SettingsScene::OnSwitchMusicButton(bool isSWOn)
{
    // The false tells the controller that the switch does not come from a lesson.
    if (BackgrdMusicController* music = PelluviaController::backgrdMusicController.Get())
        music->SwitchPlayback(isSWOn, false);
}

void SettingsScene::OnToggleSomeCheckBox(bool isCheck, const std::string& flag)
{
    // Compared with the state the page opened with, not with the previous click: opened unticked,
    // a tick gives true and unticking it again gives false, so a change that was undone asks for
    // no update.
    PelluviaController::NeedIconsLabelUpdate = isCheck != mrCheckBoxState;
    Settings::SetFlag("TeacherMode", isCheck);
    PelluviaController::IsTeacherMode = isCheck;
}

void SettingsScene::OnClickHomeBtn(int id)
{
    // Letting go of Home after the hidden long press can also arrive as a click. The flag set in
    // OnUpdate swallows that one click, so the gesture does not close the page.
    if (bLongClick)
    {
        bLongClick = false;
        return;
    }
    // When the language had to be replaced, an existing home scene is refreshed before it is
    // shown, keeping its hidden state.
    if (Settings::IfLangNotAcceptableSwitchToDefault())
        if (HomeScene* home = HomeScene::InstanceOrNull()) home->RefreshScene(HomeScene::IsHidden(), false);
    PelluviaController::LoadHome(true);
    GetWorld().Destroy(GetObject());
}

// Takes a plain function pointer, so a loader cannot capture this page. It runs first, and the
// page is destroyed after it.
void SettingsScene::LeaveTo(void (*loader)())
{
    loader();
    GetWorld().Destroy(GetObject());
}

void SettingsScene::OnClickDonateBtn()
{
    TvkDonateOrGift::ShowDonateOrGiftScreen(true);
    GetWorld().Destroy(GetObject());
}

void SettingsScene::OnClickReportBug()
{
    // No second dialog is opened while an input dialog exists.
    if (InputDialog::isInstance()) return;
    ReportDialog* dialog = ReportDialog::Instance();
    if (!dialog) return;
    dialog->CreateObj(nullptr, 0.9f * PelluviaController::ScreenWidth,
                      0.7f * PelluviaController::ScreenHeight, 0.0f, 0.0f, inputDialogPosZ,
                      Localization::Translate("DescribeBug"), Localization::Translate("Send"), "",
                      "BugReport");
}

void SettingsScene::OnClickClean()
{
    // Attached to the page's parent rather than to the page, so the panel is not one of its
    // children.
    if (ClearAssetsPanel* panel = ClearAssetsPanel::CreateInstance(GetObject().Parent()))
        panel->ShowClearCacheDialog();
}

bool SettingsScene::DevGesturesAllowed() const
{
    // Both the build constant and the app setting have to allow the gestures.
    return kDeveloperBuild && CoreSettings::devApp;
}

// Enlarges a label by a tenth as a sign that the gesture is armed, or puts the old scale back. For
// example, 0.5 is remembered and becomes 0.55, and the restore sets 0.5 again. A remembered x of
// 0.01 or less is ignored, so a restore cannot shrink the label to nothing. The remembered value
// is kept, so restoring twice does no harm.
void SettingsScene::ScaleLabel(engine::Object* label, engine::Vec3& remembered, bool doScale)
{
    if (!label) return;
    if (doScale)
    {
        remembered = label->LocalScale();
        label->SetLocalScale({remembered.x * 1.1f, remembered.y * 1.1f, remembered.z});
    }
    else if (remembered.x > 0.01f)
    {
        label->SetLocalScale(remembered);
    }
}

void SettingsScene::scaleMusicLabel(bool doScale)
{
    ScaleLabel(musicTextMesh.Get(), musicLabelScale, doScale);
}

void SettingsScene::scaleSoundLabel(bool doScale)
{
    ScaleLabel(soundTextMesh.Get(), soundLabelScale, doScale);
}

// Flips developer mode. The mode is saved first because the texts and the home scene are refreshed
// after it and may depend on it.
void SettingsScene::LongClickOnMusic()
{
    if (!DevGesturesAllowed()) return;
    const bool developer = !Settings::DeveloperMode();
    Settings::SetDeveloperMode(developer);
    if (engine::Object* dev = buttonExSettings.Get()) dev->SetActive(developer);
    AppRoot::UpdateLocalizableTexts();
    // A full refresh, the screen staying hidden or shown as it is.
    if (HomeScene* home = HomeScene::InstanceOrNull()) home->RefreshScene(HomeScene::IsHidden(), true);
    if (developer)
    {
        if (DevPanel* panel = DevPanel::Instance()) panel->CreatePanel();
        Settings::SetFlag("Navi_newMode", true);
    }
    else if (!Settings::AutoTest())
    {
        DevPanel::DestroyInstance();
    }
}

void SettingsScene::LongClickOnSound()
{
    if (!DevGesturesAllowed()) return;
    const bool autoTest = !Settings::AutoTest();
    Settings::SetFlag("AT_Accelerate option", autoTest);
    AutoTest::SwitchAutoTest(autoTest);
    // Switching auto test off leaves an open developer panel alone; only switching it on creates
    // one.
    if (!autoTest) return;
    if (DevPanel* panel = DevPanel::Instance()) panel->CreatePanel();
}

void SettingsScene::OnUpdate()
{
    const float now = static_cast<float>(GetWorld().GetTime().time);
    const bool gestures = DevGesturesAllowed();
    if (InputS::GetMouseButtonDown(0))
        if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        {
            const engine::Vec3 pointer = InputS::mousePosition();
            const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
                camera->ScreenPointToRay({pointer.x, pointer.y}), RayDistance);
            if (hit && hit->object)
            {
                const std::string& name = hit->object->Name();
                if (name == "Home")
                {
                    if (gestures)
                    {
                        engine::Log::Info("numberMusicClick = " + std::to_string(numberMusicClick));
                        // Music is tested first, so it wins if both counters stand at three.
                        if (numberMusicClick == 3)
                        {
                            timestamp = now;
                            clickedHome = true;
                            // Ends the tap window, which would otherwise run out during the hold
                            // and reset the counter it depends on.
                            clickedMusic = false;
                            clickTimeout = 1.0f;
                        }
                        else if (numberSoundClick == 3)
                        {
                            timestamp = now;
                            clickedHome = true;
                            clickedSound = false;
                            clickTimeout = 1.0f;
                        }
                    }
                }
                else if (name == "MusicLabel")
                {
                    if (gestures)
                    {
                        timestamp1 = now;
                        clickedMusic = true;
                        clickedSound = false;
                        // Testing for exactly three enlarges the label once; a fourth tap moves
                        // the counter past three, and Home no longer starts the hold.
                        if (++numberMusicClick == 3)
                        {
                            clickTimeout = 2.0f;
                            scaleMusicLabel(true);
                        }
                    }
                }
                else if (name == "SoundLabel")
                {
                    if (gestures)
                    {
                        timestamp2 = now;
                        clickedSound = true;
                        clickedMusic = false;
                        if (++numberSoundClick == 3)
                        {
                            clickTimeout = 2.0f;
                            scaleSoundLabel(true);
                        }
                    }
                }
                else if (name == "TeacherModeLabel")
                {
                    // Works for every user, since this branch does not look at gestures.
                    if (ToggleS* toggle = teacherModeTg.Get()) toggle->Toggle();
                }
                else
                {
                    // A press on another object with a collider breaks the tap sequence. A press
                    // that hits nothing does not come here and leaves the counters alone.
                    numberMusicClick = 0;
                    numberSoundClick = 0;
                    clickTimeout = 1.0f;
                    if (!clickedHome)
                    {
                        scaleMusicLabel(false);
                        scaleSoundLabel(false);
                    }
                }
            }
        }

    // The release branch below clears clickedHome, so getting here means that the press has lasted
    // the full time. The counters then tell which label armed it.
    if (clickedHome && now - timestamp > pressTimeout)
    {
        if (numberMusicClick > 0)
        {
            clickedHome = false;
            LongClickOnMusic();
            // Tells OnClickHomeBtn to ignore the click that may follow when Home is released.
            bLongClick = true;
            scaleMusicLabel(false);
            numberMusicClick = 0;
            return;
        }
        if (numberSoundClick > 0)
        {
            clickedHome = false;
            LongClickOnSound();
            bLongClick = true;
            scaleSoundLabel(false);
            return;
        }
    }
    // Each tap restarts this window, so the limit applies to the pause since the last tap and not
    // to the whole sequence. When it runs out, the count starts again from zero.
    if (clickedMusic && now - timestamp1 > clickTimeout)
    {
        clickedMusic = false;
        numberMusicClick = 0;
        scaleMusicLabel(false);
        return;
    }
    if (clickedSound && now - timestamp2 > clickTimeout)
    {
        clickedSound = false;
        numberSoundClick = 0;
        scaleSoundLabel(false);
    }
    else if (InputS::GetMouseButtonUp(0))
    {
        // Home was released too early: the hold is cancelled and the labels return to their normal
        // size.
        if (clickedHome)
        {
            scaleMusicLabel(false);
            scaleSoundLabel(false);
            numberMusicClick = 0;
        }
        clickedHome = false;
    }
}

} // namespace pelluvia
