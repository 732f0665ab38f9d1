#pragma once

#include "ui/scrolling/ScrollArea.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ButtonS_UI;
class CheckBoxWithLabel;
class IPelText;
class MusicButtonController;
class ToggleS;

// The settings page opened from the home screen: the music and sound switches with their
// labels, the reminder, paper-course, bug-report, clearing and (first partner edition) donate
// buttons, the teacher-mode switch, the series-label check box and the developer-settings
// button. It also carries the hidden gestures that flip developer mode (three taps on the music
// label, then Home held over 2 s) and the automatic test (the same on the sound label); those
// work in developer builds only (kDeveloperBuild and CoreSettings::devApp) and do nothing in a
// release build; turning either mode on builds the developer panel.
//
// Layout in scene units: W, H the screen size, p the padding unit (PelluviaController); the
// page's origin is its centre. Times are engine seconds (scaled time). The page belongs to the
// Objects root and is destroyed by the buttons that leave it or by the screen system.
class SettingsScene final : public ScrollArea
{
public:
    // The page "SettingsScene" under the Objects root (at the settings depth) with sTitle;
    // nullptr without a world or Objects root.
    static engine::Object* CreateSceneInstance(std::string_view sTitle);

    void InitScene();
    // The reminder button needs the reminder scene's lesson, the paper button the paper scene's.
    void EnableSysSceneButtons();
    void UpdateButtons();
    void OnSwitchMusicButton(bool isSWOn);
    void OnToggleSomeCheckBox(bool isCheck, const std::string& flag);
    void OnClickDonateBtn();
    void LongClickOnMusic();
    void LongClickOnSound();
    void scaleMusicLabel(bool doScale);
    void scaleSoundLabel(bool doScale);

    // ---- state read by tests and the gesture detector ----
    bool soundOn = false;
    engine::Handle<engine::Object> buttonExSettings;
    int numberMusicClick = 0;
    int numberSoundClick = 0;
    engine::Handle<ButtonS_UI> butNotify;
    engine::Handle<ButtonS_UI> butPaper;
    engine::Handle<ToggleS> teacherModeTg;
    engine::Handle<engine::Object> musicButtTrf;
    float labelXpos = 0.0f;
    float allObjShiftPosY = 0.0f;
    ButtonColors btnListColor = ButtonColors::Blue;
    engine::Handle<ButtonS_UI> supportUsBtn;
    bool mrCheckBoxState = false;
    float pressTimeout = 2.0f;
    float clickTimeout = 0.5f;
    float timestamp = 0.0f;
    float timestampS = 0.0f;
    float timestamp1 = 0.0f;
    float timestamp2 = 0.0f;
    bool clickedHome = false;
    bool clickedMusic = false;
    bool clickedSound = false;
    bool bLongClick = false;
    engine::Vec3 musicLabelScale{0.0f};
    engine::Vec3 soundLabelScale{0.0f};
    // The label objects (their IPelText through MusicLabel() and SoundLabel()).
    engine::Handle<engine::Object> musicTextMesh;
    engine::Handle<engine::Object> soundTextMesh;
    engine::Handle<ButtonS_UI> soundBtn;
    float buttonXpos = 0.0f;
    engine::Handle<MusicButtonController> musicButtonCtrl;
    engine::Handle<CheckBoxWithLabel> mrCheckBox;
    engine::Handle<engine::Object> teacherModeLabel;

    IPelText* MusicLabel() const;
    IPelText* SoundLabel() const;
    IPelText* TeacherModeLabel() const;

    void Awake() override;

protected:
    void OnUpdate() override;
    void OnClickHomeBtn(int id) override;

private:
    IPelText* CreateLabel(engine::Object& parent, std::string name, std::string_view key, engine::Vec2 box,
                          engine::Vec3 localPosition);
    void SetTeacherLabelAlpha(bool on);
    void OnTeacherToggle(bool on);
    void OnClickReportBug();
    void OnClickClean();
    void LeaveTo(void (*loader)());
    bool DevGesturesAllowed() const;
    static void ScaleLabel(engine::Object* label, engine::Vec3& remembered, bool doScale);

    engine::Handle<engine::Object> buttonsTrf;
};

} // namespace pelluvia
