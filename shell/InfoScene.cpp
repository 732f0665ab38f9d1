/*
 * Builds the info screen: a list of captioned buttons, some of them depending on the app
 * configuration, feature flags and the player's role, and a row of social icons.
 * CreateSceneInstance makes the panel, adds the scene to it and calls InitScene for the layout.
 * The social icons and the statistics button do not open the browser themselves: they raise
 * gateAsked, and OnGateResult opens the page when it is called with a pass. The icons come from
 * the frame template, so RegisterTemplates has to run before the screen is built.
 */
#include "shell/InfoScene.h"

#include "app/AppConfig.h"
#include "app/BackController.h"
#include "app/ColorUtils.h"
#include "app/PlatformAPIs.h"
#include "app/ProductSite.h"
#include "content/Lesson.h"
#include "engagement/LabScene.h"
#include "platform/SystemBrowser.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace pelluvia
{
namespace
{

constexpr std::string_view frameCollection = "FrameCollection";

bool IsTeacher()
{
    return Settings::PlayerRole() == "teacher";
}

} // namespace

void InfoScene::RegisterTemplates(engine::Templates& templates)
{
    templates.Register(std::string(frameTemplatePath),
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           engine::Object& frame = world.CreateObject("FrameCollection", parent);
                           auto& sprite = frame.AddComponent<engine::SlicedSprite>();
                           // Only a default picture: CreateSocialButtons replaces it with the one
                           // named after the site, and an icon whose name has no picture in the
                           // collection keeps this one.
                           if (auto picture = WidgetParts::CollectionSprite(
                                   world, frameCollection, "texture_stroke", engine::Anchor::MiddleCenter))
                               sprite.SetSprite(std::move(picture));
                           return frame;
                       });
}

// Returns null when there is no current world or the panel could not be made, so callers have to
// check the result.
engine::Object* InfoScene::CreateSceneInstance(std::string_view sTitle)
{
    if (!engine::World::Current()) return nullptr;
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const engine::Vec2 panelSize{W - 2.0f * p, H - 2.0f * p};
    engine::Object* objects = PelluviaController::oObjects.Get();
    PelSprite* panel =
        PelSprite::CreateSpriteFromCollection("InfoPanel", objects, panelSize, "ButtonIconCollection",
                                              PelluviaController::IsNewNavi ? "panelBorder" : "circleR40",
                                              false, false, 0.5f, 1.0f, engine::Anchor::MiddleCenter, false);
    if (!panel) return nullptr;
    panel->GetObject().SetLocalPosition({0.0f, 0.0f, -200.0f});
    InfoScene& scene = panel->GetObject().AddComponent<InfoScene>();
    // Measured from the panel's centre: up from the bottom edge by a margin of 2p and half a
    // button. With p = 10, a panel 400 high and a button 60 high this gives 20 - 200 + 30 = -150.
    scene.naviBtnPosY = 2.0f * p - panelSize.y / 2.0f + scene.buttonSize.y / 2.0f;
    scene.CreateBaseObj("InfoScene", objects, {0.0f, 0.0f, -200.0f}, panelSize, std::string(sTitle), false,
                        false, true, true, false, {});
    // Comes after CreateBaseObj, which receives the title: the layout starts from the title's
    // bottom edge and also moves the title text.
    scene.InitScene();
    return &scene.GetObject();
}

