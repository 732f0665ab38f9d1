#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine
{
class Texture;
}

namespace pelluvia
{

class ButtonS;
class CrystalScrt;
class PelSprite;

// The timeline bar along the bottom of an animated story: a track with a fill for how far
// the story has got, a grey tick at the start of each part and a pulsing dot in the middle of
// the parts that hold something to tap (the story style), or, for slideshows, a slide
// thumbnail on a round backing at the start of each part that seeks there when tapped (the
// thumbnail style), a star at the track's end that lights when it is
// reached, and a caption button that switches subtitles (stored as "hideHeaderText"). A
// press or drag on the track asks the owner to seek (OnProgress, percent 0..100). The bar
// rests shown, raised above the navigation bar or hidden below the screen, moving there in
// 0.2 s. It knows nothing of what it measures. Scene units; lives under its owner's object.
class AnimStoryProgress final : public PelluviaController
{
public:
    enum class ShowMode
    {
        def = 0,
        up = 1,
        hidden = 2,
    };

    // An object "AnimStoryProgressInst" under parentTrf with the bar, hidden; disableCCBtn
    // removes the caption button for good.
    static AnimStoryProgress* CreateInstance(engine::Object& parentTrf, bool disableCCBtn);
    // The caption button of the most recently created bar; null when that bar has none or is
    // gone.
    static ButtonS* CCButton();

    // Seek requests: percent 0..100, crystal index or -1 (the track), dragging. Replaces the
    // earlier subscriber; a null callback only removes it. Ends with the subscriber.
    void SubscribeOnProgress(const engine::Instance& subscriber,
                             std::function<void(float, int, bool)> callback);
    // true when a press on the track begins, false at every pointer release. Replaces the
    // earlier subscriber; ends with the subscriber.
    void SubscribeOnSeekSet(const engine::Instance& subscriber, std::function<void(bool)> callback);
    // Number of parts placed at the default places when no timestamps were given (a negative
    // count places none). Set before Show.
    void SetDiamondCount(int value) { diamondCount = value; }
    bool isDimondsShow = true;
    bool isStarShow = true;
    // Slideshow rules: the thumbnail style (with custom textures), the edition's width factor,
    // parts placed at their starts, the first at 0 % and part i at timestamp i-1. Set before
    // Show and InitCrystallCountAndPosition.
    bool isTimeStampPointerIcon = false;

    ShowMode State() const { return state; }
    void Show(ShowMode showM);
    // The fill: min(iPercent, 100) percent of the track, never narrower than it is tall.
    void SetProgress(float iPercent);
    float Progress() const { return progress; }
    // One part per timestamp (seconds) of a timeLength story: tick at its start, dot in its
    // middle, the dot shown for the parts listed in framesWithClickAmim. An empty list
    // changes nothing.
    void InitCrystallCountAndPosition(const std::vector<float>& timestamps, float timeLength,
                                      const std::vector<int>& framesWithClickAmim);
    const std::vector<float>& DiamondPositionsPc() const { return diamondPositionsPc; }
    // The slide thumbnails, one part each (the part count becomes their number), drawn in the
    // thumbnail style when isTimeStampPointerIcon is set; null entries draw white.
    void SetDiamondCustomTextures(std::vector<std::shared_ptr<engine::Texture>> textures);
    // The crystals built, in part order (thumbnail squares or story dots).
    std::vector<CrystalScrt*> Crystals() const;
    // Dots visible now, by part.
    std::vector<bool> ShownDots() const;
    // true without a caption button.
    bool CCBtnBright() const;
    // Shows the underline, tells the subscriber and stores "hideHeaderText" = not value.
    void SetCCBtnBright(bool value);
    // Shows the underline and tells the subscriber, for this screen only: the stored flag, which
    // later stories start from, stays as the child left it.
    void ShowCCBtnBright(bool value);
    // Replaces the caption subscriber and calls it at once with CCBtnBright; ends with the
    // subscriber.
    void SubscribeOnOnCCBtnUnderline(const engine::Instance& subscriber, std::function<void(bool)> callback);
    void SetCrystalsPause(bool value);
    // Seeks to crystal idx's place on the track (not a drag); an index out of range is ignored.
    void SetProgressByCrystal(int idx);
    // Marks every crystal done (each reports its tap).
    void SetCrystalsDone();
    // Presses on the track no longer seek.
    void DisableClickOnIndicator();
    // Destroys the bar's object.
    void DestroyGO();
    bool StarLit() const { return starLit; }
    // The star stands at the track's end unless isStarShow was cleared before the last layout.
    bool StarShown() const;
    // Local y of the bar in a mode: the top edge of its panel, which shows a strip of
    // VisibleHeight above it when resting at the screen's bottom.
    float RestingY(ShowMode mode) const;
    // The edition's height of the strip (AppConfig::animProgressVisibleHeight).
    static float VisibleHeight();
    // Local y of the track and the caption button: the middle of the visible strip.
    static float StripY();
    // Room the track gives up for the speaker button.
    static constexpr float speakerButtonWidth = 50.0f;
    // Height of the panel, as a share of the screen's height.
    static constexpr float panelHeightShare = 0.153f;
    // The speaker button, shown while the voice-over cannot be heard (muted, the device's
    // volume too low, or the developer's test flag); a tap on it says why.
    bool SpeakerShown() const;
    float TrackWidth() const { return trackWidth; }
    // Local x of the speaker button on the track: just right of the star, by half its
    // collider's width.
    float SpeakerX() const;
    // The speaker button's template: a ButtonS with a box collider and a ButtonAudioVisual
    // over the speaker picture (child "speaker").
    static constexpr std::string_view speakerTemplate = "Prefabs/Tasks/Common/buttonSpeaker";

