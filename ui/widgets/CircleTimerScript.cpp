/*
 * Paints a timer ring into a pixel buffer, copies it to a texture and shows that on a child quad.
 * Two drivers feed it: Update counts _time down while the timer runs, and UpdateProgress takes a
 * percentage. Both share drawBuffer and angleStart_last, the last painted angle, so a growing ring
 * gets only its new arc; code that empties the buffer must see that the angle is reset too. A
 * finished ring countdown goes through timDone, which resets, notifies and hides. In periscope
 * mode no ring is drawn by the countdown and Update swings the object instead.
 */
#include "ui/widgets/CircleTimerScript.h"

#include "app/AppConstants.h"
#include "app/ColorUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace pelluvia
{
namespace
{

constexpr float degreesToRadians = 3.14159265358979f / 180.0f;
const engine::Color green{0.0f, 0.8f, 0.0f, 1.0f};
const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};

// Spaces are skipped and any other non-digit makes the whole result 0, so " 5" gives 5 while "-5"
// and "1a" give 0.
int ParseInt(std::string_view digits)
{
    int value = 0;
    bool any = false;
    for (const char c : digits)
    {
        if (c == ' ') continue;
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
        value = value * 10 + (c - '0');
        any = true;
    }
    return any ? value : 0;
}

} // namespace

// ---- time text ----

std::string CircleTimerScript::FormatTime(int minutesPart, int secondsPart)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutesPart, secondsPart);
    return text;
}

// "02:35" splits into 02 and 35 and gives 155; "100:05" gives 6005, since the minutes may have
// more than two digits. The separator itself is not checked, and text under four characters gives
// 0.
float CircleTimerScript::ParseTime(std::string_view text)
{
    // Two digits of seconds after one separator; everything before it is minutes.
    if (text.size() < 4) return 0.0f;
    const std::string_view secondsPart = text.substr(text.size() - 2);
    const std::string_view minutesPart = text.substr(0, text.size() - 3);
    return static_cast<float>(ParseInt(minutesPart) * 60 + ParseInt(secondsPart));
}

// ---- set-up ----

void CircleTimerScript::Start()
{
    if (!isInit) Init();
}

void CircleTimerScript::OnDestroy()
{
    if (texTimer) texTimer->Destroy();
    texTimer.reset();
    if (trackTexture) trackTexture->Destroy();
    trackTexture.reset();
}

// Meant to run once, guarded by isInit in its callers. The label is made only if isShowText is
// already set, which is why SetShowMode stores that flag before calling here.
void CircleTimerScript::Init()
{
    if (isShowText && !textMesh)
    {
        if (IPelText* text = UTextCreate::CreateUiTextGO(&GetObject(), "letterMesh", true))
        {
            textMesh = text;
            text->Object().SetLocalPosition({0.0f, 0.0f, -4.0f});
            text->SetColor(ColorUtils::HexToColor("#C30000FF"));
            engine::Vec2 box{1.0f, 1.0f};
            if (const auto* sliced = GetObject().GetComponent<engine::SlicedSprite>()) box = sliced->Size();
            text->SetTextContainerSize(box * 0.95f);
            text->SetOutline(AppConstants::defaultBlackColor);
            text->FontSize(34.0f, 28.0f);
        }
    }
    if (textMesh)
        if (engine::Object* fon = GetObject().FindChild("timerFon"))
            sprFonTimer = fon->GetComponent<engine::SlicedSprite>();
    isInit = true;
}

void CircleTimerScript::SetShowMode(bool _isShowAsPeriscop, bool _isShowText, float parentScale,
                                    float _radiusMaxShift, engine::Color color, float _radiusMinShift)
{
    isShowText = _isShowText;
    if (!isInit) Init();
    if (color.r == 0.0f && color.g == 0.0f && color.b == 0.0f && color.a == 0.0f)
        color = ColorUtils::HexToColor("e06934ff");
    radiusMaxShift = _radiusMaxShift;
    circleColor = color;
    radiusMinShift = _radiusMinShift;
    isShowAsPeriscop = _isShowAsPeriscop;
    if (isShowAsPeriscop) return;
    if (textMesh) textMesh->FontSize(18.0f);
    currentProgress = 0;
    CreateCircleTimerLazy(false, parentScale);
}

