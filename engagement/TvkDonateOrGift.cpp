/*
 * Slides a full-screen picture up over the home scene and leads from its continue button through a
 * Captcha gate to the web shop, or to a currency dialog and then a donation page. The three steps
 * hand over to each other through callbacks; the only state they share is the handle to the splash
 * object. The home scene is hidden once the splash has arrived, so the close button, the gate's
 * cancel, the shop branch and the currency answer bring it back with HideScene(false).
 */
#include "engagement/TvkDonateOrGift.h"

#include "app/ButtonTypes.h"
#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "engagement/Captcha.h"
#include "home/HomeScene.h"
#include "platform/SystemBrowser.h"
#include "settings/Localization.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/text/Utf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <memory>
#include <string>

namespace pelluvia
{
namespace
{

// The paths passed in carry no extension; the three listed here go along with the request. Without
// bytes the result is null, which the caller must allow for when it works out the proportions.
std::shared_ptr<engine::Texture> LoadPicture(engine::World& world, std::string_view path)
{
    auto& resources = world.GetOrAddSystem<engine::Resources>();
    if (const auto bytes = resources.LoadBytes(path, {".png", ".jpg", ".jpeg"}))
        return engine::ImageCodec::Decode(*bytes);
    return nullptr;
}

// Width over height, from the main camera while there is one and otherwise from the stored screen
// size. A screen height of zero gives 1 instead of a division by zero.
float CameraAspect()
{
    if (const engine::Camera* camera = PelluviaController::mainCamera.Get()) return camera->Aspect();
    return PelluviaController::ScreenHeight > 0.0f
               ? PelluviaController::ScreenWidth / PelluviaController::ScreenHeight
               : 1.0f;
}

} // namespace

void TvkDonateOrGift::ShowDonateOrGiftScreen(bool isDonate)
{
    engine::World* world = engine::World::Current();
    if (!world) return;
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const float aspect = CameraAspect();
    std::shared_ptr<engine::Texture> picture =
        LoadPicture(*world, isDonate ? "Textures/donate_tvk" : "Textures/gift_tvk");
    // With no picture the screen's own ratio is used, and both sizes below then come to w by h.
    // Example: on a 600 by 1000 screen (aspect 0.6) a picture of ratio 0.5 becomes 600 by 1200,
    // filled across and cut above and below.
    const float pictureAspect = picture && picture->Height() > 0 ? static_cast<float>(picture->Width()) /
                                                                       static_cast<float>(picture->Height())
                                                                 : (h > 0.0f ? w / h : 1.0f);
    // A wide screen is filled across, a narrow one from top to bottom (cut at the sides).
    const engine::Vec2 size =
        aspect > 0.5f ? engine::Vec2(w, w / pictureAspect) : engine::Vec2(h * pictureAspect, h);
    // The picture is moved away here, so its width and height have to be read before this call.
    PelSprite* splash = PelSprite::CreateSpriteFromTexture(isDonate ? "DonateScreen" : "GiftScreen",
                                                           PelluviaController::objectsTrf.Get(), size,
                                                           std::move(picture), true, true, 0.0f);
    if (!splash) return;
    engine::Object& screen = splash->GetObject();
    // The click handlers look the splash up through this handle instead of keeping a reference, so
    // a click that comes after it is gone finds null.
    state.scrObj = screen;
    screen.SetLocalPosition({0.0f, -h, -p});
    // The splash starts one screen height below the centre. The home scene is hidden only when the
    // slide ends, because until then it still shows above the rising picture.
    world->GetOrAddSystem<engine::TweenManager>()
        .LocalMoveY(screen, 0.0f, 0.3f)
        .OnComplete([] { HomeScene::HideScene(true); });

    // The button's centre lies 0.65 of its height above the bottom edge, which leaves 0.15 of the
    // height free beneath it: with p = 10 it is 55 high and 8.25 above the edge.
    const float buttonHeight = 5.5f * p;
    if (ButtonS_UI* next = ButtonS_UI::CreateButtonS(
            &screen, {0.0f, -h / 2.0f + 0.65f * buttonHeight, PelluviaController::naviBarPosZ},
            ButtonTypes::NoIcon, {22.0f * p, buttonHeight}, ButtonColors::Blue,
            Localization::Translate(isDonate ? "Donate" : "Gifts"), 0.0f, 45))
    {
        next->GetObject().SetName("buttonContinue");
        next->SubscribeOnButtonClick(*splash, ButtonS::IdHandler(
                                                  [isDonate](int)
                                                  {
                                                      // The gate is placed under the Objects root and not
                                                      // under the splash, so it stays when the splash is
                                                      // destroyed right after.
                                                      GotoDonateOrGift(isDonate);
                                                      if (engine::Object* shown = state.scrObj.Get())
                                                          shown->GetWorld().DestroyImmediate(*shown);
                                                  }));
    }
    if (!isDonate)
    {
        if (IPelText* title = UTextCreate::CreateUiTextGO(&screen, "title", true))
        {
            title->Init({0.85f * w, 0.1f * h}, 10.0f, 40.0f,
                        ColorUtils::pelluviaColors.at(PelluviaColors::White),
                        engine::Utf::ToUtf16(Localization::Translate("splash_gifts_title")), 4, {0.5f, 0.5f});
            // The gap from the top edge to the title's box, in paddings. Half the box's height
            // (0.05 h) is taken off as well, because the position is that of its centre. Narrow
            // screens get the larger gap.
            const float k = aspect > 0.6f ? 2.8f : 6.0f;
            title->Object().SetLocalPosition({0.0f, h / 2.0f - k * p - 0.05f * h, -1.0f});
        }
    }
    // First distance of the close button's centre from the top and right edges. With p = 10 it is
    // about 21.2; a button 60 wide needs 30, and that larger value is used below.
    const float corner = 7.0f * p / 3.3f;
    if (ButtonS_UI* close = ButtonS_UI::CreateButtonS(
            &screen, {w / 2.0f - corner, h / 2.0f - corner, PelluviaController::naviBarPosZ},
            ButtonTypes::Close, ButtonColors::Blue, "", 0.0f))
    {
        // A button larger than the corner margin moves in so the screen edge does not cut it.
        const engine::Vec2 half = close->Size() / 2.0f;
        close->GetObject().SetLocalPosition({w / 2.0f - std::max(corner, half.x),
                                             h / 2.0f - std::max(corner, half.y),
                                             PelluviaController::naviBarPosZ});
        close->GetObject().SetName("buttonClose");
        close->SubscribeOnButtonClick(*splash, ButtonS::IdHandler(
                                                   [h](int)
                                                   {
                                                       // The home scene returns before the splash leaves,
                                                       // so it is already there behind the departing
                                                       // picture. If the splash is gone, this is all the
                                                       // click does.
                                                       HomeScene::HideScene(false);
                                                       engine::Object* shown = state.scrObj.Get();
                                                       if (!shown) return;
                                                       // A splash still sliding in must not arrive and
                                                       // hide the home screen again.
                                                       engine::TweenManager& tweens =
                                                           engine::TweenManager::Of(*shown);
                                                       tweens.Kill(*shown);
                                                       // The splash leaves through the top. The handle is
                                                       // checked again at the end because the object may
                                                       // have been destroyed during the 0.3 seconds.
                                                       tweens.LocalMoveY(*shown, h, 0.3f)
                                                           .OnComplete(
                                                               [gone = engine::Handle<engine::Object>(*shown)]
                                                               {
                                                                   if (engine::Object* o = gone.Get())
                                                                       o->GetWorld().Destroy(*o);
                                                               });
                                                   }));
    }
}

// Both purposes share the gate and differ in its texts and in what a right answer does. The
// handlers capture the bool by value, as they run long after this call has returned.
void TvkDonateOrGift::GotoDonateOrGift(bool isDonate)
{
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    Captcha* gate = Captcha::CreateCaptcha(
        "Captcha", PelluviaController::objectsTrf.Get(), {0.0f, 0.0f, PelluviaController::dialogPosZ},
        {0.0f, -1.1f * h, PelluviaController::naviBarPosZ - p}, {0.9f * w, 0.8f * h},
        Localization::Translate(isDonate ? "captcha_donate_title" : "captcha_giftshop_title"),
        Localization::Translate(isDonate ? "captcha_donate_note" : "captcha_giftshop_note"), "OK",
        "123456789.0<");
    if (!gate) return;
    gate->SubscribeToCancelButtonClick(*gate, [] { HomeScene::HideScene(false); });
    gate->SubscribeToOkButtonClick(
        *gate,
        [isDonate](bool right)
        {
            // A wrong answer changes nothing here: the home scene stays hidden and the flow waits
            // for another answer or for cancel.
            if (!right) return;
            if (!isDonate)
            {
                SystemBrowser::Open(giftShopUrl);
                HomeScene::HideScene(false);
                return;
            }
            // The dollar label comes first and OnCurrencyPicked reads id 0 as dollars, so the
            // order here and the test there must be changed together.
            DialogM::Show(
                "info", Localization::Translate("dialog_donate_title"),
                Localization::Translate("dialog_donate_subtitle"),
                {Localization::Translate("Donate in $US"), Localization::Translate("Donate in £UK")}, false);
            DialogM::SubscribeToButtonClick(DialogM::ButtonHandler(&OnCurrencyPicked));
        });
}

// Last step of the donate path. The splash went when continue was clicked, so only the dialog is
// left to remove before the home scene returns.
void TvkDonateOrGift::OnCurrencyPicked(int buttonId)
{
    SystemBrowser::Open(buttonId == 0 ? donateUsdUrl : donateGbpUrl);
    DialogM::Destroy();
    HomeScene::HideScene(false);
}

} // namespace pelluvia