void InfoScene::InitScene()
{
    const float W = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    const bool teacher = IsTeacher();
    const bool share = AppConfig::EnableShareButtons;

    buttonShiftYpos = 2.0f * p;
    engine::Object& column = GetWorld().CreateObject("Buttons", &GetObject());
    column.SetLocalPosition({0.0f, titleBottomYPos, -2.0f});
    scrollAreaTrf = column;

    // The same lpos goes through each button call and its last y gives the scroll height below, so
    // the order of the calls is the order of the list. With buttons 80 high and p = 10 it starts
    // at y = 30.
    engine::Vec3 lpos{0.0f, btnWithLabelSize.y / 2.0f - p, -1.0f};
    CreateButtonWithLabel(ButtonTypes::About, "About", lpos,
                          [](const std::string&) { PelluviaController::LoadAbout(); });
    CreateButtonWithLabel(ButtonTypes::Rules, "HowToPlay", lpos,
                          [](const std::string&) { PelluviaController::LoadHowToPlay(); });
    if (share)
    {
        // The platform changes only the button's type, not its caption or action; every name other
        // than "android" gets the iOS variant, desktop included.
        const ButtonTypes shareType =
            PlatformAPIs::PlatformName() == "android" ? ButtonTypes::ShareAndroid : ButtonTypes::ShareiOS;
        butShare = CreateButtonWithLabel(shareType, "ShareWithFriends", lpos,
                                         [this](const std::string&)
                                         {
                                             // The new scene is loaded first and this screen
                                             // destroyed last, since the handler still works
                                             // through this object.
                                             PelluviaController::LoadShareScene();
                                             GetWorld().Destroy(GetObject());
                                         });
        // When the flag hides the button, butRate stays empty, and EnableSysSceneButtons passes a
        // null button on for it.
        if (!Features::HasFlag("hideRateButton"))
            butRate = CreateButtonWithLabel(ButtonTypes::Rate, "RateApp", lpos,
                                            [this](const std::string&)
                                            {
                                                PelluviaController::LoadRateScene();
                                                GetWorld().Destroy(GetObject());
                                            });
        if (teacher)
            butStat =
                CreateButtonWithLabel(ButtonTypes::Stat, "TeacherStats", lpos,
                                      [this](const std::string&) { AskGate(GateTarget::TeacherStats, ""); });
        if (!Features::HasFlag("hideSupportUsBtn"))
            supportUsBtn = CreateButtonWithLabel(
                ButtonTypes::Donate, "SupportUs", lpos,
                [](const std::string&)
                {
                    // The mode is set before the scene is loaded, so that the scene finds it
                    // already in place. Unlike share and rate, this handler leaves the info screen
                    // standing.
                    LabScene::SetDonationMode(true);
                    PelluviaController::LoadLabScene();
                },
                ButtonColors::Yellow);
        // Must follow the creation of the share button, whose width sets the width of the icon
        // row. The same offset from bottomAreaTopYPos bounds the teacher's scroll view below, so
        // the two have to change together.
        CreateSocialButtons(bottomAreaTopYPos + 155.0f);
    }

    // Runs once the optional buttons exist too, so that their captions are included.
    FitListCaptions();

    if (teacher)
    {
        // The view reaches from the title's bottom edge down to the top of the social row: with
        // the title's bottom at 300 and bottomAreaTopYPos at -300 it is 300 - (-145) = 445 high.
        const float viewH = titleBottomYPos - (bottomAreaTopYPos + 155.0f);
        AddScroller(column, {W, viewH}, true, true, 0.0f);
        // The scroll view's masks reach the screen's edges: the title stays in front of them.
        if (engine::Object* title = textUIScpt.Get())
            title->SetLocalPosition({title->LocalPosition().x, title->LocalPosition().y, -10.0f});
        // lpos.y runs downwards, so its absolute value is the length of the list, to which one
        // button height is added: -370 with buttons 80 high gives 450.
        if (ScrollingHelper* scroll = Scroll())
            scroll->UpdateContentSize({scrollViewSize.x, std::abs(lpos.y) + btnWithLabelSize.y}, true, 0.0f);
    }

    EnableSysSceneButtons();
    if (auto* resources = GetWorld().GetSystem<engine::Resources>()) resources->UnloadUnusedAssets();
    // Cleared as the last step, so that a block set earlier does not end while the screen is still
    // being built.
    BackController::isBackPrevent = false;
}

