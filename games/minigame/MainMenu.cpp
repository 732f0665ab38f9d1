/*
 * Runs a menu whose three screens share one object; screenType says which is up, and ResizeScene
 * reads it to lay that one out again. The title and main buttons are built once in Init and put
 * out of sight when not needed, while the about and loading objects are made on entry and
 * destroyed on leaving. Show and Hide also switch pause, game camera and music through the shared
 * MCtrl state. Routines animate a demo behind the main screen, and StopDemo stops them and removes
 * their clones. Button and tween callbacks hold engine handles and look them up when they fire, as
 * the target may be gone by then.
 */
#include "games/minigame/MainMenu.h"

#include "games/minigame/AudioControl.h"
#include "games/minigame/BtnHelper.h"
#include "games/minigame/CharacterSettings.h"
#include "games/minigame/DemoAnimator.h"
#include "games/minigame/LocalizationM.h"
#include "games/minigame/MainController.h"
#include "games/minigame/MobileJoystick.h"
#include "games/minigame/PelluviaLogo.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/DepthMask.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace pelluvia::Korvel2d
{

namespace
{

engine::Object* ObjectOf(IPelText* text)
{
    // A cross-cast from the text interface to the component that implements it. A null text gives
    // null, so Place and the other callers can pass one on untested.
    auto* component = dynamic_cast<engine::Component*>(text);
    return component ? &component->GetObject() : nullptr;
}

// The visible world size: the game's screen once the follow camera has laid it out, else the
// menu camera's view.
engine::Vec2 ScreenSize()
{
    if (MCtrl::state.ScreenHeight > 0.0f) return {MCtrl::state.ScreenWidth, MCtrl::state.ScreenHeight};
    const engine::Camera* camera = MCtrl::state.mm_camera.Get();
    if (!camera) return {0.0f, 0.0f};
    // The orthographic size is half the view's height: size 13 at aspect 1.78 gives 26 high and
    // about 46.3 wide.
    const float h = 2.0f * camera->orthographicSize;
    return {h * camera->Aspect(), h};
}

float Padding()
{
    // One hundredth of the visible height, so 0.36 for a view 36 units high. Offsets written as
    // multiples of it scale with the screen.
    return ScreenSize().y * 0.01f;
}

void Place(IPelText* text, engine::Vec3 at)
{
    if (engine::Object* o = ObjectOf(text)) o->SetLocalPosition(at);
}

void PlaceButton(const engine::Handle<BtnHelper>& button, engine::Vec3 at)
{
    if (BtnHelper* b = button.Get()) b->GetObject().SetLocalPosition(at);
}

// Fixed heights in world units, unlike the about and loading layouts, which follow the screen
// size. GetOrfoSize goes down to 13, so the exit button's centre at -6.61 stays in view.
constexpr float titleY = 8.0f;
constexpr float startY = 1.88f;
constexpr float aboutY = -2.31f;
constexpr float exitY = -6.61f;

} // namespace

float MainMenu::Random(float lo, float hi)
{
    // The upper bound is exclusive here but inclusive in RandomInt, and both need lo <= hi. They
    // draw from one generator, so an extra draw anywhere shifts every later choice.
    return std::uniform_real_distribution<float>(lo, hi)(random);
}

int MainMenu::RandomInt(int lo, int hiInclusive)
{
    return std::uniform_int_distribution<int>(lo, hiInclusive)(random);
}

void MainMenu::Init()
{
    state.mainMenu = this;
    if (engine::Object* back = GetObject().FindChild("mBgd"))
        bgrdSpr = back->GetComponent<engine::SpriteRenderer>();
    // The collider covers the background, at depth 11 behind the buttons at -5. Pointer events on
    // it reach OnMouseOver and OnMouseUp, which take the highlight off the buttons.
    auto& box = GetObject().AddComponent<engine::BoxCollider>();
    bc = &box;
    const engine::Rect backRect = bgrdSpr.Get() ? bgrdSpr->LocalRect() : engine::Rect{};
    box.size = {backRect.width, backRect.height, 0.0f};
    box.center = {0.0f, 0.0f, 11.0f};
    GetObject().SetLocalPosition({0.0f, 0.0f, -50.0f});
    if (engine::Object* logo = GetObject().FindChild("PelluviaLogo"))
    {
        logo->AddComponent<PelluviaLogo>();
        pelluviaSpr = logo->GetComponent<engine::SpriteRenderer>();
        // The logo stays transparent and without a collider until OnAbout fades it in;
        // OnBackFromAbout undoes both.
        if (engine::SpriteRenderer* sprite = pelluviaSpr.Get()) sprite->color = {1.0f, 1.0f, 1.0f, 0.0f};
        if (auto* logoBox = logo->GetComponent<engine::BoxCollider>()) logoBox->SetEnabled(false);
    }
    demoTrf = GetObject().FindChild("Demo");
    // The toy is the pattern that SnowIe clones, so StopDemo spares it.
    if (engine::Object* demo = demoTrf.Get()) demoToyTrf = demo->FindChild("toy");

    const float p = Padding();
    if (IPelText* title = UTextCreate::CreateUiTextGO(&GetObject(), "Title", true))
    {
        menuTitleTextM = dynamic_cast<engine::Component*>(title);
        title->Init({16.0f, 5.0f}, 1.5f, 5.0f, {0.0f, 1.0f, 0.0f, 1.0f},
                    engine::Utf::ToUtf16(LocalizationM::Translate(titleKey)), 4, {0.5f, 0.5f});
        // A provisional place: ShowMenuScreen at the end of Init moves the title to its final
        // depth.
        Place(title, {0.0f, titleY, -11.0f * p});
    }
    const auto makeButton =
        [this](const char* name, float y, const char* key, std::function<void(MainMenu&)> action)
    {
        BtnHelper* button = BtnHelper::CreateBtn(&GetObject(), name, 0.0f, y, -5.0f, false);
        // A button that could not be made leaves an empty handle in menuButtons, which is why the
        // loops over that list test each entry.
        if (!button) return engine::Handle<BtnHelper>();
        button->SetText(LocalizationM::Translate(key));
        const engine::Handle<MainMenu> self(this);
        button->SubscriberOnMouse({},
                                  [self, action]
                                  {
                                      if (MainMenu* menu = self.Get()) action(*menu);
                                  });
        return engine::Handle<BtnHelper>(button);
    };
    btnStartScrt = makeButton("BtnStart", startY, "Старт", [](MainMenu& menu) { menu.OnStart(); });
    btnAboutScrt = makeButton("BtnAbout", aboutY, "Об игре", [](MainMenu& menu) { menu.OnAbout(); });
    btnExitScrt = makeButton("BtnExit", exitY, "Выход", [](MainMenu&) { QuitFromApp(); });
    // Filled before ShowMenuScreen, which switches the buttons on and off through this list.
    menuButtons = {btnStartScrt, btnAboutScrt, btnExitScrt};
    ShowMenuScreen(true);
}

void MainMenu::QuitFromApp()
{
    // A desktop has no activity to send to the background: the application quits.
    if (engine::World* world = engine::World::Current()) world->Quit();
}

void MainMenu::ShowMenuScreen(bool isVisible)
{
    IPelText* title = IPelText::OfComponent(menuTitleTextM);
    if (isVisible)
    {
        // SetTitleTextPos changes the title's box, font and pivot for the loading screen, so they
        // are restored each time the main screen comes back.
        if (title)
        {
            title->SetTextContainerSize({16.0f, 5.0f});
            title->FontSize(5.0f, 1.5f);
            title->SetPivot({0.5f, 0.5f});
        }
        // Set only when showing. A caller that hides the main screen sets the type of the screen
        // that replaces it.
        screenType = ScreenType::Main;
    }
    const float z = isVisible ? -5.0f : 100.0f;
    Place(title, {0.0f, titleY, z});
    PlaceButton(btnStartScrt, {0.0f, startY, z});
    PlaceButton(btnAboutScrt, {0.0f, aboutY, z});
    PlaceButton(btnExitScrt, {0.0f, exitY, z});
    // Texts draw on canvases of their own, above whatever lies in front of them: the hidden
    // ones are also switched off.
    if (engine::Object* o = ObjectOf(title)) o->SetActive(isVisible);
    for (const auto& handle : menuButtons)
        if (BtnHelper* button = handle.Get()) button->GetObject().SetActive(isVisible);
}

void MainMenu::Show(bool isContinue)
{
    // Activated first, because the demo started through ResizeScene below begins only on an active
    // object.
    GetObject().SetActive(true);
    isShown = true;
    state.isGamePause = true;
    if (engine::Camera* camera = state.f_camera.Get()) camera->SetEnabled(false);
    ShowMenuScreen(true);
    if (AudioControl* audio = state.audCrl.Get()) audio->PlayMenuMusic();
    // OnStart reads this to choose between resuming play and opening the loading screen.
    isContinueMode = isContinue;
    // The game's texts are read after the menu is built: its words are set again here.
    if (IPelText* title = IPelText::OfComponent(menuTitleTextM))
        title->SetText(std::string_view(LocalizationM::Translate(titleKey)));
    if (BtnHelper* about = btnAboutScrt.Get()) about->SetText(LocalizationM::Translate("Об игре"));
    if (BtnHelper* exit = btnExitScrt.Get()) exit->SetText(LocalizationM::Translate("Выход"));
    if (BtnHelper* start = btnStartScrt.Get())
        start->SetText(LocalizationM::Translate(isContinue ? "Продолжить" : "Старт"));
    // ShowMenuScreen has just set the type to Main, so this fits the background and restarts the
    // demo. While the game's screen has no size yet, that is left to a later ResizeScene.
    if (state.ScreenHeight > 0.0f) ResizeScene(false, false);
}

void MainMenu::Hide()
{
    // Undoes what Show did to pause, camera and music. Removing the demo clones as well lets the
    // next Show begin with an empty demo.
    isShown = false;
    GetObject().SetActive(false);
    if (AudioControl* audio = state.audCrl.Get()) audio->PlayLastMusic();
    state.isGamePause = false;
    if (engine::Camera* camera = state.f_camera.Get()) camera->SetEnabled(true);
    StopDemo();
}

void MainMenu::ResetButtonColors()
{
    // Covers the three main buttons; the back and go buttons are not in this list.
    for (const auto& handle : menuButtons)
        if (BtnHelper* button = handle.Get()) button->ResetColor();
}

void MainMenu::OnStart()
{
    ResetButtonColors();
    if (!isContinueMode)
    {
        ShowLoadingScreen();
        return;
    }
    Hide();
    engine::Object* root = state.miniGameObj.Get();
    engine::Object* resume =
        root ? root->FindDeep("PosToContiniueAfterEnd") : GetWorld().Find("PosToContiniueAfterEnd");
    CharacterSettings* settings = state.playerChSet.Get();
    if (resume && settings)
    {
        engine::Object& player = settings->GetObject();
        const engine::Vec3 at = resume->LocalPosition();
        const engine::Vec3 now = player.LocalPosition();
        // The player only ever moves forward, and only to a marker at nearly the same height. With
        // a padding of 0.36 the limit is 3.6: from (40, 2) a marker at (60, 5) is taken, while
        // (60, 6) or (30, 2) leaves the player in place. Local positions are compared, so both
        // objects need parents that share a frame.
        if (at.x > now.x && std::abs(now.y - at.y) <= 10.0f * state.padding) player.SetLocalPosition(at);
    }
    if (MobileJoystick* joystick = state.mobileJoystick.Get()) joystick->DemoAnim();
}

void MainMenu::OnAbout()
{
    ResetButtonColors();
    // The demo is not stopped here and keeps running, so the way back has no need to restart it.
    ShowMenuScreen(false);
    screenType = ScreenType::About;
    const engine::Vec2 screen = ScreenSize();
    const float p = Padding();
    // Parent of both texts and the back button, so one Destroy in OnBackFromAbout clears them. The
    // logo belongs to the menu object and is faded instead.
    engine::Object& about = GetWorld().CreateObject("aboutScrObj", &GetObject());
    about.SetLocalPosition({0.0f, 0.0f, -11.0f * p});
    aboutScrTrf = about;
    const auto text = [&](const char* name, engine::Vec2 size, std::string_view key)
    {
        IPelText* t = UTextCreate::CreateUiTextGO(&about, name, true);
        if (!t) return engine::Handle<engine::Component>();
        t->Init(size, 1.0f, 1.2f, state.blueColor, engine::Utf::ToUtf16(LocalizationM::Translate(key)), 4,
                {0.5f, 0.5f});
        t->SetShadow(state.selColor, {0.0f, 0.0f});
        return engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(t));
    };
    aboutTextM = text("AboutTitle", {0.8f * screen.x, 0.5f * screen.y}, "Текст об игре");
    pelluviaTextM = text("PelluviaText", {0.8f * screen.x, 0.4f * screen.y}, "Pelluvia");
    if (engine::SpriteRenderer* logo = pelluviaSpr.Get())
    {
        GetWorld().GetOrAddSystem<engine::TweenManager>().Fade(*logo, 1.0f, 0.7f);
        if (auto* logoBox = logo->GetObject().GetComponent<engine::BoxCollider>()) logoBox->SetEnabled(true);
    }
    if (BtnHelper* back =
            BtnHelper::CreateBtn(&about, "BtnBack", 0.0f, 5.0f * p - screen.y / 2.0f + 1.6f, 0.0f, false))
    {
        btnBackScrt = back;
        back->SetText(LocalizationM::Translate("Назад"));
        const engine::Handle<MainMenu> self(this);
        back->SubscriberOnMouse({},
                                [self]
                                {
                                    if (MainMenu* menu = self.Get()) menu->OnBackFromAbout();
                                });
    }
    // Last, because it measures the finished texts and places the logo and back button; the sizes
    // given above are provisional.
    SetAboutScreen();
}