void CircleTimerScript::SetStartTime(int timeStartSec, float RedThreshold, std::string_view timerColor)
{
    SetStartTime(FormatTime(timeStartSec / 60, timeStartSec % 60), RedThreshold, timerColor);
}

void CircleTimerScript::SetStartTime(std::string_view timeStart, float RedThreshold,
                                     std::string_view timerColor)
{
    sTimeStart = timeStart;
    sTime = timeStart;
    _RedThreshold = RedThreshold;
    if (isShowText)
    {
        if (textMesh)
        {
            textMesh->SetText(timeStart);
            textMesh->SetColor(timerColor.empty() ? green : ColorUtils::HexToColor(timerColor));
        }
        else
        {
            engine::Log::Warning("textMesh = null");
        }
    }
    else if (textMesh)
    {
        textMesh->SetText(std::string_view());
    }
    _time = ParseTime(sTime);
}

// ---- ring ----

void CircleTimerScript::CreateCircleTimer(float parentScale)
{
    isShowAsPeriscop = false;
    if (texTimer) return;
    texTimer = std::make_shared<engine::Texture>(texSize, texSize);
    texTimer->name = "CircleTimer";
    // clear_cols stays blank and is the source for emptying drawBuffer. It has no elements until
    // this point, which the reset code tests for.
    clear_cols.assign(static_cast<std::size_t>(texSize * texSize), engine::Color32{0, 0, 0, 0});
    drawBuffer = clear_cols;
    texWidth = texSize;
    texHeight = texSize;
    texTimer->SetPixels32(clear_cols);
    texTimer->Apply();

    engine::Vec2 size{1.0f, 1.0f};
    if (const auto* sliced = GetObject().GetComponent<engine::SlicedSprite>())
    {
        size = sliced->Size();
    }
    else
    {
        const engine::BoxCollider* box = GetObject().GetComponent<engine::BoxCollider>();
        if (!box && GetObject().Parent()) box = GetObject().Parent()->GetComponent<engine::BoxCollider>();
        if (box) size = {box->size.x, box->size.y};
        size *= 1.1f;
    }
    RadiusMaxTimer = 128.0f;
    // A 64 x 64 button with parentScale 1 gets a 70 x 70 quad, which CreateRingQuad scales by 1.05
    // to 73.5. Radii such as RadiusMaxTimer are texture pixels and do not change with this size.
    ringQuadSize = {size.x * parentScale + 6.0f, size.y * parentScale + 6.0f};
    tCircleTimer = &CreateRingQuad("quadSprite", texTimer, -0.5f);
}

engine::Object& CircleTimerScript::CreateRingQuad(std::string_view name,
                                                  std::shared_ptr<engine::Texture> texture, float z)
{
    engine::Object& quad = GetWorld().CreateObject(std::string(name), &GetObject());
    auto& renderer = quad.AddComponent<engine::SpriteRenderer>();
    renderer.drawMode = engine::SpriteDrawMode::Sliced;
    renderer.SetSprite(engine::Sprite::Create(std::move(texture)));
    renderer.size = ringQuadSize;
    renderer.color = ColorUtils::white;
    quad.SetLocalScale({1.05f, 1.05f, 1.0f});
    quad.SetLocalPosition({0.0f, 0.0f, z});
    return quad;
}

