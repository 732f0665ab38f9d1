/*
 * Lets the player pick an avatar on a wheel and give it a nickname. InitAvartarsList has to fill
 * the name list before InitScene runs, because InitScene ends by building the wheel and an empty
 * list makes the screen quit. Each selection goes through SetSelectionEffect, which updates the
 * bubble and PelluviaController::avatarStr, while Update polls taps and the forward button.
 * OnClickOkBtn then stores the result and ends the screen. Two numberings are in use: the avatar
 * index into the name list, and the wheel item, which wheelAvatars turns into an avatar index.
 */
#include "engagement/AvatarsScene.h"

#include "app/AppRoot.h"
#include "app/BackController.h"
#include "app/ColorUtils.h"
#include "app/Depths.h"
#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "home/HomeScene.h"
#include "scores/PlayGamesScript.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/SpriteWithMask.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelItemBase.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/core/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{
namespace
{

// "%" and ";" of a nickname as "%25" and "%3B"; the rest as typed.
std::string EscapeNick(std::string_view nick)
{
    std::string escaped;
    for (char c : nick)
    {
        // "%" has to be escaped as well as ";": a nickname typed as "%3B" is written as "%253B"
        // and reads back as "%3B", not as ";".
        if (c == '%')
            escaped += "%25";
        else if (c == ';')
            escaped += "%3B";
        else
            escaped += c;
    }
    return escaped;
}

// Reverses EscapeNick in one pass from left to right, so a decoded "%" is not read again as the
// start of another sequence: "%253B" gives "%3B". A "%" that starts neither known sequence is kept
// as it is.
std::string UnescapeNick(std::string_view entry)
{
    std::string nick;
    for (std::size_t i = 0; i < entry.size(); ++i)
    {
        const std::string_view rest = entry.substr(i);
        if (rest.starts_with("%25"))
        {
            nick += '%';
            // Two characters are skipped here and the third by the loop's own ++i.
            i += 2;
        }
        else if (rest.starts_with("%3B") || rest.starts_with("%3b"))
        {
            nick += ';';
            i += 2;
        }
        else
        {
            nick += entry[i];
        }
    }
    return nick;
}

} // namespace

// Makes only the object, its component and the background picture; the bubble, wheel and button
// come from InitScene. The handle is stored in classState, so later calls return the same screen
// until OnDestroy clears it.
AvatarsScene* AvatarsScene::Instance()
{
    if (AvatarsScene* shown = classState.instance.Get()) return shown;
    engine::Object* objects = PelluviaController::objectsTrf.Get();
    if (!objects) return nullptr;
    engine::Object& screen = objects->GetWorld().CreateObject("UserCharacterSelection", objects);
    screen.SetLocalPosition({0.0f, 0.0f, -1.0f});
    AvatarsScene& scene = screen.AddComponent<AvatarsScene>();
    classState.instance = scene;
    PelluviaController::UnloadHomeBackground();
    TaskUtils::CreateSpriteInScreen(&screen, SpriteWithMask::LoadTexture("Textures/fon"), 4);
    return &scene;
}