void MainMenu::OnBackFromAbout()
{
    // This also sets screenType back to Main, so an Escape key still held on the next frame does
    // not bring Update here again.
    ShowMenuScreen(true);
    if (engine::Object* about = aboutScrTrf.Get()) GetWorld().Destroy(*about);
    aboutScrTrf = {};
    if (engine::SpriteRenderer* logo = pelluviaSpr.Get())
    {
        GetWorld().GetOrAddSystem<engine::TweenManager>().Fade(*logo, 0.0f, 0.1f);
        if (auto* logoBox = logo->GetObject().GetComponent<engine::BoxCollider>()) logoBox->SetEnabled(false);
    }
}

void MainMenu::SetAboutScreen()
{
    const engine::Vec2 screen = ScreenSize();
    const float p = Padding();
    IPelText* about = IPelText::OfComponent(aboutTextM);
    IPelText* product = IPelText::OfComponent(pelluviaTextM);
    if (!about || !product) return;
    // The width goes in before PreferredHeight is read, since line wrapping decides the height.
    about->SetTextContainerSize({0.8f * screen.x, 0.4f * screen.y});
    Place(about, {0.0f, 0.2f * screen.y, 0.0f});
    product->SetTextContainerSize({0.8f * screen.x, 0.4f * screen.y});
    // Stacks downwards from the centre of the first text, with 2 paddings between blocks. For a
    // screen 36 high, p = 0.36 and texts 10 and 2 high: 7.2 - 5 - 0.72 - 1 = 0.48. A logo 4 high
    // then lands at 0.48 - 1 - 0.72 - 2 = -3.24.
    const float productY =
        0.2f * screen.y - about->PreferredHeight() / 2.0f - 2.0f * p - product->PreferredHeight() / 2.0f;
    Place(product, {0.0f, productY, 0.0f});
    if (engine::SpriteRenderer* logo = pelluviaSpr.Get())
    {
        const float logoHeight = logo->LocalRect().height * logo->GetObject().LocalScale().y;
        // The logo is a child of the menu, not of the about object, so it repeats that object's
        // depth of -11 paddings to lie level with the texts.
        logo->GetObject().SetLocalPosition(
            {0.0f, productY - product->PreferredHeight() / 2.0f - 2.0f * p - logoHeight / 2.0f, -11.0f * p});
    }
    // Same formula as in OnAbout, applied again because the screen may have changed: for a height
    // of 36 it gives 1.8 - 18 + 1.6 = -14.6.
    PlaceButton(btnBackScrt, {0.0f, 5.0f * p - screen.y / 2.0f + 1.6f, 0.0f});
}

