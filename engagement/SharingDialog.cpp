/*
 * Shows one sliding dialog that offers a picture for sharing and for sending or saving, and passes
 * the choice on as signals. Connect links the colouring task and the media scenes to it: their
 * requests route the answers back to the asking screen and then call Show, which builds the dialog
 * or revives it. Update turns buttons and drags into OnShareFile, OnSendFile or a slide out, and
 * the end of that slide destroys the dialog and lets the task run again. The static instance
 * handle ties these static entry points to the single live dialog.
 */
#include "engagement/SharingDialog.h"

#include "app/PlatformAPIs.h"
#include "engagement/Captcha.h"
#include "engagement/EngagementSceneKit.h"
#include "engagement/Envelope.h"
#include "player/LessonScene.h"
#include "settings/Localization.h"
#include "tasks/drawing/TaskColorizeImageScript.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/media/MediaBaseScene.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/ClickProtection2d.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/DepthMask.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pelluvia
{
namespace
{

using Kit = EngagementSceneKit;

// Seconds of the slides and of the overlay's fades.
constexpr float slideSeconds = 0.8f;
constexpr float overlayInSeconds = 0.4f;
constexpr float overlayOutSeconds = 0.2f;

// Returns null when the text object could not be created; Build ignores the result, so the dialog
// then simply lacks that caption.
IPelText* Label(engine::Object& parent, engine::Vec2 box, engine::Vec3 at, const std::string& text)
{
    IPelText* label = UTextCreate::CreateUiTextGO(&parent, "titleText", false);
    if (!label) return nullptr;
    label->Init(box, 15.0f, 40.0f, {1.0f, 1.0f, 1.0f, 1.0f}, engine::Utf::ToUtf16(text), 4, {0.5f, 0.5f});
    label->Object().SetLocalPosition(at);
    return label;
}

// The gate in front of a share or a send; the screen hears whether it was passed.
Captcha* ShowGate(std::function<void(bool passed)> answered)
{
    engine::Object* root = PelluviaController::oObjects.Get();
    if (!root) return nullptr;
    Captcha* gate = Kit::ShowGate(*root, "OK");
    if (!gate) return nullptr;
    // Both callbacks need the same answer function, so they share one copy that lives as long as
    // either of them.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(answered));
    gate->SubscribeToOkButtonClick(*root,
                                   [shared](bool passed)
                                   {
                                       // A wrong answer is not passed on; only the cancel button
                                       // reports false.
                                       if (passed) (*shared)(true);
                                   });
    gate->SubscribeToCancelButtonClick(*root, [shared] { (*shared)(false); });
    return gate;
}

} // namespace

// Three cases: no dialog yet, then one is created; one that is sliding out, then its panel is
// rebuilt with the new picture; one already in place, then it stays as it is, old picture
// included.
void SharingDialog::Show(std::shared_ptr<engine::Texture> picture, bool shareFromShopMode)
{
    SharingDialog* dialog = instance.Get();
    if (!dialog)
    {
        engine::Object* root = PelluviaController::oObjects.Get();
        if (!root) return;
        engine::Object& object = root->GetWorld().CreateObject("SharingDialog");
        dialog = &object.AddComponent<SharingDialog>();
        instance = *dialog;
        dialog->Build(std::move(picture), shareFromShopMode);
    }
    else
    {
        // A slide out that is still running would otherwise end by destroying the dialog that was
        // just asked for.
        dialog->StopMoves();
        if (dialog->slidingOut)
        {
            // A new picture asked for while the old one leaves replaces it.
            engine::World& world = dialog->GetWorld();
            // Removed at once rather than later, so the old and the new panel with their equally
            // named children do not exist side by side.
            if (engine::Object* old = dialog->panel.Get()) world.DestroyImmediate(*old);
            dialog->Build(std::move(picture), shareFromShopMode);
        }
    }
    // Must follow Build, which sets shownPos and puts the dialog at its hidden place.
    dialog->ShowPanel(true, false);
    if (HandHelper::IsInstance()) HandHelper::Instance()->AnimHelperStop(false);
    // The task rests from here until the slide out has finished; ShowPanel releases it there.
    SetPauseForTask(true);
}

void SharingDialog::Hide()
{
    if (SharingDialog* dialog = instance.Get())
    {
        // Passing false for isCancel closes without OnShareCancel, because here the screen itself
        // asked for the closing.
        dialog->StopMoves();
        dialog->ShowPanel(false, false);
    }
}

void SharingDialog::SetPauseForTask(bool value)
{
    if (LessonScene* scene = LessonScene::Get())
        if (TaskScript* task = scene->CurrentScript()) task->SetPause(value);
}

void SharingDialog::Build(std::shared_ptr<engine::Texture> picture, bool shareFromShopMode)
{
    const float W = ScreenWidth;
    const float H = ScreenHeight;
    const float p = padding;
    shopMode = shareFromShopMode;
    slidingOut = false;
    // The width is limited by both screen sides: a screen 600 wide and 1000 high gives min(450,
    // 510) = 450, and the height is 700.
    dialogSize = {std::min(0.45f * H, 0.85f * W), 0.7f * H};
    const float w = dialogSize.x;
    const float h = dialogSize.y;
    shownPos = {0.0f, 0.0f, SharingDialogPosZ};
    // Lies wholly left of the screen. With W 600, w 450 and p 10 the centre is at -760 and the
    // right edge at -535, while the screen begins at -300.
    hiddenPos = {-W / 2.0f - w - p, 0.0f, SharingDialogPosZ};
    engine::Object& self = GetObject();

    engine::Object* box = TaskUtils::CreatePanel(&self, {0.0f, 0.1f * H, -0.1f}, dialogSize, 1.0f,
                                                 PelluviaColors::Yellow, 15, PelluviaColors::White);
    // Everything below hangs on the panel, so without it there are no buttons, no envelope and no
    // overlay.
    if (!box) return;
    panel = *box;
    // Drag recognises a grab of the dialog by this name, so both places must change together.
    if (ClickProtection2d* guard = ClickProtection2d::Set2DProtection(*box, dialogSize))
        guard->GetObject().SetName("prot2dObj");
    const float titleHeight = 0.12f * h;
    Label(*box, {0.9f * w, titleHeight}, {0.0f, h / 2.0f - p - titleHeight / 2.0f, -p / 2.0f},
          Localization::Translate(shopMode ? "ShareOrSaveToDisk" : "ShareOrSendToContest"));

    if (Envelope* env = Envelope::CreateInstance("Envelope", box, dialogSize))
    {
        env->GetObject().SetLocalPosition({0.0f, p / 2.0f, -p / 10.0f});
        env->SetSize(engine::Vec2(h / 2.5f, h / 2.5f));
        // Below its line the mask hides the dropping picture; the front pocket, drawn before it,
        // covers that part of the envelope. Drawn in the scene's order, it leaves the panel
        // behind the envelope alone.
        if (engine::DepthMask* mask = TaskUtils::CreateTK2DMask(
                "oMaskTk2dBot", &env->GetObject(), {w, h / 2.0f}, {0.0f, -0.2f * env->Size().y, 0.1f}, 1.0f,
                static_cast<int>(engine::Anchor::UpperCenter)))
            mask->inSceneOrder = true;
        if (picture)
        {
            // The size is taken before the texture is moved into the sprite, since picture is
            // empty afterwards.
            const float pw = static_cast<float>(picture->Width());
            const float ph = static_cast<float>(picture->Height());
            if (PelSprite* quad = PelSprite::CreateSpriteFromTexture("ImageForShare", &env->GetObject(),
                                                                     {pw, ph}, std::move(picture)))
                env->SetImage(quad->GetObject(), pw, ph);
        }
        envelope = *env;
    }

    // Measured from the panel's lower edge: with h 700 and p 10 the buttons sit at 20 - 350 + 32 =
    // -298.
    const float buttonY = 2.0f * p - h / 2.0f + 32.0f;
    const bool android = PlatformAPIs::PlatformName() == "android";
    if (ButtonS_UI* share = ButtonS_UI::CreateButtonS(
            box, {-w / 4.0f, buttonY, -p / 5.0f}, android ? ButtonTypes::ShareAndroid : ButtonTypes::ShareiOS,
            ButtonColors::Red))
        shareMeButtonScpt = *share;
    // Shop mode changes the button's look and caption only. Either way it raises OnSendFile, and
    // the screen behind the route decides whether that means saving or sending.
    if (ButtonS_UI* send = ButtonS_UI::CreateButtonS(box, {w / 4.0f, buttonY, -p / 5.0f},
                                                     shopMode ? ButtonTypes::Download : ButtonTypes::Send,
                                                     ButtonColors::Red))
        sendMeButtonScpt = *send;
    if (ButtonS_UI* close = ButtonS_UI::CreateButtonS(box, {w / 2.0f - 6.0f, h / 2.0f - 6.0f, -p / 5.0f},
                                                      ButtonTypes::Close, ButtonColors::Blue))
        closeButtonScpt = *close;
    const float labelHeight = 0.1f * h;
    // Stacks the captions above the buttons. With the numbers above, -298 + 32 + 35 + 10 puts them
    // at -221.
    const float labelY = buttonY + 32.0f + labelHeight / 2.0f + p;
    Label(*box, {0.4f * w, labelHeight}, {-w / 4.0f, labelY, -p / 2.0f},
          Localization::Translate("ShareWithFriends"));
    Label(*box, {0.4f * w, labelHeight}, {w / 4.0f, labelY, -p / 2.0f},
          Localization::Translate(shopMode ? "SaveToDisk" : "SendToUs"));

    self.SetPosition(hiddenPos);
    // A rebuild during a slide out keeps the overlay that is already there, so the background does
    // not darken twice.
    if (!overlay)
        if (PelSprite* shade = TaskUtils::OverlayFadeIn(nullptr, shownPos.z + 1.0f, 0.45f, overlayInSeconds))
            overlay = *shade;
}

// Callers use this before a new slide or a drag, so that no older tween keeps pulling at the
// position.
void SharingDialog::StopMoves()
{
    engine::TweenManager::Of(GetObject()).Kill(GetObject());
}

// Slides the dialog in or out. isCancel matters only on the way out, where it decides whether the
// screen hears OnShareCancel.
void SharingDialog::ShowPanel(bool show, bool isCancel)
{
    engine::Object& self = GetObject();
    engine::Handle<SharingDialog> held(*this);
    if (show)
    {
        slidingOut = false;
        engine::TweenManager::Of(self)
            .Move(self, shownPos, slideSeconds)
            .SetEase(engine::Ease::OutBack)
            .OnComplete(
                [held]
                {
                    SharingDialog* dialog = held.Get();
                    if (!dialog) return;
                    // Waits for the slide in to finish. The check keeps a running animation from
                    // restarting when the dialog only slides back after a short drag.
                    if (Envelope* env = dialog->envelope.Get(); env && !env->IsAnim()) env->StartAnimation();
                });
        return;
    }
    // From now on Update ignores all input, and Show knows that it has to rebuild.
    slidingOut = true;
    if (Envelope* env = envelope.Get()) env->StopAnimation();
    engine::TweenManager::Of(self)
        .Move(self, hiddenPos, slideSeconds)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete(
            [held, isCancel]
            {
                SharingDialog* dialog = held.Get();
                if (dialog)
                {
                    // Raised before the dialog is destroyed, and only once it has left the screen.
                    if (isCancel) OnShareCancel.Raise();
                    dialog->GetWorld().Destroy(dialog->GetObject());
                }
                // Outside the check on purpose of the pause: the task must run again even if the
                // dialog vanished before its slide ended.
                SetPauseForTask(false);
            });
}

// Lets the envelope finish its animation before the dialog leaves; without an envelope it leaves
// at once. The callback holds no pointer, because Hide finds the dialog through instance.
void SharingDialog::OnShareEnd()
{
    Envelope* env = envelope.Get();
    if (!env)
    {
        Hide();
        return;
    }
    env->FinishAnimation().OnEnd(GetObject(), [] { Hide(); });
}

bool SharingDialog::IsPositionOfShow() const
{
    return GetObject().Position().y == shownPos.y;
}

void SharingDialog::Update()
{
    // While leaving, a second press could otherwise raise another answer or restart the slide.
    if (slidingOut) return;
    if (ButtonS_UI* share = shareMeButtonScpt.Get(); share && share->IsUpCheckOnce())
        OnShareFile.Raise();
    else if (ButtonS_UI* send = sendMeButtonScpt.Get(); send && send->IsUpCheckOnce())
        OnSendFile.Raise();
    else if (ButtonS_UI* close = closeButtonScpt.Get(); close && close->IsUpCheckOnce())
    {
        // The cancel is not raised here but at the end of the slide, through the true passed on.
        StopMoves();
        ShowPanel(false, true);
        return;
    }
    Drag();
}

// Lets the dialog be pulled about. A sideways pull that goes far enough dismisses it, and a
// shorter one lets it slide back on release.
void SharingDialog::Drag()
{
    engine::Object& self = GetObject();
    const engine::Vec3 pointer = Kit::PointerWorld();
    if (InputS::GetMouseButtonDown(0))
    {
        const engine::Collider2D* hit =
            GetWorld().GetOrAddSystem<engine::Physics2D>().OverlapPoint({pointer.x, pointer.y});
        if (hit && hit->GetObject().Name() == "prot2dObj")
        {
            dragBegan = true;
            mouseDragStarted = pointer;
            // Keeps the grabbed spot under the pointer: grabbed at x 100 with the dialog at 0 the
            // shift is -100, so a pointer at 130 puts the dialog at 30.
            dragAreaShift = self.Position() - pointer;
        }
    }
    if (!dragBegan) return;
    if (InputS::GetMouseButton(0))
    {
        // Small trembling during a tap must not move the dialog; with padding 10 it takes more
        // than 2.5 units in one direction.
        const float threshold = padding / 4.0f;
        if (std::fabs(pointer.x - mouseDragStarted.x) > threshold ||
            std::fabs(pointer.y - mouseDragStarted.y) > threshold)
        {
            StopMoves();
            self.SetPosition({pointer.x + dragAreaShift.x, pointer.y + dragAreaShift.y, shownPos.z});
        }
        // With padding 10 this is more than 35 units to either side. It counts as a cancel and
        // always leaves to the left; clearing dragBegan first ends the drag, so the pointer no
        // longer steers the dialog.
        if (std::fabs(pointer.x - mouseDragStarted.x) > 3.5f * padding)
        {
            dragBegan = false;
            ShowPanel(false, true);
        }
        return;
    }
    dragBegan = false;
    if (!IsPositionOfShow()) ShowPanel(true, false);
}

void SharingDialog::OnDestroy()
{
    // The overlay is not a child of the dialog, so it has to be faded out separately, whichever
    // way the dialog is destroyed.
    if (PelSprite* shade = overlay.Get()) TaskUtils::OverlayFadeOut(shade, overlayOutSeconds);
    PelluviaController::OnDestroy();
}

namespace
{

// The dialog's three answers go to the screen that opened it, for as long as that screen lives;
// an earlier opening's routes to the same screen are replaced.
template <class Screen>
void RouteAnswers(Screen& screen, void (Screen::*onShare)(), void (Screen::*onSend)(),
                  void (Screen::*onCancel)())
{
    // The signals are static and can outlive the screen, so each route checks this handle before
    // it calls.
    const engine::Handle<Screen> held(screen);
    const std::pair<engine::Signal<>*, void (Screen::*)()> routes[] = {
        {&SharingDialog::OnShareFile, onShare},
        {&SharingDialog::OnSendFile, onSend},
        {&SharingDialog::OnShareCancel, onCancel}};
    for (const auto& [event, answer] : routes)
    {
        // Without this a screen that opens the dialog twice would get each answer twice. Only
        // routes registered for this screen's object are removed.
        event->UnsubscribeAll(screen.GetObject());
        event->Subscribe(screen.GetObject(),
                         [held, answer]
                         {
                             if (held) (held.Get()->*answer)();
                         });
    }
}

// The gate in front of a screen's shares, answered on that screen while it lives.
template <class Screen>
void GateFor(Screen& screen, void (Screen::*onPassed)(), void (Screen::*onClosed)())
{
    const engine::Handle<Screen> held(screen);
    ShowGate(
        [held, onPassed, onClosed](bool passed)
        {
            // One callback serves both results: passed selects which of the two members is called
            // on the screen.
            if (held) (held.Get()->*(passed ? onPassed : onClosed))();
        });
}

// A share that ended slides the dialog out as its Part says; any other hide request closes it.
void HideOrEndShare(bool shareEnded)
{
    SharingDialog* dialog = SharingDialog::instance.Get();
    // Without a dialog there is no envelope to finish, and Hide then does nothing.
    if (shareEnded && dialog)
        dialog->OnShareEnd();
    else
        SharingDialog::Hide();
}

} // namespace

// Links the screens' static requests to the dialog, with the subscriptions registered for owner.
// Each screen type brings its own members for the same five answers: share, send, cancel, gate
// passed and gate closed.
void SharingDialog::Connect(const engine::Instance& owner)
{
    // The colouring task: its picture, its answers and the gate in front of its shares.
    TaskColorizeImageScript::sharingDialogRequested.Subscribe(
        owner,
        [](TaskColorizeImageScript& screen, std::shared_ptr<engine::Texture> picture)
        {
            // Routed before Show, so the answers already have a receiver when the dialog appears.
            RouteAnswers(screen, &TaskColorizeImageScript::OnSharePic, &TaskColorizeImageScript::OnSendPic,
                         &TaskColorizeImageScript::OnShareCancel);
            Show(std::move(picture), false);
        });
    TaskColorizeImageScript::sharingDialogHideRequested.Subscribe(owner, HideOrEndShare);
    TaskColorizeImageScript::parentalGateRequested.Subscribe(
        owner,
        [](TaskColorizeImageScript& screen)
        {
            GateFor(screen, &TaskColorizeImageScript::OnParentalGatePassed,
                    &TaskColorizeImageScript::OnParentalGateClosed);
        });
    // The media scenes: the same in shop mode.
    MediaBaseScene::sharingDialogRequested.Subscribe(
        owner,
        [](MediaBaseScene& scene, std::shared_ptr<engine::Texture> picture)
        {
            // The second answer is OnSavePressed here, matching the download button that shop mode
            // shows.
            RouteAnswers(scene, &MediaBaseScene::OnSharePressed, &MediaBaseScene::OnSavePressed,
                         &MediaBaseScene::OnShareCancelled);
            Show(std::move(picture), true);
        });
    MediaBaseScene::sharingDialogHideRequested.Subscribe(owner, HideOrEndShare);
    MediaBaseScene::parentalGateRequested.Subscribe(
        owner, [](MediaBaseScene& scene)
        { GateFor(scene, &MediaBaseScene::OnParentalGatePassed, &MediaBaseScene::OnParentalGateBackedOut); });
}

} // namespace pelluvia