void CircleTimerScript::ShowCountdownTrack(engine::Color color)
{
    // The track copies the ring's texture size and quad size, so the ring must exist first. A
    // second call changes nothing, not even the colour.
    if (!tCircleTimer || trackQuad) return;
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(texWidth * texHeight),
                                        engine::Color32{0, 0, 0, 0});
    // PaintRadial writes its own alpha per pixel, so the requested alpha is applied through the
    // renderer colour below instead.
    const engine::Color32 tint = engine::Color32::From({color.r, color.g, color.b, 1.0f});
    // At the outer radius of 112 a step of 0.2 degrees moves about 0.4 pixels, fine enough to
    // leave no gaps between radials.
    for (float angle = 0.0f; angle < 360.0f; angle += 0.2f)
        PaintRadial(pixels, angle, RadiusMaxTimer - 30.0f, RadiusMaxTimer - 16.0f, tint);
    trackTexture = std::make_shared<engine::Texture>(texWidth, texHeight);
    trackTexture->name = "CircleTimerTrack";
    trackTexture->SetPixels32(pixels);
    trackTexture->Apply();
    // Between the button's face and the filling ring.
    engine::Object& quad = CreateRingQuad("ringTrack", trackTexture, -0.25f);
    if (auto* renderer = quad.GetComponent<engine::SpriteRenderer>())
        renderer->color = {1.0f, 1.0f, 1.0f, color.a};
    quad.SetActive(isTimerRun && !isShowAsPeriscop);
    trackQuad = &quad;
}

void CircleTimerScript::CreateCircleTimerLazy(bool createNow, float scale)
{
    // Once the texture exists, later calls are ignored, a new scale included. A scale of -777
    // means keep the stored one.
    if (texTimer) return;
    if (scale != -777.0f) setModeParentScale = scale;
    if (!isLazyTexture || createNow) CreateCircleTimer(setModeParentScale);
}

// Paints one radial line, with 90 degrees along +y. Pixels are overwritten, not blended, so
// overlapping radials do no harm. The two innermost pixels are softened to about 40% and 85%: for
// a band of 98 to 112, radii 98 and 99 are soft and 100 to 111 opaque.
void CircleTimerScript::PaintRadial(std::vector<engine::Color32>& buf, float angle, float radiusMin,
                                    float radiusMax, engine::Color32 color) const
{
    const float c = std::cos(angle * degreesToRadians);
    const float s = std::sin(angle * degreesToRadians);
    const auto put = [&](float r, std::uint8_t alpha)
    {
        const int x = static_cast<int>(r * c + static_cast<float>(texWidth) / 2.0f);
        const int y = static_cast<int>(r * s + static_cast<float>(texHeight) / 2.0f);
        if (x < 0 || y < 0 || x >= texWidth || y >= texHeight) return;
        const std::size_t index = static_cast<std::size_t>(y * texWidth + x);
        if (index < buf.size()) buf[index] = {color.r, color.g, color.b, alpha};
    };
    put(radiusMin, 0x66);
    put(radiusMin + 1.0f, 0xD8);
    for (float r = radiusMin + 2.0f; r - radiusMin < radiusMax - radiusMin; r += 1.0f)
        put(r, 0xFF);
}

bool CircleTimerScript::DrawCircle(std::vector<engine::Color32>& buf, float value, float step,
                                   float radiusMin, float radiusMax, engine::Color color)
{
    // step is half the degrees per unit of value, hence the doubling. Progress 50 with step 1.8
    // gives a = 180, and the arc runs from 91.8 down to -88.2. In a countdown of 10 s, step is
    // 0.18 per hundredth, so 250 hundredths give 90 degrees.
    const int a = static_cast<int>(value * step * 2.0f);
    // Changes below a whole degree paint nothing, and false spares the caller the texture upload.
    // A smaller angle paints no pixels either, as from then lies below to, so the caller has to
    // clear the buffer before going back.
    if (a == angleStart_last) return false;
    const engine::Color32 tint = engine::Color32::From(color);
    const float from = 90.0f + step - static_cast<float>(angleStart_last);
    const float to = 90.0f + step - static_cast<float>(a);
    for (float t = from; t > to; t -= 0.2f)
        PaintRadial(buf, t, radiusMin, radiusMax, tint);
    angleStart_last = a;
    return true;
}

