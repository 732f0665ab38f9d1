/*
 * Builds the pull-out panel with an older lesson's icon and runs its dragging and taps. Offer
 * makes the object through CreateObj, whose CreatePrefab lays out tab, text and icon and derives
 * the hidden and shown positions; Offer then moves the panel above the stars, has
 * AnimPositionUpdate take over the new height and starts the slide. The icon comes from whoever
 * answers iconBuildAsked, through two handles filled during the raise. The static iconCtrl is
 * shared: CreatePrefab overwrites it, Update polls it for taps, and ConnectDownloads offers it to
 * download jobs.
 */
#include "player/AdditionalLessonPanel.h"

#include "app/PelluviaController.h"
#include "content/DownloadLessonAssetsController.h"
#include "settings/Localization.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/dialogs/PanelBase.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

#include <utility>

namespace pelluvia
{

namespace
{

// The framed panel's sizing, reached from the panel that carries the frame.
class PanelFrame final : public PanelBase
{
public:
    using PanelBase::CreatePrefab;
};

constexpr float slideInSeconds = 2.0f;
constexpr float infoScreenPanelHeight = 128.0f;
const engine::Color starColour{1.0f, 0.8f, 0.1f, 1.0f};

} // namespace

void AdditionalLessonPanel::ConnectDownloads(const engine::Instance& owner)
{
    // The lambda reads iconCtrl when a job asks, not when it is subscribed, so a panel built later
    // is still the one offered.
    DownloadLessonAssetsController::fallbackDisplaysWanted.Subscribe(
        owner,
        [](DownloadLessonAssetsController& job)
        {
            // Without a living lesson scene the job is offered nothing, even if iconCtrl still
            // names an icon.
            if (!engine::Instance::Resolve(PelluviaController::_LessonScene.RawSlot())) return;
            job.OfferDisplay(iconCtrl.RawSlot());
        });
}

AdditionalLessonPanel* AdditionalLessonPanel::CreateObj(engine::Object* parentTrf,
                                                        std::shared_ptr<Lesson> additionalLesson,
                                                        float panelHeight)
{
    engine::Object* object = PanelBase::CreateGO(std::string(nameObj), parentTrf, panelHeight);
    if (!object) return nullptr;
    AdditionalLessonPanel& panel = object->AddComponent<AdditionalLessonPanel>();
    panel.CreatePrefab(panelHeight, std::move(additionalLesson));
    return &panel;
}

AdditionalLessonPanel* AdditionalLessonPanel::Offer(engine::Object& screen,
                                                    std::shared_ptr<Lesson> additionalLesson, float starsTopY)
{
    AdditionalLessonPanel* panel = CreateObj(&screen, std::move(additionalLesson), infoScreenPanelHeight);
    if (!panel) return nullptr;
    // The base is the star row's top unless an optional tasks panel with a real collider height
    // exists; then it is that panel's top edge, counted up from the navigation bar. With H = 600,
    // a bar of 60 and a collider 100 high, baseY = 100 + 60 - 300 = -140.
    float baseY = starsTopY;
    if (const engine::Object* optional = screen.Find("oScoreStars/optionalTasksPanel"))
        if (const auto* box = optional->GetComponent<engine::BoxCollider>(); box && box->size.y > 0.0f)
            baseY =
                box->size.y + PelluviaController::NaviBarHeight() - 0.5f * PelluviaController::ScreenHeight;
    engine::Object& object = panel->GetObject();
    // Height() is the icon's height, not the frame's: 1.5 x 128 = 192. Half of it, 96, plus a
    // padding keeps the icon, which is taller than the frame, clear of what stands below.
    object.SetLocalPosition(
        {object.LocalPosition().x, baseY + 0.5f * panel->Height() + PelluviaController::padding, -20.0f});
    // CreatePrefab set both end positions for its own y, so they must take the new y before the
    // slide starts.
    panel->AnimPositionUpdate();
    panel->AnimToShowPanel(slideInSeconds, false);
    return panel;
}

void AdditionalLessonPanel::CreatePrefab(float panelHeight, std::shared_ptr<Lesson> lesson)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    engine::Object& panel = GetObject();
    panel.AddComponent<PanelFrame>().CreatePrefab(panelHeight);