// Position in the list is the avatar index that nicknames are stored under, so reordering the
// resource moves stored nicknames to other avatars. The call appends without clearing, so a second
// call would list every name twice.
void AvatarsScene::InitAvartarsList()
{
    engine::World* world = engine::World::Current();
    if (!world) return;
    auto text = world->GetOrAddSystem<engine::Resources>().LoadText("Avatars/avatars");
    if (!text || text->empty()) return;
    // With "\r" gone, files with Windows and Unix line ends give the same names; a leftover "\r"
    // would become part of the picture path and the translation key.
    std::erase(*text, '\r');
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = text->find('\n', start);
        // The last line has no "\n" after it, so npos is passed on as the length and substr takes
        // the rest. "a\nb" gives "a" and "b"; "a\nb\n" adds a third, empty name.
        classState.avatarList.push_back(text->substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// Writes one ";" for each index below count, with or without a nickname, so that an entry's
// position gives its avatar. With count 3 and only index 1 set to "Al" the record is ";Al;;".
// Nicknames at an index of count or above are dropped.
std::string AvatarsScene::EncodeNicks(const std::map<int, std::string>& nicks, int count)
{
    std::string record;
    for (int i = 0; i < count; ++i)
    {
        const auto found = nicks.find(i);
        if (found != nicks.end()) record += EscapeNick(found->second);
        record += ';';
    }
    return record;
}

// Counts separators to recover the index: "Bob;;A%3B;" gives 0 = "Bob" and 2 = "A;", with no entry
// for 1.
std::map<int, std::string> AvatarsScene::DecodeNicks(std::string_view record)
{
    std::map<int, std::string> nicks;
    int index = 0;
    std::size_t start = 0;
    while (start < record.size())
    {
        // A last entry without its ";" is still read: find then returns npos, which min cuts down
        // to the record's end.
        const std::size_t end = std::min(record.find(';', start), record.size());
        if (end > start) nicks[index] = UnescapeNick(record.substr(start, end - start));
        // Empty entries advance the index too; otherwise every later nickname would slide to an
        // earlier avatar.
        ++index;
        start = end + 1;
    }
    return nicks;
}

WheelAiming* AvatarsScene::Wheel() const
{
    return avatarsWheel.Get();
}

// The handle holds the bubble's object, not its script, so the component is looked up on each
// call. Null before a bubble is made or once it is gone, and the callers check for that.
BubbleUI_Script* AvatarsScene::Bubble() const
{
    engine::Object* bubble = answerBubble.Get();
    return bubble ? bubble->GetComponent<BubbleUI_Script>() : nullptr;
}

ButtonS_UI* AvatarsScene::OkButton() const
{
    return buttonOk.Get();
}

PelInputText* AvatarsScene::NickField() const
{
    return pelInputText.Get();
}

// Call once on a new screen, after the name list is loaded. The sizes and the bubble come first
// because SetAvatarWheelCtrl, near the end, reads workAreaSize and writes the first name into the
// bubble.
void AvatarsScene::InitScene()
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float P = PelluviaController::padding;
    HideLoadingIndicator(false);

    engine::Object& work = GetWorld().CreateObject("Work", &GetObject());
    work.AddComponent<engine::BoxCollider>().size = {W, 0.8f * H, 1.0f};
    oWorkArea = work;
    // Kept apart from the collider because the wheel takes its picture height from this value, and
    // SetAreas may replace it later.
    workAreaSize = {W, 0.8f * H};
    answerBubbleAreaSize = {0.85f * W, 0.1f * H};

    if (engine::Object* bubble = TaskUtils::CreateBubble(
            "", answerBubbleAreaSize, "AnswerBubble", &work, 0.0f, false, 0.0f, 0.0f, {P, P, P, P / 3.0f},
            BubbleUI_Script::bubbleTexture, ColorUtils::Theme(PelluviaColors::White),
            ColorUtils::Theme(PelluviaColors::TextDefault), {0.5f, 0.5f, 0.5f, 1.0f}, true,
            BubbleUI_Script::upperCenterAnchor))
    {
        bubble->SetLocalPosition({0.0f, 0.2f * H, -250.0f});
        answerBubble = *bubble;
    }

    if (!HandHelper::IsInAutoTest())
        if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
    engine::Object& background = GetWorld().CreateObject("BackGrdObj", &GetObject());
    background.SetLocalPosition({0.0f, 0.0f, -10.0f});
    sceneBackgroundTrfm = background;
    if (IPelText* title = UTextCreate::CreateUiTextGO(&background, "Title", true))
    {
        // Dark on the light background picture.
        title->Init({std::floor(W - 4.0f * P), 100.0f}, 15.0f, 45.0f,
                    ColorUtils::Theme(PelluviaColors::TextDefault),
                    engine::Utf::ToUtf16(Localization::Translate("AvatarQuestionText")), 4, {0.5f, 0.5f});
        title->Object().SetLocalPosition({0.0f, H / 2.0f - 50.0f - 3.0f * P, -10.0f});
        titleTextObj = title->Object();
    }

    // Earlier back entries are dropped first, so this screen is the only one on the stack when it
    // is pushed.
    BackController::Clear();
    BackController::Push(BackController::SceneType::UserInfo);
    Settings::SetUserAgeString("3");

    // Centred on the navigation bar at the bottom of the screen: half the bar's height above the
    // lower edge at -H/2. No click handler is subscribed; Update polls the button through the
    // buttonOk handle.
    if (ButtonS_UI* ok = ButtonS_UI::CreateButtonS(
            &GetObject(), {0.0f, PelluviaController::NaviBarHeight() / 2.0f - H / 2.0f, Depths::naviBarPosZ},
            ButtonTypes::CheckMark, ButtonColors::Red, "", 0.0f))
    {
        ok->GetObject().SetName("ButtonOk");
        ok->ButtonType(ButtonTypes::Forward);
        ok->SetEnabled(true);
        buttonOk = *ok;
    }

    // Full-screen colliders, one for each physics kind. A tap ray that ends on the 3D one reports
    // a name that is not the bubble's, which Update treats as a tap elsewhere.
    engine::Object& protect3d = GetWorld().CreateObject("ClickProtection3d", &GetObject());
    protect3d.AddComponent<engine::BoxCollider>().size = {W, H, 0.0f};
    engine::Object& protect2d = GetWorld().CreateObject("ClickProtection2d", &GetObject());
    protect2d.AddComponent<engine::BoxCollider2D>().size = {W, H};

    SetAvatarWheelCtrl();
    // Back is allowed again only after the whole screen has been built.
    BackController::isBackPrevent = false;
}

// Fills three lists side by side: answers gets one entry per name, pelItems and wheelAvatars one
// per picture that could be shown. For the names "a", "" and "c" with pictures for "a" and "c",
// answers has three entries and wheelAvatars is {0, 2}, so wheel item 1 stands for avatar 2.
void AvatarsScene::SetAvatarWheelCtrl()
{
    const std::vector<std::string>& names = classState.avatarList;
    if (names.empty())
    {
        Quit();
        return;
    }
    const float W = PelluviaController::ScreenWidth;
    const float P = PelluviaController::padding;
    const float height = 0.3f * workAreaSize.y;
    // Cleared before refilling, so that a repeated call does not leave old entries that shift the
    // index mapping.
    answers.clear();
    pelItems.clear();
    wheelAvatars.clear();
    std::vector<engine::Object*> items;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const int index = static_cast<int>(i);
        auto picture = names[i].empty() ? nullptr : SpriteWithMask::LoadTexture("Avatars/" + names[i]);
        Answer answer;
        answer.text = engine::Utf::ToUtf16(names[i]);
        answer.imageTexts.push_back(engine::Utf::ToUtf16(Localization::Translate(names[i])));
        // Added before the picture is checked: SetSelectionEffect indexes answers by avatar index,
        // so an avatar without a picture must still take its place here.
        answers.push_back(std::move(answer));
        // Besides a missing picture this catches a zero height, which the width below divides by.
        if (!picture || picture->Height() <= 0) continue;
        // Keeps the picture's proportions at the common height: a 200 by 100 picture becomes twice
        // as wide as it is high. It has to be worked out before picture is moved into the sprite.
        const float width =
            height * static_cast<float>(picture->Width()) / static_cast<float>(picture->Height());
        PelSprite* sprite = PelSprite::CreateSpriteFromTexture("Item_" + std::to_string(index), &GetObject(),
                                                               {width, height}, std::move(picture));
        if (!sprite) continue;
        sprite->GetObject().AddComponent<PelItemBase>().ItemId(index);
        pelItems.emplace_back(*sprite);
        wheelAvatars.push_back(index);
        items.push_back(&sprite->GetObject());
    }

    // Set before the wheel is made, so Update runs and the forward button answers even when no
    // wheel comes back.
    _loaded = true;
    loaded = true;
    // A shallow drum (0.3 W deep) keeps its front well before the camera; one point per avatar
    // spreads them evenly round it.
    WheelAiming* wheel =
        WheelAiming::CreateNewInstance("AvatarsWheel", &GetObject(), {0.8f * W, height / 2.0f, 0.3f * W},
                                       {0.0f, 0.0f, 0.0f}, false, false, nullptr, false);
    if (!wheel) return;
    avatarsWheel = *wheel;
    // At least four points, so with fewer than four avatars the wheel has more points than items.
    wheel->CreatePointsObjW(std::max(4, static_cast<int>(items.size())), items, 1.0f, true, "Avatar", true,
                            true);
    wheel->GetObject().SetLocalEulerAngles({-14.0f, 0.0f, 0.0f});
    // Above the forward button of the navigation bar.
    wheel->GetObject().SetLocalPosition({0.0f, -12.0f * P, 0.0f});
    // The wheel reports its own item number, which is translated to an avatar index here. A number
    // without an avatar is ignored.
    wheel->SubscribeOnSelectItem(*this,
                                 [this](int item)
                                 {
                                     if (item >= 0 && item < static_cast<int>(wheelAvatars.size()))
                                         SetSelectionEffect(wheelAvatars[static_cast<std::size_t>(item)]);
                                 });

    // Replaces the nicknames in memory with the stored ones, and has to come before the first
    // SetSelectionEffect, which would otherwise show the translated name instead of the nickname.
    classState.avatarNicksList = DecodeNicks(Settings::GetString(nicksKey, ""));
    // The inner search turns the stored name into an avatar index, the outer one turns that into a
    // wheel item. An unknown name gives names.size(), an index that wheelAvatars does not hold, so
    // it ends as "not found" just like an avatar without a picture.
    const auto stored =
        std::find(wheelAvatars.begin(), wheelAvatars.end(),
                  static_cast<int>(std::find(names.begin(), names.end(), PelluviaController::avatarStr) -
                                   names.begin()));
    // A stored avatar that is not on the wheel (unknown, or without a picture) selects the first.
    const int item = stored == wheelAvatars.end() ? 0 : static_cast<int>(stored - wheelAvatars.begin());
    wheel->SetToItemIdx(item);
    // Called directly so that the bubble and avatarStr are set for the starting avatar without
    // waiting for a selection from the wheel.
    if (!wheelAvatars.empty()) SetSelectionEffect(wheelAvatars[static_cast<std::size_t>(item)]);

    if (HandHelper::IsInAutoTest()) ShowHelper(false);
}

