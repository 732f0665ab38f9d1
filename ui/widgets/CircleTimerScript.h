#pragma once

#include "app/ButtonTypes.h"
#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/render/Color32.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Instance;
class Object;
class SlicedSprite;
class SpriteRenderer;
class Texture;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;
class IPelText;

// The round timer and progress ring. It draws a ring into a 256 x 256 texture of its own (row 0
// at the bottom, owned by the timer and freed with it), shown on a quad child "quadSprite" over
// its object. Three uses:
// - a countdown (SetCircleTimer): the ring fills clockwise from the top over the given seconds
//   while the button it belongs to (its own ButtonS_UI, else its parent's) is disabled; at the
//   end the button comes back and this timer's end event fires once;
// - a text countdown (SetStartTime + timStart): "MM:SS" counting down in a text, red at or below
//   a threshold; in periscope mode the object swings about its vertical axis instead of drawing;
// - a progress ring (UpdateProgress 0..100) or a breathing spinner sector (UpdateSector).
// Angles are degrees counter-clockwise from +x; times are seconds of scaled frame time.
class CircleTimerScript : public PelluviaBehaviour
{
public:
    static constexpr int texSize = 256;

    // ---- set-up ----
    // Text mode creates the time text "letterMesh" under the timer (once).
    virtual void Init();
    // A colour of (0, 0, 0, 0) becomes the orange "e06934ff". Outside periscope mode the text
    // gets font size 18 and the ring is made (unless the texture is lazy).
    void SetShowMode(bool _isShowAsPeriscop, bool _isShowText, float parentScale = 1.0f,
                     float _radiusMaxShift = 16.0f,
                     engine::Color color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f),
                     float _radiusMinShift = 35.0f);
    // The start time as whole seconds (shown "MM:SS", minutes not limited to two digits) or as
    // text: digits of minutes, one separator, two digits of seconds. timerColor: hex, "" green.
    void SetStartTime(int timeStartSec, float RedThreshold, std::string_view timerColor = "");
    void SetStartTime(std::string_view timeStart, float RedThreshold, std::string_view timerColor = "");
    float GetCurrentTime() const { return _time; }
    // Seconds in a "minutes:seconds" text with any number of minute digits; 0 when malformed.
    static float ParseTime(std::string_view text);
    static std::string FormatTime(int minutes, int seconds);

    // ---- progress ----
    // 0..100 as a ring from the top clockwise; below 0 an empty ring, above 100 the full circle.
    void UpdateProgress(float progress, bool isSector = false);
    void UpdateSector(float progress) { UpdateProgress(progress, true); }

    // ---- countdown ----
    // timeSec < 0: reset and hide; 0: end at once (and pulse the parent button when
    // isDoBtnPingPong); > 0: count down that long. Returns this timer.
    CircleTimerScript* SetCircleTimer(int timeSec, bool isDoBtnPingPong = false,
                                      ButtonTypes setBtnTypeOnEnd = ButtonTypes::NoIcon);
    CircleTimerScript* SetTimerDone(int timeSec);
    bool IsTimerRun() const { return isTimerRun; }
    bool timPaused() const { return isTimerPaused; }
    void SetTimPaused(bool value);
    void timStart();
    void timStop();
    // Adds a subscriber to this timer's end event; the event fires once, at the end of this
    // timer, and is then cleared. Subscriptions end with `subscriber`.
    void OnEndTimer(const engine::Instance& subscriber, std::function<void()> callback);
    std::size_t EndSubscriberCount() const { return _onEndTimer.SubscriberCount(); }
    void setVisibleCircle(bool value);

    // ---- ring ----
    // The ring texture and the quad that shows it (once).
    virtual void CreateCircleTimer(float parentScale);
    // scale -777 keeps the stored scale.
    void CreateCircleTimerLazy(bool createNow, float scale);
    // From now on a countdown's ring stands on a faint full ring of its own width in `color`
    // (its alpha the track's opacity) for as long as the ring shows, so that its first
    // moments read as a ring to fill rather than a stray mark. Needs the ring made; once.
    void ShowCountdownTrack(engine::Color color);
    // The track's quad "ringTrack" just behind the ring's, or null without a track.
    engine::Object* TrackQuad() const { return trackQuad.Get(); }
    // A ring arc up to value x stepTimer x 2 degrees from the top; false when nothing new.
    bool DrawCircle(std::vector<engine::Color32>& buf, float value, float stepTimer, float radiusMin,
                    float radiusMax, engine::Color color);
    // The same radial pattern painted straight into `tex` (alpha 0.4, 0.85 and 1) up to
    // trunc(currentSec x stepTimer) degrees in steps of 0.5 degrees, without applying the texture;
    // it shares the last drawn angle with the buffer form.
    bool DrawCircle(engine::Texture& tex, float currentSec, float stepTimer, float radiusMin, float radiusMax,
                    engine::Color color);
    // The spinner arc (see UpdateSector); always true.
    bool DrawSector(std::vector<engine::Color32>& buf, float value, float stepTimer, float radiusMin,
                    float radiusMax, engine::Color color);

    // ---- reads (owners and tests) ----
    bool IsShown() const { return currentProgress > 0 || isTimerRun; }
    float Progress() const { return static_cast<float>(currentProgress); }
    bool IsSector() const { return lastSector; }
    engine::Color RingColor() const { return circleColor; }
    const std::string& TimeText() const { return sTime; }
    IPelText* TextMesh() const { return textMesh; }
    const std::vector<engine::Color32>& DrawBuffer() const { return drawBuffer; }
    const std::shared_ptr<engine::Texture>& Texture() const { return texTimer; }
    engine::Object* RingQuad() const { return tCircleTimer.Get(); }
    int AngleStartLast() const { return angleStart_last; }
    float PeriscopeAngle() const { return _angle; }
    bool IsShowAsPeriscop() const { return isShowAsPeriscop; }

    // Set in object templates: make the texture only when first drawn.
    bool isLazyTexture = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // The countdown ended: the parent button (may be null) takes the end look.
    virtual void OnEnded(ButtonS_UI* parentButton);
    void ClearBuffer();
    void ApplyBuffer();
    // The ButtonS_UI of the parent object, or null.
    ButtonS_UI* ParentButton() const;

    // For the canvas variant, which shares the fields and rules.
    std::shared_ptr<engine::Texture> texTimer;
    std::vector<engine::Color32> clear_cols;
    std::vector<engine::Color32> drawBuffer;
    IPelText* textMesh = nullptr;
    bool isShowText = false;
    bool isShowAsPeriscop = false;
    bool isInit = false;
    float radiusMaxShift = 16.0f;
    engine::Color circleColor{1.0f, 1.0f, 1.0f, 1.0f};
    float RadiusMaxTimer = 128.0f;
    int currentProgress = 0;
    engine::Handle<engine::Object> tCircleTimer;

