/*
 * Builds and runs a colour-mixing panel whose hue, saturation and value live in one static state,
 * so they outlast the panel. Show stores the start point and parent, and InitPicker instantiates
 * the template and hands over to InitInstance, which finds the parts by name, measures them and
 * starts the opening tweens. Update then turns presses, drags and button taps into new state; each
 * change repaints the parts through Colorize, while the markers are moved by the drag itself or by
 * PlaceMarkers. DestroyPanel saves the colour and flies the panel back, and the end of that flight
 * destroys it.
 */
#include "tasks/toolkit/ColorPicker.h"

#include "app/ColorUtils.h"
#include "settings/Settings.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace pelluvia
{

ColorPicker::SharedState ColorPicker::shared;

namespace
{

// Multiplying radians by this gives degrees and dividing degrees by it gives radians; both
// directions are used below, so 90 / degrees is a quarter turn in radians.
constexpr float degrees = 180.0f / std::numbers::pi_v<float>;
constexpr int wheelSide = 256;
constexpr int lineSide = 256;
constexpr float wheelRadius = 170.0f;
constexpr float lineWidth = 400.0f;
constexpr float lineHeight = 36.0f;
constexpr float sampleSide = 64.0f;
constexpr engine::Color shadowColor{0.0f, 0.0f, 0.0f, 0.18f};
// Behind its part, in front of the panel (the overlay lies 1 behind the picker).
constexpr engine::Vec3 shadowOffset{4.0f, -4.0f, 0.3f};

// The wheel at full brightness: hue by the angle from the top, clockwise; saturation by the
// distance from the centre; clear outside, with a one-pixel soft rim.
std::shared_ptr<engine::Texture> WheelTexture()
{
    auto texture = std::make_shared<engine::Texture>(wheelSide, wheelSide);
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(wheelSide * wheelSide));
    const float c = 0.5f * static_cast<float>(wheelSide);
    for (int y = 0; y < wheelSide; ++y)
        for (int x = 0; x < wheelSide; ++x)
        {
            const float dx = static_cast<float>(x) + 0.5f - c;
            const float dy = static_cast<float>(y) + 0.5f - c;
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float alpha = std::clamp(c - distance, 0.0f, 1.0f);
            // With dx as the first argument the angle starts at the positive y axis and grows
            // towards positive x. The result lies between -0.5 and 0.5: a pixel straight to the
            // right gets 0.25, one straight to the left -0.25, which the next line lifts to 0.75.
            // PlaceMarkers and DragWheel rely on the same direction.
            float hue = std::atan2(dx, dy) * degrees / 360.0f;
            if (hue < 0.0f) hue += 1.0f;
            engine::Color color = ColorUtils::FromHsv(hue, std::min(1.0f, distance / c), 1.0f);
            color.a = alpha;
            pixels[static_cast<std::size_t>(y * wheelSide + x)] = engine::Color32::From(color);
        }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// White at the left end to black at the right: tinted with the hue and saturation, a pixel's
// brightness is the value of its place on the line.
std::shared_ptr<engine::Texture> LineTexture()
{
    auto texture = std::make_shared<engine::Texture>(lineSide, 1);
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(lineSide));
    for (int x = 0; x < lineSide; ++x)
    {
        const float grey = 1.0f - (static_cast<float>(x) + 0.5f) / static_cast<float>(lineSide);
        pixels[static_cast<std::size_t>(x)] = engine::Color32::From({grey, grey, grey, 1.0f});
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

void Tint(engine::Object* object, const engine::Color& color)
{
    if (PelSprite* sprite = object ? object->GetComponent<PelSprite>() : nullptr) sprite->SetColor(color);
}

engine::Color SpriteColor(const engine::Object* object)
{
    const PelSprite* sprite = object ? object->GetComponent<PelSprite>() : nullptr;
    return sprite ? sprite->Color() : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

PelSprite& Shape(engine::Object& parent, std::string name, engine::Vec2 size, engine::Vec3 at, float round,
                 std::shared_ptr<engine::Texture> texture = nullptr, bool collider = false)
{
    PelSprite* sprite = PelSprite::CreateSpriteFromTexture(std::move(name), &parent, size, std::move(texture),
                                                           collider, false, round);
    sprite->GetObject().SetLocalPosition(at);
    return *sprite;
}

void AddShadow(engine::Object& owner, std::string name, engine::Vec2 size, float round)
{
    PelSprite& shadow = Shape(owner, std::move(name), size, shadowOffset, round);
    shadow.SetColor(shadowColor);
}

} // namespace

// ---- the template ----

engine::Object& ColorPicker::BuildTemplate(engine::World& world, engine::Object* parent)
{
    // InitInstance finds the parts by the names given here and Update compares a hit's name with
    // them, so a renamed part must be renamed there too. Depth orders the layers: the panel lies
    // at 0.6, the shadows at 0.3, the parts at 0 and the markers at -1, smaller being nearer.
    engine::Object& picker = world.CreateObject("ColorPicker", parent);
    // The panel: a rounded card behind the parts, taking the touches that miss them.
    PelSprite& panel = Shape(picker, "panel", {560.0f, 640.0f}, {0.0f, 20.0f, 0.6f}, 0.12f, nullptr, true);
    panel.SetColor({1.0f, 0.98f, 0.94f, 1.0f});

    engine::Object& wheel = Shape(picker, "ColorWheel", {2.0f * wheelRadius, 2.0f * wheelRadius},
                                  {0.0f, 90.0f, 0.0f}, 0.0f, WheelTexture())
                                .GetObject();
    // InitInstance reads this radius back as the wheel's size for placing and dragging the marker,
    // so it has to match half the side of the sprite.
    wheel.AddComponent<engine::SphereCollider>().radius = wheelRadius;
    AddShadow(wheel, "sdw", {2.0f * wheelRadius, 2.0f * wheelRadius}, 1.0f);
    engine::Object& wheelMarker =
        Shape(wheel, "WheelPicker", {44.0f, 44.0f}, {0.0f, 0.0f, -1.0f}, 1.0f).GetObject();
    Shape(wheelMarker, "Color", {34.0f, 34.0f}, {0.0f, 0.0f, -0.5f}, 1.0f);

    engine::Object& line = Shape(picker, "GradientLine", {lineWidth, lineHeight}, {0.0f, -130.0f, 0.0f}, 0.5f,
                                 LineTexture(), true)
                               .GetObject();
    // This shadow hangs on the picker, not on the line, so the line's own place is added to the
    // offset, giving (4, -134, 0.3).
    Shape(picker, "GradientLineSdw", {lineWidth, lineHeight},
          engine::Vec3{0.0f, -130.0f, 0.0f} + shadowOffset, 0.5f)
        .SetColor(shadowColor);
    engine::Object& lineMarker =
        Shape(line, "GradientPicker", {48.0f, 48.0f}, {0.0f, 0.0f, -1.0f}, 1.0f, nullptr, true).GetObject();
    Shape(lineMarker, "Color", {38.0f, 38.0f}, {0.0f, 0.0f, -0.5f}, 1.0f, nullptr, true);

    for (int i = 1; i <= 5; ++i)
    {
        const float side = i == 1 ? 1.3f * sampleSide : sampleSide;
        const float x = i == 1 ? -190.0f : -100.0f + 80.0f * static_cast<float>(i - 2) + 30.0f;
        engine::Object& sample = Shape(picker, "Sample" + std::to_string(i), {side, side}, {x, -225.0f, 0.0f},
                                       0.3f, nullptr, i > 1)
                                     .GetObject();
        AddShadow(sample, "sdw", {side, side}, 0.3f);
        if (i > 1) sample.AddComponent<ButtonS>();
    }
    ButtonS_UI::CreateButtonS(&picker, {-225.0f, 285.0f, -1.0f}, ButtonTypes::Backward, {64.0f, 64.0f},
                              ButtonColors::Blue)
        ->GetObject()
        .SetName("closeBtn");
    ButtonS_UI::CreateButtonS(&picker, {225.0f, 285.0f, -1.0f}, ButtonTypes::CheckMark, {64.0f, 64.0f},
                              ButtonColors::Green)
        ->GetObject()
        .SetName("okBtn");
    picker.AddComponent<ColorPicker>();
    return picker;
}

// ---- the static face ----

void ColorPicker::Show(engine::Object* parent, float startX, float startY, const engine::Color& initial)
{
    if (!parent) return;
    // The start point is a world point (the paint's place); the picker lives in its parent's units.
    const engine::Vec3 local = parent->InverseTransformPoint({startX, startY, parent->Position().z});
    // Stored before the check for an open picker: a repeated call leaves that picker as it is and
    // changes only the point a later DestroyPanel flies it back to.
    shared.initPos = {local.x, local.y, zPos};
    if (shared.pickerObject.Get()) return;
    shared.pickerParentTrfm = *parent;
    InitPicker(initial);
}

bool ColorPicker::IsShown()
{
    return shared.shown && shared.pickerObject.Get();
}

engine::Color ColorPicker::SelectedColor()
{
    return ColorUtils::FromHsv(shared.hue, shared.sature, shared.value);
}

void ColorPicker::SubscribeToColorSelect(std::function<void()> callback)
{
    // A new callback replaces the previous one, and an empty function turns it off. It stays
    // stored after it has run, so it serves later openings too.
    shared.callbackColorSelect = std::move(callback);
}

ColorPicker* ColorPicker::Instance()
{
    engine::Object* picker = shared.pickerObject.Get();
    return picker ? picker->GetComponent<ColorPicker>() : nullptr;
}

engine::Vec3 ColorPicker::SampleHsv(int sample, engine::Vec3 hsv)
{
    // Samples 2 and 3 step once, 4 and 5 twice; the even ones turn the hue on and soften the
    // colour, the odd ones turn it back and deepen it.
    const float k = sample >= 4 ? 2.0f : 1.0f;
    const float dh = 0.07f * k;
    const float ds = 0.05f * k;
    const float dv = 0.01f * k;
    const float h = hsv.x;
    const float s = hsv.y;
    const float v = hsv.z;
    // Only the hue wraps; saturation and value stop at their ends. For sample 2 a hue of 0.95 is
    // past 0.93 and becomes 0.02, while a saturation of 0.04 becomes 0. In the odd case below,
    // sample 3 turns a hue of 0.03 into 0.03 + 0.93 = 0.96.
    if (sample % 2 == 0)
        return {h >= 1.0f - dh ? h - (1.0f - dh) : h + dh, s > ds ? s - ds : 0.0f, v > dv ? v - dv : 0.0f};
    return {h > dh ? h - dh : h + (1.0f - dh), s < 1.0f - ds ? s + ds : 1.0f, v < 1.0f - dv ? v + dv : 1.0f};
}

// ---- opening ----

void ColorPicker::InitPicker(const engine::Color& initial)
{
    engine::Object* parent = shared.pickerParentTrfm.Get();
    engine::World* world = engine::World::Current();
    if (!parent || !world) return;
    engine::Object* made =
        world->GetOrAddSystem<engine::Templates>().Instantiate("Prefabs/Common/ColorPicker", parent);
    if (!made) return;
    engine::Object& picker = *made;
    picker.SetName("ColorPicker");
    shared.pickerObject = picker;
    if (ColorPicker* self = picker.GetComponent<ColorPicker>()) self->InitInstance(initial);
}

void ColorPicker::InitInstance(const engine::Color& initial)
{
    // All four channels must be exactly zero to ask for the stored colour; opaque black has alpha
    // 1 and is taken as a real colour. Each stored number falls back to its own default, and
    // without a store all three do.
    if (initial.r == 0.0f && initial.g == 0.0f && initial.b == 0.0f && initial.a == 0.0f)
    {
        const engine::Preferences* store = Settings::Store();
        shared.hue = store ? store->GetFloat("SelectedColorHue", defaultHue) : defaultHue;
        shared.sature = store ? store->GetFloat("SelectedColorSature", defaultSature) : defaultSature;
        shared.value = store ? store->GetFloat("SelectedColorValue", defaultValue) : defaultValue;
    }
    else
    {
        const engine::Vec3 hsv = ColorUtils::ToHsv(initial);
        shared.hue = hsv.x;
        shared.sature = hsv.y;
        shared.value = hsv.z;
    }
    engine::Object& picker = GetObject();
    picker.SetLocalScale(engine::Vec3(0.0f));
    picker.SetLocalPosition(shared.initPos);
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    // The open picker and its overlay stand at the screen's centre, wherever the parent is.
    engine::Object* parent = shared.pickerParentTrfm.Get();
    const engine::Vec3 centre =
        parent ? parent->InverseTransformPoint({0.0f, 0.0f, parent->Position().z}) : engine::Vec3(0.0f);
    openPos = {centre.x, centre.y, zPos};
    PelSprite* cover = TaskUtils::CreateOverlay(parent, {W, H}, {0.0f, 0.0f, 0.0f, 0.0f}, "PickerOverlay");
    if (cover)
    {
        // The overlay is a child of the parent, so it does not scale with the picker. At full
        // scale the picker stands at -500 and its panel at -499.4, with the overlay behind them at
        // -499, so a ray reaches the overlay only where it misses the panel and the parts.
        cover->GetObject().SetLocalPosition({centre.x, centre.y, zPos + 1.0f});
        overlay = *cover;
    }

    colorWheel = engine::Handle(Part("ColorWheel"));
    wheelPicker = engine::Handle(Part("ColorWheel/WheelPicker"));
    gradientLine = engine::Handle(Part("GradientLine"));
    gradientPicker = engine::Handle(Part("GradientLine/GradientPicker"));
    // Touches on the line marker reach the line under it.
    for (engine::Object* marker :
         {Part("GradientLine/GradientPicker"), Part("GradientLine/GradientPicker/Color")})
        if (marker)
            if (auto* box = marker->GetComponent<engine::BoxCollider>()) GetWorld().DestroyImmediate(*box);
    if (engine::Object* back = Part("closeBtn")) closeBtn = engine::Handle(back->GetComponent<ButtonS>());
    if (engine::Object* ok = Part("okBtn")) okBtn = engine::Handle(ok->GetComponent<ButtonS>());
    for (int i = 0; i < 5; ++i)
        samples[static_cast<std::size_t>(i)] = engine::Handle(Part("Sample" + std::to_string(i + 1)));

    if (!PelluviaController::IsNewNavi)
    {
        const engine::Color grey{0.26f, 0.26f, 0.26f, 1.0f};
        for (ButtonS* button : {closeBtn.Get(), okBtn.Get()})
            if (auto* shaped = dynamic_cast<ButtonS_UI*>(button))
                if (engine::SlicedSprite* face = shaped->ButtonSprite()) face->SetColor(grey);
        std::vector<engine::Object*> shadows = {Part("ColorWheel/sdw"), Part("GradientLineSdw")};
        for (int i = 1; i <= 5; ++i)
            shadows.push_back(Part("Sample" + std::to_string(i) + "/sdw"));
        for (engine::Object* shadow : shadows)
            if (shadow) GetWorld().DestroyImmediate(*shadow);
    }

    // The sizes come from the colliders, so a resized template needs no change here. They must be
    // known before PlaceMarkers runs; if a collider is missing, its size stays 0 and DragLine or
    // DragWheel returns at once.
    if (engine::Object* line = gradientLine.Get())
        if (const auto* box = line->GetComponent<engine::BoxCollider>()) gradientLineWidth = box->size.x;
    if (engine::Object* wheel = colorWheel.Get())
        if (const auto* sphere = wheel->GetComponent<engine::SphereCollider>())
            colorWheelRadius = sphere->radius;
    PlaceMarkers();
    Colorize();

    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    tweens.LocalMove(picker, openPos, 0.5f).SetEase(engine::Ease::OutSine);
    // The flag is what lets Update read input and DestroyPanel close the picker; both return early
    // while it is false.
    tweens.Scale(picker, 1.0f, 0.5f).SetEase(engine::Ease::OutSine).OnComplete([] { shared.shown = true; });
    if (PelSprite* cover2 = overlay.Get()) cover2->DoFade(0.5f, 0.4f);
}

engine::Object* ColorPicker::Part(std::string_view path) const
{
    return GetObject().Find(path);
}

// ---- the colour ----

void ColorPicker::PlaceMarkers()
{
    const float w = gradientLineWidth;
    // Value 1 lies at the left end and 0 at the right: with a width of 400, value 0.75 gives 400 *
    // 0.25 - 200 = -100. DragLine computes the inverse, so the two formulas must change together.
    if (engine::Object* marker = gradientPicker.Get())
        marker->SetLocalPosition({w * (1.0f - shared.value) - w / 2.0f, 0.0f, -1.0f});
    const float r = colorWheelRadius;
    // Hue 0.25 is 90 degrees, turned into radians here. With sine for x and cosine for y it points
    // right, so radius 170 and saturation 0.5 put the marker at (85, 0).
    const float angle = shared.hue * 360.0f / degrees;
    if (engine::Object* marker = wheelPicker.Get())
        marker->SetLocalPosition(
            {r * shared.sature * std::sin(angle), r * shared.sature * std::cos(angle), -1.0f});
}

void ColorPicker::Colorize()
{
    const float h = shared.hue;
    const float s = shared.sature;
    const float v = shared.value;
    const engine::Color colour = SelectedColor();
    Tint(Part("ColorWheel/WheelPicker/Color"), colour);
    Tint(Part("GradientLine/GradientPicker/Color"), colour);
    Tint(samples[0].Get(), colour);
    // Each control is tinted with just the part of the colour its texture lacks: the line gets hue
    // and saturation at full value, the wheel a grey of the current value.
    Tint(gradientLine.Get(), ColorUtils::FromHsv(h, s, 1.0f));
    Tint(colorWheel.Get(), ColorUtils::FromHsv(0.0f, 0.0f, v));
    for (int i = 2; i <= 5; ++i)
    {
        const engine::Vec3 hsv = SampleHsv(i, {h, s, v});
        Tint(samples[static_cast<std::size_t>(i - 1)].Get(), ColorUtils::FromHsv(hsv.x, hsv.y, hsv.z));
    }
}

// ---- per frame ----

void ColorPicker::Update()
{
    // The second flag stops input while the panel flies back, since the object still exists and
    // shown stays true until that flight ends.
    if (!shared.shown || goingToDestroy) return;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const engine::Vec3 pointer = InputS::mousePosition();
    if (InputS::GetMouseButtonDown(0) && camera)
    {
        const auto* physics = GetWorld().GetSystem<engine::Physics>();
        const auto hit = physics ? physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}),
                                                    PelluviaController::RayDistance)
                                 : std::nullopt;
        const std::string name = hit && hit->object ? hit->object->Name() : std::string();
        // The press decides what is dragged, and the flags hold until the button is released, so a
        // drag goes on when the pointer leaves the wheel. A hit on the panel sets nothing and does
        // not close the picker.
        if (name == "ColorWheel")
            hitToColorWheel = true;
        else if (name == "GradientLine")
            hitToGradientLine = true;
        else if (name == "PickerOverlay")
        {
            DestroyPanel(true);
            return;
        }
    }
    if (InputS::GetMouseButton(0) && camera)
    {
        const engine::Vec3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0.0f});
        if (hitToColorWheel) DragWheel(world);
        if (hitToGradientLine) DragLine(world);
    }
    if (InputS::GetMouseButtonUp(0))
    {
        hitToColorWheel = false;
        hitToGradientLine = false;
    }
    if (ButtonS* back = closeBtn.Get(); back && back->IsUpCheckOnce())
    {
        DestroyPanel(false);
        return;
    }
    if (ButtonS* ok = okBtn.Get(); ok && ok->IsUpCheckOnce())
    {
        DestroyPanel(true);
        return;
    }
    for (int i = 1; i < 5; ++i)
    {
        engine::Object* sample = samples[static_cast<std::size_t>(i)].Get();
        ButtonS* button = sample ? sample->GetComponent<ButtonS>() : nullptr;
        if (!button || !button->IsUpCheckOnce()) continue;
        // The swatch's own tint is taken as the new colour, so what was shown is what is picked.
        const engine::Vec3 hsv = ColorUtils::ToHsv(SpriteColor(sample));
        shared.hue = hsv.x;
        shared.sature = hsv.y;
        shared.value = hsv.z;
        PlaceMarkers();
        Colorize();
        break;
    }
}

