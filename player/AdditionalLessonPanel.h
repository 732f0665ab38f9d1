#pragma once

#include "tasks/toolkit/DraggingHandler.h"

#include "engine/core/Handle.h"
#include "engine/core/Instance.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <memory>
#include <string_view>

namespace pelluvia
{

class Lesson;
class LessonIconController;

// The lesson information screen's pull-out panel that offers an older version of the lesson:
// a framed panel 1.5 screen widths wide, parked at the right edge with only its round tab
// ("Circle", with a star) inside the screen; dragged (or slid) out horizontally it shows the
// text "PreviousVersion" and the older lesson's icon, whose tap opens that lesson like the home
// screen's icon. The icon belongs to the home screen's layer: the panel asks for it through
// iconBuildAsked and hands it its taps through iconTapPolled (the shell answers both). Sizes are
// scene units of the screen (W x H), p the padding unit. The panel owns its objects; it goes
// with the screen. Main thread only.
class AdditionalLessonPanel final : public DraggingHandler
{
public:
    static constexpr std::string_view nameObj = "AdditionalLessonPanelObj";

    // The lesson icon shown on the panel, or empty.
    static inline engine::Handle<LessonIconController> iconCtrl;

    // Build the older lesson's icon under the parent (not lazy, no title, a short label): the
    // subscriber stores the icon and its object.
    static inline engine::Signal<engine::Object&, std::shared_ptr<Lesson>,
                                 engine::Handle<LessonIconController>&, engine::Handle<engine::Object>&>
        iconBuildAsked;
    // Each frame the panel is not dragged: the icon handles a completed tap
    // (LessonIconController.UpdateClickIcon).
    static inline engine::Signal<const engine::Handle<LessonIconController>&> iconTapPolled;

    // While the lesson screen is shown, offers the panel's icon to every download job that
    // starts with no icon of its own, for as long as `owner` lives.
    static void ConnectDownloads(const engine::Instance& owner);

    // The framed panel `nameObj` under parentTrf with this component, built for the older
    // lesson; null without a world.
    static AdditionalLessonPanel* CreateObj(engine::Object* parentTrf,
                                            std::shared_ptr<Lesson> additionalLesson, float panelHeight);
    // The information screen's offer: the panel (height 128) stands above the star row (or
    // the optional tasks panel) at starsTopY and slides in over 2 s.
    static AdditionalLessonPanel* Offer(engine::Object& screen, std::shared_ptr<Lesson> additionalLesson,
                                        float starsTopY);

    void CreatePrefab(float panelHeight, std::shared_ptr<Lesson> lesson);
    // Takes the y of both positions from the panel's place now (x kept) and sets the drag again.
    void AnimPositionUpdate();
    void ProcessAdditionalLessonIconClick();

    // The icon's size: 1.5 x the panel height.
    float Height() const { return addIconHeight; }
    engine::Vec2 HiddenPanelPos() const { return _hiddenPanelPos; }
    engine::Vec2 ShownPanelPos() const { return _shownPanelPos; }
    engine::Object* ScoreStar() const { return scoreStarTrf.Get(); }
    engine::Object* IconObject() const { return iconObject.Get(); }

    void Update() override;

private:
    engine::Handle<engine::Object> scoreStarTrf;
    engine::Handle<engine::Object> iconObject;
    float addIconHeight = 0.0f;
    engine::Vec2 _hiddenPanelPos{0.0f};
    engine::Vec2 _shownPanelPos{0.0f};
    bool isDraggingNow = false;
};

} // namespace pelluvia
