#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <vector>

namespace pelluvia
{

class ButtonS_UI;
class ItemAnim;
class Lesson;
class LessonIconController;
class PelSprite;

// The grouped-lessons overlay: it grows out of a tapped group icon of the home grid and shows
// one icon for the group's own lesson and one per grouped lesson, which download and open as the
// grid's icons do; the close button shrinks it back into the tapped icon. A dimming overlay
// swallows taps beside the panel. One at a time (instance); built under the home screen's object
// at depth -10, in front of the grid. The panel is (W - p) x (W + 2p) in the screen's middle (W
// the screen width, p the padding unit), its close button 4p square on its top edge; where the
// room between the home screen's bars is lower, the whole panel shows at a smaller scale, its
// close button kept a finger's size. Taps are polled only once the opening animation has ended.
// Main thread.
class LessonsGroup final : public PelluviaController
{
public:
    static constexpr float animDuration = 0.5f;

    static inline engine::Handle<LessonsGroup> instance;

    // The overlay, made (object "LessonsGroupObj" under the home screen) when there is none.
    static LessonsGroup* Instance();
    // The overlay, or nullptr while none exists.
    static LessonsGroup* InstanceOrNull() { return instance.Get(); }
    static bool IsInstance() { return instance.IsAlive(); }
    static void DestroyInstance();

    // Builds and opens the panel for these lesson numbers (the group's own lesson first),
    // growing out of tappedIcon. Numbers the catalogue does not know are left out.
    void CreateIconsList(engine::Object& tappedIcon, const std::vector<int>& lessonsIds);
    // Closes the panel with its animation; it is destroyed at the end.
    void HideAndDestroy();
    // The panel's icon showing that very lesson object, or nullptr.
    LessonIconController* GetLessonIconController(const Lesson& lesson) const;

    bool IsShown() const { return isShown; }
    float FitScaleApplied() const { return fitScale; }
    const std::vector<engine::Handle<LessonIconController>>& IconCtrls() const { return iconCtrls; }
    engine::Object* Area() const { return areaTrf.Get(); }
    ButtonS_UI* CloseButton() const;

    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::Object> areaTrf;
    std::vector<engine::Handle<LessonIconController>> iconCtrls;
    engine::Handle<ButtonS_UI> closeBtnS;
    engine::Handle<engine::Object> overlayTrf;
    engine::Handle<ItemAnim> areaItemAnim;
    engine::Handle<engine::Object> iconTrf;
    // Where the panel stands once open, in this object's space.
    engine::Vec3 shownPosition{0.0f, 0.0f, -1.0f};
    // This object's scale: 1, or less where the panel is taller than the room between the bars.
    float fitScale = 1.0f;
    // The scale at which a panel of that height, with its close button's upper half, fits the
    // room between the home screen's bars about the screen's middle, a padding clear of each.
    float FitScale(float panelHeight, float closeSide) const;
    bool isShown = false;
    bool closing = false;
};

} // namespace pelluvia