bool CircleTimerScript::DrawCircle(engine::Texture& tex, float currentSec, float step, float radiusMin,
                                   float radiusMax, engine::Color color)
{
    // No doubling here: step is the full degrees per unit. Pixels go straight to the texture, and
    // Apply is left to the caller.
    const int a = static_cast<int>(currentSec * step);
    if (a == angleStart_last) return false;
    const float from = 90.0f + step - static_cast<float>(angleStart_last);
    const float to = 90.0f + step - static_cast<float>(a);
    const auto put = [&](float r, float angle, float alpha)
    {
        const int x =
            static_cast<int>(r * std::cos(angle * degreesToRadians) + static_cast<float>(tex.Width()) / 2.0f);
        const int y = static_cast<int>(r * std::sin(angle * degreesToRadians) +
                                       static_cast<float>(tex.Height()) / 2.0f);
        if (x >= 0 && y >= 0 && x < tex.Width() && y < tex.Height())
            tex.SetPixel(x, y, {color.r, color.g, color.b, alpha});
    };
    for (float t = from; t > to; t -= 0.5f)
    {
        put(radiusMin, t, 0.4f);
        put(radiusMin + 1.0f, t, 0.85f);
        for (float r = radiusMin + 2.0f; r - radiusMin < radiusMax - radiusMin; r += 1.0f)
            put(r, t, 1.0f);
    }
    angleStart_last = a;
    return true;
}

bool CircleTimerScript::DrawSector(std::vector<engine::Color32>& buf, float value, float step,
                                   float radiusMin, float radiusMax, engine::Color color)
{
    // The sector grows over one run to 100 and shrinks over the next. Growing (sign 1, newSec 0)
    // at 50: head -180, tail -100, so the arc covers -80 to -180. Shrinking (sign -1, newSec 100)
    // at 75: head -270, tail -50, arc -220 to -270.
    const int head = -static_cast<int>(value * step);
    const int tail = sign * static_cast<int>((static_cast<float>(newSec) - value) * step / 1.8f);
    // The flip follows the computation of head and tail, so it takes effect on the next draw.
    // Growing ends at 200 degrees, where shrinking begins.
    if (value >= 100.0f)
    {
        if (sign > 0)
        {
            sign = -1;
            newSec = 100;
        }
        else
        {
            sign = 1;
            newSec = 0;
        }
    }
    const engine::Color32 tint = engine::Color32::From(color);
    for (float t = static_cast<float>(head - tail); t > static_cast<float>(head); t -= 0.2f)
        PaintRadial(buf, t, radiusMin, radiusMax, tint);
    angleStart_last = head;
    return true;
}

void CircleTimerScript::ClearBuffer()
{
    // Both are reset together: with an old angle DrawCircle would skip the arc that was just
    // erased.
    drawBuffer = clear_cols;
    angleStart_last = 0;
}

void CircleTimerScript::ApplyBuffer()
{
    if (!texTimer) return;
    texTimer->SetPixels32(drawBuffer);
    texTimer->Apply();
}

void CircleTimerScript::UpdateProgress(float progress, bool isSector)
{
    const int value = static_cast<int>(progress);
    if (value == currentProgress) return;
    const int previous = currentProgress;
    currentProgress = value;
    lastSector = isSector;
    // Must come before ClearBuffer, which copies clear_cols, filled only when the texture is made.
    CreateCircleTimerLazy(true, -777.0f);
    // A rising ring is extended in place. A falling or out-of-range value needs a blank buffer,
    // and a sector needs one each time because its tail moves.
    if (value < 0 || value > 100 || value < previous || isSector) ClearBuffer();
    bool drawn = false;
    if (isSector)
        drawn = DrawSector(drawBuffer, static_cast<float>(value), 3.6f, RadiusMaxTimer - 35.0f,
                           RadiusMaxTimer - radiusMaxShift, ColorUtils::HexToColor("#e06934ff"));
    else
        drawn = DrawCircle(drawBuffer, static_cast<float>(value), 1.8f, RadiusMaxTimer - radiusMinShift,
                           RadiusMaxTimer - radiusMaxShift, circleColor);
    if (drawn) ApplyBuffer();
}

// ---- countdown ----

ButtonS_UI* CircleTimerScript::ParentButton() const
{
    const engine::Object* parent = GetObject().Parent();
    return parent ? parent->GetComponent<ButtonS_UI>() : nullptr;
}

