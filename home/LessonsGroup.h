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
// in front of the grid, the panel with its close button wholly between the home screen's bars
// (its icons scaled to fit). Taps are polled only once the opening animation has ended. Main thread.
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
    // The panel's icon showing that lesson (same number and language), or nullptr.
    LessonIconController* GetLessonIconController(const Lesson& lesson) const;

    bool IsShown() const { return isShown; }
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
    // Where the panel stands once open, in this object's space: between the home screen's bars.
    engine::Vec3 shownPosition{0.0f, 0.0f, -1.0f};
    bool isShown = false;
    bool closing = false;
};

} // namespace pelluvia