private:
    engine::Handle<engine::Object> trackQuad;
    std::shared_ptr<engine::Texture> trackTexture;
    // The quad's size given by the object's sprite or collider when the ring was made.
    engine::Vec2 ringQuadSize{1.0f, 1.0f};

    void timResetToStart();
    void timDisable();
    void timDone();
    void PaintRadial(std::vector<engine::Color32>& buf, float angle, float radiusMin, float radiusMax,
                     engine::Color32 color) const;
    void SetTextColor(const engine::Color& color);
    // A quad child showing `texture` at the ring's size, local z `z`.
    engine::Object& CreateRingQuad(std::string_view name, std::shared_ptr<engine::Texture> texture, float z);

    std::string sTime;
    std::string sTimeStart;
    float _RedThreshold = 0.0f;
    float _time = 0.0f;
    int minutes = 0;
    int seconds = 0;
    int fraction = 0;
    int pre_sec = -1;
    bool isTimerPaused = false;
    bool isTimerRun = false;
    engine::Handle<engine::SlicedSprite> sprFonTimer;
    int texWidth = texSize;
    int texHeight = texSize;
    int timSecDef = 0;
    ButtonTypes _setBtnTypeOnEnd = ButtonTypes::NoIcon;
    float setModeParentScale = 1.0f;
    engine::Signal<> _onEndTimer;
    float _angle = 0.0f;
    int _sign = 1;
    float anim_speed = 20.0f;
    float stepTimer = 0.0f;
    int fraction_last = 0;
    int current_fraction = 0;
    int angleStart_last = 0;
    int sign = 1;
    int newSec = 0;
    float radiusMinShift = 35.0f;
    bool lastSector = false;
};

} // namespace pelluvia