// Takes an avatar index, not a wheel item; one outside the name list is ignored. Relies on answers
// having an entry for every name, as SetAvatarWheelCtrl leaves it.
void AvatarsScene::SetSelectionEffect(int itemInx)
{
    const std::vector<std::string>& names = classState.avatarList;
    if (itemInx < 0 || itemInx >= static_cast<int>(names.size())) return;
    std::u16string shown;
    if (const auto nick = classState.avatarNicksList.find(itemInx);
        nick != classState.avatarNicksList.end() && !nick->second.empty())
        shown = engine::Utf::ToUtf16(nick->second);
    else
        shown = answers[static_cast<std::size_t>(itemInx)].imageTexts.front();
    if (BubbleUI_Script* bubble = Bubble()) bubble->BubbleAllUpdate(shown, u"", answerBubbleAreaSize);
    // Compared before itemInxLast is updated below. As that starts at -1, the first selection on a
    // new screen counts as a change too.
    if (itemInx != itemInxLast)
        if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
            sounds->PlayRandomAudio(sounds->swipes, "swipe_");
    PelluviaController::avatarStr = names[static_cast<std::size_t>(itemInx)];
    // Also tells CloseNickField which avatar a typed nickname belongs to.
    itemInxLast = itemInx;
}

// Does nothing while a field is open or when the bubble has no title text. The field is made a
// child of the title, with its size and font size, so that it covers the text it edits.
void AvatarsScene::ShowPelInputText()
{
    if (pelInputText) return;
    BubbleUI_Script* bubble = Bubble();
    IPelText* title = bubble ? bubble->TitleTextMesh() : nullptr;
    if (!title) return;
    const float P = PelluviaController::padding;
    const engine::Vec2 size = title->TextContainerSize();
    PelInputText* field =
        PelInputText::CreateNewObj("PelInputText", &title->Object(), size, {0.0f, 0.0f, -0.2f * P}, 1, false,
                                   static_cast<float>(bubble->GetFontSize()), 0);
    if (!field) return;
    field->SetColorScheme(ColorUtils::Theme(PelluviaColors::TextDefault), {0.0f, 1.0f, 1.0f, 1.0f},
                          {0.5f, 0.5f, 0.5f, 1.0f});
    // Editing starts from the text on show, either the nickname or the translated name.
    field->SetText(bubble->GetTitleText());
    field->SetDummyText(engine::Utf::ToUtf16(Localization::Translate("Type nick")));
    field->SetCharCountMax(nickMaxLength);
    field->ActivateCursor();
    field->ShowKeybord();
    pelInputText = *field;
}