void ColorPicker::DragWheel(engine::Vec3 pointer)
{
    engine::Object* wheel = colorWheel.Get();
    engine::Object* marker = wheelPicker.Get();
    if (!wheel || !marker || colorWheelRadius <= 0.0f) return;
    const engine::Vec3 c = wheel->Position();
    // The world radius: the picker may be scaled.
    const float r = colorWheelRadius * wheel->LossyScale().x;
    // The offset runs from the pointer to the centre and half a turn is added, which gives 0 to
    // 360 clockwise from the top. A pointer straight to the right gives -90 + 180 = 90; one
    // straight above gives 360, which fmod below turns into hue 0. At the exact centre the angle
    // is 180, so the hue is 0.5 with saturation 0.
    const float d = std::atan2(c.x - pointer.x, c.y - pointer.y) * degrees + 180.0f;
    const float dx = pointer.x - c.x;
    const float dy = pointer.y - c.y;
    const float z = marker->Position().z;
    if (std::sqrt(dx * dx + dy * dy) >= r)
        marker->SetPosition({c.x + r * std::sin(d / degrees), c.y + r * std::cos(d / degrees), z});
    else
        marker->SetPosition({pointer.x, pointer.y, z});
    const engine::Vec3 at = marker->Position();
    shared.hue = std::fmod(d / 360.0f, 1.0f);
    // Measured from the marker, which was held on the rim, and not from the pointer, so a pointer
    // far outside gives 1; the minimum cuts off any rounding above that.
    shared.sature = std::min(1.0f, std::sqrt((at.x - c.x) * (at.x - c.x) + (at.y - c.y) * (at.y - c.y)) / r);
    Colorize();
}