    engine::Object* circle = panel.Find("Circle");
    const PelSprite* circleSprite = circle ? circle->GetComponent<PelSprite>() : nullptr;
    // The tab's width sets every x offset below; without a sized circle the panel height stands in
    // for it.
    const float cw = circleSprite ? circleSprite->Size().x : panelHeight;
    if (circle)
        if (PelSprite* star = PelSprite::CreateSpriteFromTexture(
                "prefStar", circle, {0.6f * cw, 0.6f * cw}, "Textures/PelluviaStar_Inner", false, false,
                engine::Vec4{0.0f}, 0.0f, engine::Anchor::MiddleCenter, false))
        {
            star->SetColor(starColour);
            engine::Object& starObject = star->GetObject();
            starObject.SetLocalPosition({0.0f, 0.0f, -1.0f});
            scoreStarTrf = starObject;
            if (IPelText* text = UTextCreate::CreateUiTextGO(&starObject, "text", false))
            {
                text->Object().SetLocalPosition({-1.0f, -4.0f, -1.0f});
                text->FontSize(30.0f);
                text->SetShadow(PelluviaController::defaultBlackColor);
                text->SetTextContainerSize(star->Size());
                text->SetText(std::string_view(""));
            }
        }

    const engine::Vec2 container{W / 3.0f - p, panelHeight - 2.0f * p};
    if (IPelText* text = UTextCreate::CreateUiTextGO(&panel, "panelText", false))
    {
        text->SetColor(PelluviaController::defaultBlackColor);
        text->SetAlignment(4);
        text->SetPivot({0.5f, 0.5f});
        text->SetTextContainerSize(container);
        text->FontSize(30.0f, 15.0f);
        text->SetText(Localization::Translate("PreviousVersion"));
        text->Object().SetLocalPosition({cw + 0.5f * p + 0.5f * container.x, 0.0f, -1.0f});
        text->Object().AddComponent<engine::BoxCollider>().size = {container.x, container.y, 1.0f};
    }

    // Set before the icon is asked for, because the scale, the icon's offset and the shown
    // position below all use it.
    addIconHeight = 1.5f * panelHeight;
    engine::Handle<LessonIconController> icon;
    engine::Handle<engine::Object> madeIcon;
    // The handles are read right after the raise, so the subscriber must fill them before it
    // returns. With no subscriber both stay empty, iconCtrl is emptied too, and the panel shows
    // just its tab and text.
    iconBuildAsked.Raise(panel, std::move(lesson), icon, madeIcon);
    iconCtrl = icon;
    iconObject = madeIcon;
    if (engine::Object* shown = madeIcon.Get())
    {
        const auto* box = shown->GetComponent<engine::BoxCollider>();
        // The icon is scaled so that its collider becomes addIconHeight wide: 192 over a box of
        // 200 gives 0.96. Without a usable box the two values are equal and the scale is 1.
        const float width = box && box->size.x > 0.0f ? box->size.x : addIconHeight;
        shown->SetLocalScale(engine::Vec3(addIconHeight / width));
        shown->SetLocalPosition({cw + p + container.x + 0.5f * addIconHeight, 0.0f, -250.0f});
    }

    const float y = PelluviaController::NaviBarHeight() - 0.5f * H + panelHeight + p;
    // Offsets run rightwards from the panel's origin. Hidden, the origin lies one tab width inside
    // the right edge; shown, it lies far enough in for the icon's right side to meet that edge.
    // With W = 960, p = 10, a tab of 128 and an icon of 192, the text is 310 wide, so hidden x =
    // 352 and shown x = 480 - 640 = -160.
    _hiddenPanelPos = {0.5f * W - cw, y};
    _shownPanelPos = {0.5f * W - (addIconHeight + cw + p + container.x), y};
    const float z = panel.LocalPosition().z;
    SetDragProperties({_shownPanelPos.x, _shownPanelPos.y, z}, {_hiddenPanelPos.x, _hiddenPanelPos.y, z},
                      DirectionMode::Horizontal);
    panel.SetLocalPosition({_hiddenPanelPos.x, _hiddenPanelPos.y, z});
}

void AdditionalLessonPanel::AnimPositionUpdate()
{
    // Has to run after each vertical move of the panel: the drag properties hold copies of the
    // positions, so changing the two fields alone would leave the drag at the old height.
    const engine::Vec3 at = GetObject().LocalPosition();
    _hiddenPanelPos.y = at.y;
    _shownPanelPos.y = at.y;
    SetDragProperties({_shownPanelPos.x, _shownPanelPos.y, at.z},
                      {_hiddenPanelPos.x, _hiddenPanelPos.y, at.z}, DirectionMode::Horizontal);
}

void AdditionalLessonPanel::ProcessAdditionalLessonIconClick()
{
    iconTapPolled.Raise(iconCtrl);
}

void AdditionalLessonPanel::Update()
{
    // The information screen's per-frame step of the panel: taps reach the icon only while the
    // panel is not dragged.
    if (!isDraggingNow) ProcessAdditionalLessonIconClick();
    // Without a camera isDraggingNow keeps its last value. It is renewed after the tap step, so a
    // tap is judged by the drag state of the previous frame.
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) return;
    isDraggingNow = DragController(camera->ScreenToWorldPoint(InputS::mousePosition()));
}

} // namespace pelluvia