// Can be called at any time and does nothing without an open field, so OnClickOkBtn calls it
// unconditionally. An empty field leaves the earlier nickname in place.
void AvatarsScene::CloseNickField()
{
    PelInputText* field = pelInputText.Get();
    if (!field) return;
    const std::string typed = engine::Utf::ToUtf8(field->Text());
    if (!typed.empty() && itemInxLast >= 0)
    {
        classState.avatarNicksList[itemInxLast] = typed;
        // The bubble takes the new text at once, since the selection has not changed and
        // SetSelectionEffect will not run by itself.
        if (BubbleUI_Script* bubble = Bubble())
            bubble->BubbleAllUpdate(field->Text(), u"", answerBubbleAreaSize);
        StoreNicks();
    }
    if (field->IsSelected()) field->ShowKeybord();
    GetWorld().Destroy(field->GetObject());
    // Dropped by hand so that the next check sees no open field and a tap on the bubble can open a
    // new one.
    pelInputText = {};
}

// Rewrites the whole record for every avatar in the list, not only the one that changed. Writing
// without the names loaded would give an empty record.
void AvatarsScene::StoreNicks() const
{
    Settings::SetString(
        nicksKey, EncodeNicks(classState.avatarNicksList, static_cast<int>(classState.avatarList.size())));
}