void ColorPicker::DragLine(engine::Vec3 pointer)
{
    engine::Object* line = gradientLine.Get();
    engine::Object* marker = gradientPicker.Get();
    if (!line || !marker || gradientLineWidth <= 0.0f) return;
    // The line's own units, so the picker's place and scale do not matter.
    const float x = line->InverseTransformPoint(pointer).x;
    const float w = gradientLineWidth;
    // Only the place along the line is tested, so a drag may stray above or below it. At or past
    // an end the pointer is ignored and the last value stays.
    if (std::abs(x) >= w / 2.0f) return;
    marker->SetLocalPosition({x, 0.0f, -1.0f});
    shared.value = 1.0f - (x + w / 2.0f) / w;
    Colorize();
}

// ---- closing ----

void ColorPicker::DestroyPanel(bool runCallback)
{
    // A second request during the flight back is dropped, so one closing cannot run the callback
    // twice.
    if (goingToDestroy || !shared.pickerObject.Get() || !shared.shown) return;
    goingToDestroy = true;
    // The colour is saved however the panel closes; runCallback decides only whether the callback
    // runs.
    if (engine::Preferences* store = Settings::Store())
    {
        store->SetFloat("SelectedColorHue", shared.hue);
        store->SetFloat("SelectedColorSature", shared.sature);
        store->SetFloat("SelectedColorValue", shared.value);
    }
    engine::Object& picker = GetObject();
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // The move lasts 0.01 longer than the scaling, so the panel has shrunk to nothing by the time
    // it is destroyed.
    tweens.LocalMove(picker, shared.initPos, 0.41f)
        .OnComplete(
            [runCallback, pickerHandle = engine::Handle<engine::Object>(picker)]
            {
                // The picker is captured as a handle and the rest is static, so nothing here
                // depends on the component still existing. The flag is cleared before the callback
                // runs, so the callback finds IsShown false, while SelectedColor still gives the
                // chosen colour because the shared state outlives the panel.
                shared.shown = false;
                if (engine::Object* object = pickerHandle.Get()) object->GetWorld().Destroy(*object);
                if (runCallback && shared.callbackColorSelect) shared.callbackColorSelect();
            });
    tweens.Scale(picker, 0.0f, 0.4f);
    if (PelSprite* cover = overlay.Get()) TaskUtils::OverlayFadeOut(cover, 0.4f);
}

} // namespace pelluvia
