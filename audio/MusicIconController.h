#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;
class CircleTimerScript;
class IPelText;
class Lesson;

// One item of the music scene's list (a track or an audio story), on an item object built
// from the scene's template: children "Frame/Score" (the price), "Frame/Status" (the status
// sprite renderer with the sprites "playIcon" and "pauseIcon", and the progress ring),
// "Download" (the download timer and "arrow_down"), "refresh" (the replay button) and "Icon",
// and a box collider that gives the icon's size. Children the template lacks are skipped.
// Lengths are scene units, progress 0..100. Main thread only.
class MusicIconController final : public PelluviaBehaviour
{
public:
    enum class StatusA
    {
        Stop = 0,
        Play = 1,
        Pause = 2,
    };

    engine::Handle<engine::Object> ScoreObj;
    engine::Handle<engine::Object> statusObj;
    engine::Handle<engine::Object> downloadObj;
    engine::Handle<CircleTimerScript> circleTimerScript;
    engine::Handle<ButtonS_UI> buttonReplay;
    // Set by the music scene.
    engine::Handle<ButtonS_UI> shareBtn;
    // Set by the music scene when the item's file is present.
    bool isDownloded = false;
    engine::Handle<engine::Object> simpleTimerObj;
    std::function<void(int iconIdx)> OnReplayClick;
    int iconIdx = -1;

    // The title, subtitle and price texts; "" before Init, and a subtitle that repeats the title is "".
    std::u16string DiscriptText() const;
    std::u16string DiscriptSubText() const;
    const std::string& MediaFilePath() const { return filePath; }

    StatusA Status() const { return status; }
    void SetStatus(StatusA value) { SetSpriteForStatus(value); }
    // "pauseIcon" while playing (replay hidden), "playIcon" otherwise; replay shown only paused.
    void SetSpriteForStatus(StatusA value);

    // Texts, the icon picture (asked of Storage.GetTexture) and the file path.
    void Init(std::string_view texPath, std::string_view filePath_, std::u16string_view discription,
              std::u16string_view subDiscription);
    // Play progress on the ring: below 0 clears it, above 100 is ignored.
    void UpdatePlayProgress(float progress);
    // Download progress on the download timer.
    void UpdateProgress(float progress);
    void SetScore(std::u16string_view text);
    std::u16string GetScore() const;
    // The item is opened: the price goes.
    void Paid();
    void CanBeShared();
    void SubscribeOnReplayClick(int idx, std::function<void(int iconIdx)> callback);
    // Shows the waiting timer and checks every 0.1 s (at most 90000 times) until the file is
    // there, then removes the timer.
    engine::Routine TestOnFileExist(std::string path);
    // The download arrow pulses (1.25 and back in 0.2 s, endlessly) or rests at scale 1.
    void AnimateDownloadIcon(bool animate);

    // The music scene lays its items out in one column.
    static int IconsColumnCount() { return 1; }
    static std::string GetIconPathForLesson(const Lesson& lesson_, std::string_view resolution);

    void Awake() override;
    void Update() override;

private:
    IPelText* TextOn(const engine::Handle<engine::Object>& object) const;
    IPelText* MakeText(engine::Object& parent, std::string name, engine::Vec3 position);
    void ShowIcon(std::shared_ptr<engine::Texture> texture);

    StatusA status = StatusA::Stop;
    std::string filePath;
    engine::Handle<engine::Object> discriptText;
    engine::Handle<engine::Object> discriptSubText;
    engine::Handle<engine::Object> scoreText;
};

} // namespace pelluvia