// Picks out the areas named "bubble" and "work" that have an object and ignores the others. The
// sizes come from their box colliders; without a collider the previous size stays. The bubble made
// for the work area takes the place of the one in answerBubble.
void AvatarsScene::SetAreas(std::vector<Task::Area>& areasData, engine::BoxCollider* bkgCollider)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float P = PelluviaController::padding;
    for (Task::Area& area : areasData)
    {
        auto* object = static_cast<engine::Object*>(area.oArea);
        if (area.name == "bubble" && object)
        {
            TitleObj = *object;
            if (const auto* box = object->GetComponent<engine::BoxCollider>())
                bubbleAreaSize = {box->size.x, box->size.y};
        }
        else if (area.name == "work" && object)
        {
            if (const auto* box = object->GetComponent<engine::BoxCollider>())
                workAreaSize = {box->size.x, box->size.y};
            answerBubbleAreaSize = {0.85f * W, 0.1f * H};
            if (engine::Object* bubble = TaskUtils::CreateBubble(
                    "", answerBubbleAreaSize, "AnswerBubbleUI", object, 0.0f, false, 0.0f, 0.0f,
                    {P, P, P, P / 3.0f}, BubbleUI_Script::bubbleTexture, area.bgColor, area.fontColor))
            {
                bubble->SetLocalPosition({0.0f, 0.0f, -10.0f * P});
                answerBubble = *bubble;
            }
        }
    }
    (void)bkgCollider;
}