void MainMenu::SetTitleTextPos()
{
    IPelText* title = IPelText::OfComponent(menuTitleTextM);
    if (!title) return;
    // ShowMenuScreen(false) switched the title off, so this has to run after it.
    if (engine::Object* o = ObjectOf(title)) o->SetActive(true);
    const engine::Vec2 screen = ScreenSize();
    // A centred view of 0.7 of the height, the size LayoutLoadingScreen passes for the masks,
    // leaves (1 - 0.7) / 2 = 0.15 above it, which the title fills. The pivot at the top edge lets
    // it hang from the top of the screen.
    const engine::Vec2 container{0.95f * screen.x, 0.15f * screen.y};
    title->SetTextContainerSize(container);
    title->FontSize(0.39f * container.y, 0.1f);
    title->SetPivot({0.5f, 1.0f});
    Place(title, {0.0f, screen.y / 2.0f, 2.0f});
}

void MainMenu::ShowLoadingScreen()
{
    ShowMenuScreen(false);
    StopDemo();
    screenType = ScreenType::Loading;
    SetTitleTextPos();
    // Holds the text, the go button and the masks, so GoToGame removes the whole screen with one
    // Destroy.
    engine::Object& loading = GetWorld().CreateObject("loadingScrObj", &GetObject());
    loadingScrTrf = loading;
    const engine::Vec2 screen = ScreenSize();
    if (IPelText* text = UTextCreate::CreateUiTextGO(&loading, "LoadingText", true))
    {
        loadingTextM = dynamic_cast<engine::Component*>(text);
        // The pivot is at the top edge: the scroll positions in LayoutLoadingScreen are those of
        // the first line, and the text hangs below them.
        text->Init({0.8f * screen.x, 0.5f * screen.y}, 1.0f, 1.5f, state.blueColor,
                   engine::Utf::ToUtf16(LocalizationM::Translate("Текст при загрузке")), 4, {0.5f, 1.0f});
        text->SetShadow(state.selColor, {0.0f, 0.0f});
    }
    if (BtnHelper* go = BtnHelper::CreateBtn(&loading, "BtnGo", 0.0f, 0.0f, 0.0f, false))
    {
        btnGoScrt = go;
        go->SetText(LocalizationM::Translate("Вперед"));
        const engine::Handle<MainMenu> self(this);
        go->SubscriberOnMouse({},
                              [self]
                              {
                                  if (MainMenu* menu = self.Get()) menu->GoToGame();
                              });
    }
    LayoutLoadingScreen();
}