void CircleTimerScript::timResetToStart()
{
    // _time restarts from the start text in text mode and from timSecDef otherwise, so the one in
    // use must be set before this call.
    if (isShowText)
    {
        _time = ParseTime(sTimeStart);
        if (textMesh) textMesh->SetText(sTimeStart);
    }
    else
    {
        _time = static_cast<float>(timSecDef);
    }
    if (isShowAsPeriscop) return;
    current_fraction = 0;
    if (texTimer && !clear_cols.empty())
    {
        drawBuffer = clear_cols;
        ApplyBuffer();
    }
    angleStart_last = 0;
}

// Resets and stops, yet asks for the ring to be shown and the button to take its disabled look.
// SetCircleTimer uses it as the first half of a start.
void CircleTimerScript::timDisable()
{
    if (!isInit) Init();
    timResetToStart();
    isTimerPaused = false;
    isTimerRun = false;
    if (!isShowAsPeriscop) setVisibleCircle(true);
}

// The buffer and _time are back at their start values before subscribers run, while isTimerRun is
// cleared only after them.
void CircleTimerScript::timDone()
{
    timResetToStart();
    // One-shot: subscribers of this timer only, cleared after the call.
    if (_onEndTimer.SubscriberCount() > 0)
    {
        _onEndTimer.Raise();
        _onEndTimer.Clear();
    }
    OnEnded(ParentButton());
    isTimerRun = false;
    if (!isShowAsPeriscop) setVisibleCircle(false);
}

void CircleTimerScript::OnEnded(ButtonS_UI* parentButton)
{
    if (parentButton && _setBtnTypeOnEnd != ButtonTypes::NoIcon) parentButton->ButtonType(_setBtnTypeOnEnd);
}

// Negative time cancels quietly: no callbacks, no type change. Positive time starts a countdown.
// Zero finishes at once through timDone, callbacks included, and then starts or stops the
// ping-pong.
CircleTimerScript* CircleTimerScript::SetCircleTimer(int timeSec, bool isDoBtnPingPong,
                                                     ButtonTypes setBtnTypeOnEnd)
{
    if (!isInit) Init();
    ButtonS_UI* parentButton = ParentButton();
    if (timeSec < 0)
    {
        timResetToStart();
        isTimerPaused = false;
        isTimerRun = false;
        if (!isShowAsPeriscop) setVisibleCircle(false);
        if (parentButton) parentButton->StopPingPong();
        return this;
    }
    if (timeSec > 0)
    {
        _time = static_cast<float>(timeSec);
        timSecDef = timeSec;
        // Hundredths of a second, so that the first Update measures from the full time. stepTimer
        // is half the degrees per second: 18 for 10 seconds.
        fraction_last = timeSec * 100;
        stepTimer = 180.0f / static_cast<float>(timeSec);
        // Has to precede timDisable, whose reset would otherwise take _time from the start text.
        isShowText = false;
        if (textMesh) textMesh->SetColor(ColorUtils::white);
        timDisable();
        if (!isDoBtnPingPong && parentButton) parentButton->StopPingPong();
        _setBtnTypeOnEnd = setBtnTypeOnEnd;
        isTimerPaused = false;
        isTimerRun = true;
        if (!clear_cols.empty()) drawBuffer = clear_cols;
        return this;
    }
    timDone();
    if (parentButton)
    {
        if (isDoBtnPingPong)
            parentButton->DoPingPong(1.0f, -1, true);
        else
            parentButton->StopPingPong();
    }
    return this;
}

// A start here leaves the button's look, type and ping-pong alone, unlike SetCircleTimer. A time
// below 1, negatives included, ends at once through timDone with its callbacks.
CircleTimerScript* CircleTimerScript::SetTimerDone(int timeSec)
{
    if (!isInit) Init();
    if (timeSec < 1)
    {
        timDone();
        return this;
    }
    _time = static_cast<float>(timeSec);
    timSecDef = timeSec;
    fraction_last = timeSec * 100;
    stepTimer = 180.0f / static_cast<float>(timeSec);
    isShowText = false;
    if (textMesh) textMesh->SetColor(ColorUtils::white);
    timResetToStart();
    isTimerPaused = false;
    isTimerRun = true;
    return this;
}