void InfoScene::EnableSysSceneButtons()
{
    // Whether a button is shown as enabled depends on its scene being downloaded at the moment of
    // this call; a download that ends later shows only after another call. The plate colour is the
    // one the button has when enabled.
    const auto enable = [](const engine::Handle<ButtonS_UI>& button, SystemLesson scene, ButtonColors plate)
    { ShowListButtonEnabled(button.Get(), Lesson::IsSystemSceneDownloaded(scene), plate); };
    enable(butShare, SystemLesson::ShareScene, ButtonColors::Blue);
    enable(butRate, SystemLesson::RateScene, ButtonColors::Blue);
    enable(supportUsBtn, SystemLesson::LabScene, ButtonColors::Yellow);
}

std::vector<std::string> InfoScene::SocialNames()
{
    const std::string key = Settings::Language() == "ru" ? "socialPagesList.ru" : "socialPagesList";
    const std::string list = Features::GetString(key, "");
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size())
    {
        // After the last comma find returns npos, which min turns into the list's size, so the
        // last name is cut out too and the next start ends the loop. "a,,b" gives "a" and "b":
        // empty pieces are skipped, but spaces are kept.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) names.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    // An empty list, or one of commas alone, falls back to these four, so the result always holds
    // at least one name.
    if (names.empty()) names = {"facebook", "instagram", "youtube", "vk"};
    return names;
}

// Gives the centre of icon i when n icons of width s fill a row of width a centred on 0, the outer
// icons touching its ends. For n = 4, a = 350 and s = 50 the gap is 150 / 3 = 50, the step f is
// 100, and the centres are -150, -50, 50 and 150.
float InfoScene::SocialIconX(int i, int n, float a, float s)
{
    // A single icon has no spacing to spread: it goes in the middle of the row.
    if (n <= 1) return 0.0f;
    const float f = s + (a - s * static_cast<float>(n)) / static_cast<float>(n - 1);
    return s / 2.0f - a / 2.0f + f * static_cast<float>(i);
}