// The loading text from its start to the top in loadingScrollSeconds, the go button and the
// view masks; run again after a screen change, which restarts the scroll.
void MainMenu::LayoutLoadingScreen()
{
    const engine::Vec2 screen = ScreenSize();
    const float p = Padding();
    engine::Object* loading = loadingScrTrf.Get();
    if (!loading) return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (IPelText* text = IPelText::OfComponent(loadingTextM))
    {
        // Width first, then the measured height: the box grows to the full text, however long it
        // is, and the end of the scroll is worked out from that height.
        text->SetTextContainerSize({0.8f * screen.x, 0.5f * screen.y});
        const float h = text->PreferredHeight();
        text->SetTextContainerSize({0.8f * screen.x, h});
        if (engine::Object* o = ObjectOf(text))
        {
            // An older scroll would go on moving the text and, on completion, start the game too
            // early.
            tweens.Kill(*o);
            o->SetLocalPosition({0.0f, 4.0f * p - 0.35f * screen.y, -3.0f * p});
            const engine::Handle<MainMenu> self(this);
            // The view's edges are at 0.35 of the height either way. With a height of 36 and a
            // text 20 high, the top edge goes from -11.16, just inside the lower edge at -12.6, to
            // 33.32, where the last line has passed the upper edge at 12.6. The time is fixed, so
            // a longer text scrolls faster.
            tweens.LocalMoveY(*o, h + 0.35f * screen.y + 2.0f * p, loadingScrollSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete(
                    [self]
                    {
                        if (MainMenu* menu = self.Get()) menu->GoToGame();
                    });
        }
    }
    // For a height of 36 this is 3.6 - 18 = -14.4, in the band below the scrolling view.
    PlaceButton(btnGoScrt, {0.0f, 10.0f * p - screen.y / 2.0f, -11.0f * p});
    // Masks are cut to the screen size, so a new layout replaces them; otherwise each resize would
    // add another set.
    for (const auto& mask : masks)
        if (engine::DepthMask* m = mask.Get()) GetWorld().Destroy(m->GetObject());
    masks.clear();
    for (engine::DepthMask* mask :
         TaskUtils::AddVerticalMaskForView(loading, {screen.x, 0.7f * screen.y}, 10.0f * p, false))
        masks.emplace_back(mask);
}

void MainMenu::GoToGame()
{
    // InitControl reads this flag and hides the menu if the game has already been started. The go
    // button and the end of the scroll both lead here.
    state.isGameStart = true;
    Hide();
    if (MobileJoystick* joystick = state.mobileJoystick.Get()) joystick->DemoAnim();
    if (engine::Object* loading = loadingScrTrf.Get()) GetWorld().Destroy(*loading);
    // screenType stays at Loading until the next Show. The empty handle makes LayoutLoadingScreen
    // return early, so a resize during play starts no new scroll.
    loadingScrTrf = {};
}

void MainMenu::ResizeScene(bool isPortrait, bool isReinitCam)
{
    // The camera comes first because ScreenSize falls back on its view. Only the size is used; the
    // other two results are dropped.
    if (isReinitCam)
        if (engine::Camera* camera = state.mm_camera.Get())
        {
            float size = 18.0f;
            float shift = 0.0f;
            float follow = 0.0f;
            MainController::GetOrfoSize(camera->Aspect(), isPortrait, size, shift, follow);
            camera->orthographicSize = size;
        }
    const engine::Vec2 screen = ScreenSize();
    if (engine::SpriteRenderer* back = bgrdSpr.Get())
    {
        const engine::Rect r = back->LocalRect();
        if (r.width > 0.0f && r.height > 0.0f)
        {
            // Scales the background to cover the screen and keeps its proportions. A 20 x 10
            // sprite on a 46 x 26 screen gets 2.6 and is 52 wide; on 60 x 26 that would leave gaps
            // at the sides, so it gets 3 and is 30 high.
            float scale = screen.y / r.height;
            if (r.width * scale < screen.x) scale = screen.x / r.width;
            back->GetObject().SetLocalScale({scale, scale, 1.0f});
            if (engine::BoxCollider* box = bc.Get())
            {
                // The collider sits on the menu object, which does not take the background's
                // scale, so the scale is multiplied in here.
                box->size = {r.width * scale, r.height * scale, 0.0f};
                box->center = {0.0f, 0.0f, 11.0f};
            }
        }
    }
    switch (screenType)
    {
    case ScreenType::Main:
        DemoInit();
        break;
    case ScreenType::About:
        SetAboutScreen();
        break;
    case ScreenType::Loading:
        SetTitleTextPos();
        LayoutLoadingScreen();
        break;
    }
}

void MainMenu::Update()
{
    if (screenType == ScreenType::About && GetWorld().GetInput().GetKey(engine::Key::Escape))
        OnBackFromAbout();
}

void MainMenu::OnMouseOver()
{
    ResetButtonColors();
}

void MainMenu::OnMouseUp()
{
    ResetButtonColors();
}

// ---- the demo ----

void MainMenu::DemoInit()
{
    const engine::Vec2 screen = ScreenSize();
    if (engine::Object* toy = demoToyTrf.Get())
    {
        const auto* sprite = toy->GetComponent<engine::SpriteRenderer>();
        const float toyHeight = sprite ? sprite->LocalRect().height : 0.0f;
        // Parked above the top edge, since clones start at the toy's height and must enter from
        // out of view: 18 + 2 + 1.08 = 21.08 for a screen 36 high and a toy 2 high.
        toy->SetLocalPosition({0.0f, screen.y / 2.0f + toyHeight + 3.0f * Padding(), 0.5f});
    }
    // Stopping first keeps a repeated resize from running several demos side by side.
    StopDemo();
    if (GetObject().ActiveInHierarchy()) DemoCo = StartRoutine(DemoIe());
}

void MainMenu::StopDemo()
{
    // The three handles are separate because DemoIe starts the other two and then ends; stopping
    // it alone would leave them running.
    for (engine::RoutineHandle* routine : {&DemoCo, &SnowCo, &DemoFriendsCo})
    {
        if (routine->IsRunning()) StopRoutine(*routine);
        *routine = {};
    }
    engine::Object* demo = demoTrf.Get();
    if (!demo) return;
    for (const auto& child : demo->Children())
        if (child->Name() != "toy") GetWorld().Destroy(*child);
}

engine::Routine MainMenu::DemoIe()
{
    // Toys begin to fall after 1 s and characters follow at 41 s.
    co_await engine::WaitSeconds(1.0f);
    SnowCo = StartRoutine(SnowIe());
    co_await engine::WaitSeconds(40.0f);
    DemoFriendsCo = StartRoutine(DemoFriendsIe());
}

engine::Routine MainMenu::SnowIe()
{
    for (;;)
    {
        // Looked up on every round, as either object may have been destroyed during the wait.
        engine::Object* toy = demoToyTrf.Get();
        engine::Object* demo = demoTrf.Get();
        if (!toy || !demo) co_return;
        const engine::Vec2 screen = ScreenSize();
        engine::Object& flake = GetWorld().Instantiate(*toy, demo);
        // StopDemo keeps children called "toy", so a clone needs another name to be removed.
        flake.SetName("snow");
        const engine::Vec3 at = toy->LocalPosition();
        flake.SetLocalPosition({Random(-screen.x / 2.0f, screen.x / 2.0f), at.y, at.z});
        auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
        const engine::Handle<engine::Object> handle(&flake);
        // The fall takes 13 to 17 s and a new toy comes every 0.7 to 3 s, so about 8 are in the
        // air on average (15 / 1.85). Each one destroys itself at the lower edge.
        tweens.LocalMoveY(flake, -screen.y / 2.0f, static_cast<float>(RandomInt(13, 17)))
            .SetEase(engine::Ease::Linear)
            .OnComplete(
                [handle]
                {
                    if (engine::Object* o = handle.Get()) o->GetWorld().Destroy(*o);
                });
        tweens.LocalRotate(flake, {0.0f, 0.0f, static_cast<float>(RandomInt(0, 269))},
                           static_cast<float>(RandomInt(8, 11)));
        co_await engine::WaitSeconds(Random(0.7f, 3.0f));
    }
}

engine::Routine MainMenu::DemoFriendsIe()
{
    // The menu can be up before the level has a player, so this polls once a second.
    while (!state.playerChSet.Get())
        co_await engine::WaitSeconds(1.0f);
    // Read once for the whole run: a resize on the main screen restarts the demo, and this routine
    // with it.
    const engine::Vec2 screen = ScreenSize();
    float z = 0.0f;
    int count = 0;
    engine::Handle<engine::Object> previous;
    for (;;)
    {
        engine::Object* demo = demoTrf.Get();
        CharacterSettings* player = state.playerChSet.Get();
        if (!demo || !player) co_return;
        const engine::Object* source = nullptr;
        // The player leads each group of 20, walkers 0, 20, 40 and so on. Depth falls by 0.02 per
        // walker, from -0.02 to -0.40, so walkers in a group do not share a depth; then it starts
        // over.
        if (count % 20 == 0)
        {
            source = &player->GetObject();
            z = 0.0f;
        }
        else if (demo->Children().size() > 49 && previous.Get())
            source = previous.Get();
        else if (engine::Object* friends = state.FriendsTrf.Get(); friends && !friends->Children().empty())
        {
            const auto& children = friends->Children();
            const int last = static_cast<int>(children.size()) - 1;
            // A lone child is taken directly, since RandomInt(0, -1) would break the lo <= hi
            // rule.
            source = children[static_cast<std::size_t>(last == 0 ? 0 : RandomInt(0, last - 1))].get();
        }
        // Reached when the level has no friends to copy.
        if (!source) source = &player->GetObject();
        z -= 0.02f;
        engine::Object& walker = GetWorld().Instantiate(*source, demo);
        // Starts just past the right edge: at a width of 46, x is 24.4 and the edge is at 23.
        walker.SetLocalPosition({0.53f * screen.x, Random(-0.47f * screen.y, 0.47f * screen.y), z});
        // The copies are for show, so the colliders they bring along from the game characters are
        // switched off.
        for (auto* box : walker.GetComponentsInChildren<engine::BoxCollider>(true))
            box->SetEnabled(false);
        if (auto* sprite = walker.GetComponent<engine::SpriteRenderer>()) sprite->flipX = false;
        if (auto* animation = walker.GetComponent<engine::SpriteAnimator>()) animation->Play();
        walker.AddComponent<DemoAnimator>().Play(RandomInt(10, 17));
        previous = walker;
        ++count;
        co_await engine::WaitSeconds(10.0f);
    }
}

} // namespace pelluvia::Korvel2d
