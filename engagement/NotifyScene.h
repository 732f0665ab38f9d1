#pragma once

#include "content/tasks/storyFrame.h"
#include "tasks/stories/SystemScene.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ButtonS_UI;
class WheelAiming;

// The reminder prompt: a wheel of reminder hours (22:00 down to 7:00, "at this time" and
// "never") with a confirm and a cancel button under a title and a subtitle bubble. Confirming
// stores the minute of the day in "notifyMinute" (-2 for never) and replies "timeSet" with the
// hour; cancelling replies "nothanks" (and stores -2) when no time was ever chosen, else
// "cancel". The shell then asks for push permission and schedules the reminders.
//
// Scene units (PelluviaController: W, H); times in seconds; local time of day for the
// reminder. Lives on the notify lesson's task object. Main thread only.
class NotifyScene final : public SystemScene
{
public:
    static constexpr int wheelEntries = 18;
    static constexpr int anyTimeIndex = 16;
    static constexpr int neverIndex = 17;
    static int WheelIndexToHour(int idx) { return 22 - idx; }
    static int HourToWheelIndex(int hour) { return 22 - hour; }
    // The wheel entry shown first for a stored "notifyMinute".
    static int InitialIndex(int notifyMinute);
    // "10:00 PM" for the languages "en" and "gb", else "22:00".
    static std::string HourText(int hour, std::string_view language);
    // The reply's parameter for a time of day: "22.00", "9.05".
    static std::string TimeParam(int hour, int minute);

    void SetBubbles(Task::Area& areaData, int index) override;
    void SetImage(std::shared_ptr<engine::Texture> texture, const storyImage& image, int index) override;
    void SetText(const storyImage& image) override;
    void InitScene() override;
    std::string sceneName() const override { return "notify"; }
    void Update() override;

    // Confirm with the wheel's selection at this local time of day (tests pass their own).
    void Confirm(int hourNow, int minuteNow);
    void Cancel();

    // ---- state (tests) ----
    std::string confirmtxt = "Remind me";
    std::string denytxt = "Don't remind";
    std::string nothankstxt = "No, thanks!";
    std::string canceltxt = "Cancel";
    std::string anytimetxt = "At this time";
    std::string nevertxt = "---";
    bool isButtonNoThanks = false;
    std::string sHour;
    int selectedHourIndex = -1;
    std::vector<storyFrame> movCamFrames;
    engine::Handle<WheelAiming> wheel3d;
    engine::Handle<ButtonS_UI> confirmBtn;
    engine::Handle<ButtonS_UI> cancelBtn;
    engine::Handle<engine::Object> confirmIcon;
    engine::Handle<engine::Object> notifyTrf;
    bool closing = false;

private:
    void SetClockControl();
    engine::Routine InitButtonsAndPlayVoice();
    void CloseWith(bool isHelping, std::string response, std::string param);
};

} // namespace pelluvia
