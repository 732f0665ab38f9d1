#pragma once

#include "content/tasks/Answer.h"
#include "content/tasks/Task.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class BoxCollider;
class Object;
} // namespace engine

namespace pelluvia
{

class AvatarsScene;
class BubbleUI_Script;
class ButtonS_UI;
class IPelText;
class PelInputText;
class PelSprite;
class WheelAiming;

// The state of AvatarsScene that outlives a screen.
struct AvatarsSceneState
{
    engine::Handle<AvatarsScene> instance;
    // The avatar names in wheel order, read once per run by InitAvartarsList.
    std::vector<std::string> avatarList;
    // Nicknames by avatar index (only the non-empty ones).
    std::map<int, std::string> avatarNicksList;
};

// The avatar step of the first-run wizard (editions with the avatar step): a wheel of avatar
// pictures, the avatar's name or the nickname given to it in a speech bubble above the wheel,
// and the forward button. A tap on the bubble opens the nickname field (at most 12 characters);
// a tap elsewhere keeps a typed nickname for the avatar shown. Confirming stores the avatar,
// sends "WizardAvatar" and opens home; the screen then destroys itself.
//
// Nicknames are kept in the preference "AvatarNicks": one entry per avatar index, each the
// nickname followed by ";", with "%" and ";" inside a nickname written as "%25" and "%3B" so
// that a typed ";" cannot shift the entries. A stored avatar not in the list selects the first.
//
// Scene units (PelluviaController: W, H, padding P); times in seconds. One screen at a time
// (Instance), under the Objects root. Main thread only.
class AvatarsScene final : public TaskScript
{
public:
    static constexpr std::string_view nicksKey = "AvatarNicks";
    static constexpr int nickMaxLength = 12;

    // ---- what the shell answers ----
    // The avatar was confirmed: the analytics user properties are refreshed before
    // "WizardAvatar" leaves.
    static inline engine::Signal<> userPropsRefreshRequested;
    // The wizard closed (Main::OnAccountSceneDone).
    static inline engine::Signal<> wizardClosed;

    // The screen, created on first use ("UserCharacterSelection" under the Objects root at
    // (0, 0, -1), the picture "Textures/fon" behind it); null without an Objects root.
    static AvatarsScene* Instance();
    static AvatarsScene* InstanceOrNull() { return classState.instance.Get(); }
    static void ResetForTests() { classState = AvatarsSceneState(); }

    // Appends every line of the text resource "Avatars/avatars" ("\r" removed, empty lines
    // kept) to the avatar list; nothing when the resource is missing or empty.
    static void InitAvartarsList();
    static std::vector<std::string>& avatarList() { return classState.avatarList; }
    static const std::map<int, std::string>& avatarNicksList() { return classState.avatarNicksList; }

    // The nickname record of `count` avatars, and its reading (entries beyond the record are
    // empty, empty entries are left out).
    static std::string EncodeNicks(const std::map<int, std::string>& nicks, int count);
    static std::map<int, std::string> DecodeNicks(std::string_view record);

    // Builds the screen.
    void InitScene();
    void SetAvatarWheelCtrl();
    // The avatar of this index is shown: its nickname or translated name in the bubble, a
    // swipe sound when it changed, and it becomes PelluviaController::avatarStr.
    void SetSelectionEffect(int itemInx);
    void OnClickOkBtn(int id);
    // Opens the nickname field in the bubble.
    void ShowPelInputText();
    // Keeps a typed nickname for the avatar shown and closes the field.
    void CloseNickField();
    void SetAreas(std::vector<Task::Area>& areasData, engine::BoxCollider* bkgCollider);

    void RunTask(bool isRunPlayVoiceover = true) override;
    bool AnimHelper() override;
    void SetPause(bool value) override;
    virtual bool CheckAllCorrect(bool isLoad);
    void Update() override;
    void OnDestroy() override;

    // ---- state (tests) ----
    WheelAiming* Wheel() const;
    BubbleUI_Script* Bubble() const;
    ButtonS_UI* OkButton() const;
    PelInputText* NickField() const;
    int itemInxLast = -1;
    bool choiceSingle = false;
    std::vector<Answer> answers;

private:
    static inline AvatarsSceneState classState;

    void StoreNicks() const;

    engine::Handle<engine::Object> oWorkArea;
    engine::Vec2 workAreaSize{0.0f};
    engine::Handle<engine::Object> answerBubble;
    engine::Vec2 answerBubbleAreaSize{0.0f};
    engine::Handle<engine::Object> TitleObj;
    engine::Vec2 bubbleAreaSize{0.0f};
    engine::Handle<engine::Object> titleTextObj;
    engine::Handle<engine::Object> sceneBackgroundTrfm;
    engine::Handle<ButtonS_UI> buttonOk;
    engine::Handle<WheelAiming> avatarsWheel;
    std::vector<engine::Handle<PelSprite>> pelItems;
    // The avatar index of each wheel item (avatars without a picture have no item).
    std::vector<int> wheelAvatars;
    engine::Handle<PelInputText> pelInputText;
    bool _loaded = false;
    bool isCanInitHelper = true;
    bool done = false;
};

} // namespace pelluvia
