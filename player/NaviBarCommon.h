#pragma once

#include "player/INaviBar.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <array>
#include <memory>

namespace pelluvia
{

class CircleTimerScript;
class Lesson;

// What the two navigation bars (the new-style NaviBar and the old-style Navigationbar) do alike
// with their five buttons: the state both keep, the button operations of INaviBar that do not
// depend on the look, and the task screens' requests both answer. Positions are in scene units.
// A bar derives from it and builds the buttons into buttonScripts; before that every operation
// does nothing. Main thread only.
class NaviBarCommon : public INaviBar
{
public:
    // ---- INaviBar ----
    engine::Vec3 FwdButtonDefPos() const override { return fwdButtonDefPos; }
    ButtonS_UI* FwdButtonScrt() const override { return Button(4); }
    ButtonS_UI* HintButtonScrt() const override { return Button(1); }
    void SetLesson(std::shared_ptr<Lesson> value) override { lesson = std::move(value); }
    engine::Vec2 Size() const override { return size; }
    bool IsVisible() const override { return isVisible; }

    void DisableAllButtons() override;
    void DisableBackButton() override { EnableButton(0, false); }
    void DisableFwdButtonTimer() override;
    bool IsFwdButtonEnabled() const override;
    void EnableFwdButton(bool value) override { EnableButton(4, value); }
    void EnableButton(int index, bool value) override;
    void EnableHomeButton() override;
    void EnableReplayButton(bool value) override;
    void SetOnErrorMode() override;
    // With value the forward button then pulses as SetFwdButtonPingPong makes it.
    void SetScaleOnDone(bool value) override;

    // Null before the buttons are built or outside 0..4.
    ButtonS_UI* Button(int index) const;

protected:
    explicit NaviBarCommon(bool visibleAtStart) : isVisible(visibleAtStart) {}

    // A bar going away is no longer the lesson's active bar.
    void OnDestroy() override;

    // The task screens' scene question, the forward timer and the hint button's pulse, answered
    // while the bar lives (each bar adds the requests it answers in its own way).
    void ConnectCommonTaskScreens();
    // The default action of a type that both bars give alike (home, music, question, next lesson,
    // task settings) for the tap on button `index`; any other type does nothing here.
    void DefaultActionOfBothBars(ButtonTypes type, int index);
    // The forward button's countdown ring (Red, parent scale 1, shifts 16 and 35), only enabled,
    // on the faint full track that shows what it fills; stored in `timer`. Once, after the
    // buttons are built.
    void AttachForwardTimer();
    // The music button's tap: music on or off, stored, and the playback told.
    static void ToggleMusic(ButtonS_UI& button);
    // The result row without its forward button: button 3 goes to `lastPlace` (local), 1 and 2
    // share the way from button 0 to it evenly. Buttons 0 to 3 must exist.
    void SpreadResultRow(engine::Vec3 lastPlace);

    std::shared_ptr<Lesson> lesson;
    std::array<engine::Handle<ButtonS_UI>, 5> buttonScripts;
    engine::Handle<CircleTimerScript> timer;
    // World position of the forward button at the last layout.
    engine::Vec3 fwdButtonDefPos{0.0f};
    // Width and height of the bar's background.
    engine::Vec2 size{0.0f};
    bool isVisible;
};

} // namespace pelluvia