    void Update() override;

private:
    void Build(bool disableCCBtn);
    static bool SpeakerNeeded();
    // The track, star, crystals and speaker button for the room left by the buttons.
    void Layout(bool withSpeaker);
    // Star and crystals: default positions when none are set, the crystals built when none
    // exist (story dots shown for the parts in framesWithClickAmim), then placed.
    void AddStarsAndDimonds(const std::vector<int>& framesWithClickAmim);
    void AddThumbnail(engine::Object& track, std::size_t i);
    void AddStoryDot(engine::Object& track, std::size_t i, const std::vector<int>& framesWithClickAmim);
    bool ThumbnailStyle() const { return isTimeStampPointerIcon && !diamondCustomTextures.empty(); }
    // Width of the bar's area: 95 % of the screen, less in landscape and, for slideshows, by
    // the edition's factor.
    float AreaWidth() const;
    void PlaceCrystals();
    float TrackPercentAt(engine::Vec3 worldPoint) const;
    void SetProgressPct(float percent, int idx, bool isDrag);
    // A crystal was tapped or marked done: seeks to its place.
    void OnCrystalClick(int crystalScore, float locXpos, int idx);

    ShowMode state = ShowMode::hidden;
    float trackWidth = 0.0f;
    // The track's height in portrait; landscape doubles it.
    float trackDefHeight = 0.0f;
    float trackHeight = 0.0f;
    float progress = 0.0f;
    bool starLit = false;
    bool isClickDown = false;
    float lastPointerX = 0.0f;
    engine::Handle<PelSprite> panelSpr;
    engine::Handle<engine::Object> indBorder;
    engine::Handle<PelSprite> sprIndicator;
    engine::Handle<PelSprite> starTrf;
    // This bar's caption button; ccBtn is the latest bar's.
    engine::Handle<ButtonS> ownCCBtn;
    static inline engine::Handle<ButtonS> ccBtn;
    engine::Handle<engine::Object> ccBtnUnderline;
    engine::Handle<PelSprite> grooveSpr;
    engine::Handle<engine::Object> buttonSpeaker;
    float ccBtnSide = 0.0f;
    bool isMuteAllPrev = false;
    engine::Signal<bool> OnCCBtnUnderline;
    engine::Signal<float, int, bool> OnProgress;
    engine::Signal<bool> OnSeekModeSet;
    int diamondCount = 3;
    std::vector<float> diamondPositionsPc;
    std::vector<std::shared_ptr<engine::Texture>> diamondCustomTextures;
    std::vector<engine::Handle<CrystalScrt>> diamondScrts;
    std::vector<engine::Handle<engine::Object>> pausePointsSprs;
    engine::TweenHandle move;
    engine::TweenHandle speakerMove;
};

} // namespace pelluvia