// A standard exception ends only this row: it is logged here, what was built so far stays, and
// InitScene goes on with the rest of the screen.
void InfoScene::CreateSocialButtons(float posY)
{
    try
    {
        const float W = PelluviaController::ScreenWidth;
        const float p = PelluviaController::padding;
        const bool newNavi = PelluviaController::IsNewNavi;
        // Kept in the member because OnGateResult later checks the returned name against it.
        socialNames = SocialNames();
        const int n = static_cast<int>(socialNames.size());
        const float shareWidth = butShare ? butShare->ButtonWidth() : btnWithLabelSize.x;
        const float aspect = PelluviaController::safeAspect;
        // Fewer than four icons use three quarters of the share button's width, and an aspect
        // above 0.5 narrows the row further: width 400, three icons and aspect 0.625 give 400 *
        // 0.75 * 0.8 = 240. An aspect of 0 would divide by zero, so it counts as factor 1.
        const float a = shareWidth * (n < 4 ? 0.75f : 1.0f) *
                        std::clamp(aspect != 0.0f ? 0.5f / aspect : 1.0f, 0.0f, 1.0f);
        const float s = 5.0f * p;
        engine::World& world = GetWorld();

        engine::Object& area = world.CreateObject("socialArea", &GetObject());
        area.AddComponent<engine::BoxCollider>().size = {a, s, 0.0f};
        // The area's centre lies s / 2 + 4.5p below posY; the upper line is placed that same
        // distance above the centre and so falls exactly on posY.
        area.SetLocalPosition({0.0f, posY - s / 2.0f - 4.5f * p, -p});

        const engine::Vec2 lineSize{(W - 2.0f * p) - (newNavi ? 6.0f * p : 0.0f), 0.1f * p};
        const PelluviaColors lineColor = newNavi ? PelluviaColors::BrownTransp : PelluviaColors::BlackTransp;
        if (engine::Object* line =
                TaskUtils::CreatePanel(&area, {0.0f, s / 2.0f + 4.5f * p, -5.0f}, lineSize, 0.0f, lineColor))
        {
            line->SetName("line");
            if (engine::Object* copy = TaskUtils::CreatePanel(&area, {0.0f, -s / 2.0f - 2.0f * p, -5.0f},
                                                              lineSize, 0.0f, lineColor))
                copy->SetName("line");
        }

        if (IPelText* heading = UTextCreate::CreateUiTextGO(&area, "Socials", true))
        {
            heading->SetTextContainerSize({0.9f * (W - 2.0f * p), 45.0f});
            heading->SetCanvasOverrideSorting(true);
            heading->FontSize(30.0f);
            heading->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
            heading->Object().SetLocalPosition({0.0f, s / 2.0f + 2.5f * p, -1.0f});
            heading->SetAlignment(7);
            heading->SetText(Localization::Translate("follow_us"));
        }

        const auto& templates = world.GetOrAddSystem<engine::Templates>();
        // Checked after the lines and the heading are made, so without the template the row still
        // shows those, only without icons.
        if (!templates.Has(frameTemplatePath))
        {
            engine::Log::Warning("Create social buttons --- imagePref = null !");
            return;
        }
        for (int i = 0; i < n; ++i)
        {
            const std::string& name = socialNames[static_cast<std::size_t>(i)];
            engine::Object* icon = templates.Instantiate(frameTemplatePath, &area);
            // Positions depend on i alone, so an icon that could not be made leaves a gap and the
            // others keep their places.
            if (!icon)
            {
                engine::Log::Warning("Create social buttons --- imageObj = null !");
                continue;
            }
            icon->SetName(name);
            if (auto* sprite = icon->GetComponent<engine::SlicedSprite>())
            {
                if (auto picture = WidgetParts::CollectionSprite(world, frameCollection, name,
                                                                 engine::Anchor::MiddleCenter))
                    sprite->SetSprite(std::move(picture));
                sprite->anchor = engine::Anchor::MiddleCenter;
                sprite->border = engine::Vec4(0.0f);
                sprite->dimensions = {s, s};
                sprite->color = ColorUtils::Theme(PelluviaColors::TextDefault);
            }
            // The spacing is computed with the full s, so the smaller scale widens the gaps: an
            // icon with s = 50 is drawn 40 wide.
            icon->SetLocalScale(engine::Vec3(0.8f, 0.8f, 1.0f));
            icon->AddComponent<engine::BoxCollider>().size = {s, s, 0.0f};
            icon->SetLocalPosition({SocialIconX(i, n, a, s), -4.0f, -1.0f});
            // The capture copies the name, so the handler does not depend on the loop's reference
            // into socialNames.
            icon->AddComponent<ButtonS>().SubscribeOnButtonClick(
                *this, ButtonS::NameHandler([this, name](const std::string&) { OnClickSocialBtns(name); }));
        }
    }
    catch (const std::exception& error)
    {
        engine::Log::Warning(std::string("Create social buttons --- error: ") + error.what());
    }
}

void InfoScene::OnClickSocialBtns(const std::string& name)
{
    AskGate(GateTarget::Social, name);
}

// Only raises the question and opens nothing. Target and name travel with the event so that the
// answer can bring them back to OnGateResult; both targets are asked with the same two texts.
void InfoScene::AskGate(GateTarget target, const std::string& name)
{
    gateAsked.Raise(*this, target, name, Localization::Translate("captcha_social_title"),
                    Localization::Translate("captcha_social_note"));
}

void InfoScene::OnGateResult(bool passed, GateTarget target, const std::string& name)
{
    if (!passed) return;
    if (target == GateTarget::TeacherStats)
    {
        // Without a configured address the product site's start page opens instead.
        SystemBrowser::Open(Features::GetString("urlTeachersStat", ProductSite::baseUrl));
        return;
    }
    // The name comes back from outside and becomes part of the address, so only one from this
    // screen's own list is accepted: "youtube" leads to "/to/youtube" on the product site, an
    // unknown name to nothing.
    if (std::find(socialNames.begin(), socialNames.end(), name) == socialNames.end()) return;
    SystemBrowser::Open(std::string(ProductSite::baseUrl) + "/to/" + name);
}

void InfoScene::OnClickHomeBtn(int id)
{
    PelluviaController::LoadHome(false);
    // Comes last, because the call reaches the world through this screen's own object.
    GetWorld().Destroy(GetObject());
}

} // namespace pelluvia