// The argument is ignored: the base class is always told false.
void AvatarsScene::RunTask(bool)
{
    OnChangeStateOfHintsPanel(DraggingHandler::StateOfShow::Hidden);
    TaskScript::RunTask(false);
}

// Acts only in an auto test, where the helper hand is shown on the forward button after half a
// second. The result is true either way.
bool AvatarsScene::AnimHelper()
{
    if (!HandHelper::IsInAutoTest()) return true;
    engine::Handle<AvatarsScene> self(*this);
    // The handle is passed as a parameter, not captured: a coroutine copies its parameters into
    // its own frame, while captures live in the lambda object, which is gone by the time the wait
    // ends.
    StartRoutine(
        [](engine::Handle<AvatarsScene> scene) -> engine::Routine
        {
            co_await engine::WaitSeconds(0.5f);
            // Looked up again after the wait, because the screen may have been destroyed in the
            // meantime.
            AvatarsScene* shown = scene.Get();
            if (!shown) co_return;
            if (HandHelper* hand = HandHelper::Instance())
                if (ButtonS_UI* ok = shown->buttonOk.Get())
                    hand->Show(ok->GetObject().Position(), engine::Vec3(0.0f));
        }(self));
    return true;
}

void AvatarsScene::SetPause(bool value)
{
    TaskScript::SetPause(value);
    // Disabling the component comes on top of the base class's own pause handling.
    SetEnabled(!value);
}

bool AvatarsScene::CheckAllCorrect(bool)
{
    return !choiceSingle;
}

// Idle while paused, before the wheel step has run, and after confirmation. The open field gets
// its input first, then the pointer press is handled, and the forward button comes last.
void AvatarsScene::Update()
{
    if (pause_ || !_loaded || done) return;
    if (PelInputText* field = pelInputText.Get()) field->UpdateInputText();
    const WheelAiming* wheel = avatarsWheel.Get();
    UpdateHelper(wheel ? wheel->IsWheelDrag() : true);

    if (InputS::GetMouseButtonDown(0))
        if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        {
            const engine::Vec3 pointer = InputS::mousePosition();
            // Taps are told apart by the name of the first object the ray hits, so renaming the
            // bubble or the field object breaks this. A ray that hits nothing gives an empty name,
            // which also closes an open field.
            const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
                camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
            const std::string hitName = hit ? hit->object->Name() : std::string();
            if (pelInputText)
            {
                if (hitName != "AnswerBubble" && hitName != "PelInputText") CloseNickField();
            }
            else if (hitName == "AnswerBubble")
            {
                // The nickname field opens on a tap on the bubble.
                ShowPelInputText();
            }
        }

    if (ButtonS_UI* ok = buttonOk.Get(); ok && ok->IsUpCheckOnce()) OnClickOkBtn(0);
}

// The done flag makes a second call do nothing, so the avatar is stored and reported once.
void AvatarsScene::OnClickOkBtn(int)
{
    if (done) return;
    done = true;
    // Has to run while the screen still exists, so that a nickname still being typed is kept.
    CloseNickField();
    // Asked only while the setting is missing or 0.
    if (Settings::GetInt("UserHasAskedAboutGoogleSignIn", 0) == 0) PlayGamesScript::GoogleSignInQuestion();
    Settings::SetAvatar(PelluviaController::avatarStr);
    // Raised before the event is sent, so that listeners can refresh the user properties first.
    userPropsRefreshRequested.Raise();
    AppRoot::SendEvent("WizardAvatar", {{"avatar", PelluviaController::avatarStr}});
    wizardClosed.Raise();
    PelluviaController::LoadHome(false);
    if (HomeScene* home = HomeScene::InstanceOrNull()) home->RefreshScene(false, false);
    // Last, since the steps above still run as a method of this object.
    GetWorld().Destroy(GetObject());
}

void AvatarsScene::OnDestroy()
{
    // Clears the shared handle only when it points to this screen, so a late destruction cannot
    // drop a newer one.
    if (classState.instance.Get() == this) classState.instance = {};
}

} // namespace pelluvia