void CircleTimerScript::SetTimPaused(bool value)
{
    if (!isInit) Init();
    const bool resuming = isTimerPaused && !value;
    isTimerPaused = value;
    // _time equals timSecDef exactly until a tick subtracts from it, so resuming a countdown that
    // has not moved yet does not touch the button.
    if (resuming && isTimerRun && !isShowAsPeriscop && _time != static_cast<float>(timSecDef))
        setVisibleCircle(true);
}

void CircleTimerScript::timStart()
{
    isTimerPaused = false;
    isTimerRun = true;
}

void CircleTimerScript::timStop()
{
    isTimerPaused = false;
    isTimerRun = false;
    if (!isShowAsPeriscop) return;
    _angle = 0.0f;
    GetObject().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void CircleTimerScript::OnEndTimer(const engine::Instance& subscriber, std::function<void()> callback)
{
    if (callback) _onEndTimer.Subscribe(subscriber, std::move(callback));
}

void CircleTimerScript::setVisibleCircle(bool value)
{
    engine::Object* quad = tCircleTimer.Get();
    // Without a quad nothing happens, not even to the button. The quad stays active either way:
    // hiding means an enabled button, no track and, with a background, a different depth.
    if (!quad) return;
    ButtonS_UI* button = GetObject().GetComponent<ButtonS_UI>();
    if (!button) button = ParentButton();
    if (button) button->EnableButtonUI(!value);
    if (engine::Object* track = trackQuad.Get()) track->SetActive(value);
    if (engine::SlicedSprite* fon = sprFonTimer.Get())
    {
        fon->color.a = value ? 0.4f : 1.0f;
        quad->SetLocalPosition({0.0f, 0.0f, value ? 0.5f : 1.5f});
    }
}

void CircleTimerScript::SetTextColor(const engine::Color& color)
{
    if (textMesh) textMesh->SetColor(color);
}

void CircleTimerScript::Update()
{
    if (!isTimerRun) return;
    const float dt = GetWorld().GetTime().deltaTime;
    if (_time >= 0.0f && !isTimerPaused)
    {
        _time -= dt;
        minutes = static_cast<int>(_time / 60.0f);
        seconds = static_cast<int>(std::fmod(_time, 60.0f));
        fraction = static_cast<int>(_time * 100.0f);
        bool ended = false;
        if (fraction != fraction_last)
        {
            // The differences add up to the elapsed hundredths whatever the frame rate. For 10 s,
            // _time 9.984 gives fraction 998 and a total of 2; once _time is under 0.01 the total
            // reaches 1000 and ended is set.
            current_fraction += fraction_last - fraction;
            fraction_last = fraction;
            if (current_fraction >= 0 && !isShowAsPeriscop)
            {
                CreateCircleTimerLazy(true, -777.0f);
                if (DrawCircle(drawBuffer, static_cast<float>(current_fraction), stepTimer / 100.0f,
                               RadiusMaxTimer - 30.0f, RadiusMaxTimer - 16.0f, circleColor))
                    ApplyBuffer();
                ended = current_fraction >= timSecDef * 100;
            }
        }
        if (seconds != pre_sec)
        {
            sTime = FormatTime(minutes, seconds);
            if (isShowText && textMesh) textMesh->SetText(sTime);
            pre_sec = seconds;
            if (_RedThreshold >= _time)
                SetTextColor(red);
            else
                SetTextColor(isShowAsPeriscop ? green : ColorUtils::white);
        }
        if (ended)
        {
            timDone();
            return;
        }
    }
    if (!isShowAsPeriscop) return;
    _angle += anim_speed * dt * static_cast<float>(_sign);
    // The sign is assigned, not negated, so an overshoot past 40 degrees that lasts several frames
    // cannot turn the swing outward again. The swing goes on while the timer is paused.
    if (_angle > 40.0f) _sign = -1;
    if (_angle < -40.0f) _sign = 1;
    GetObject().SetLocalEulerAngles({0.0f, _angle, 0.0f});
}

} // namespace pelluvia
