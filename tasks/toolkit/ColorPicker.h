#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <array>
#include <functional>
#include <memory>

namespace engine
{
class Object;
class Texture;
class World;
} // namespace engine

namespace pelluvia
{

class ButtonS;
class PelSprite;

// The panel in which the child mixes a paint colour: a colour wheel sets hue (angle) and
// saturation (distance from the centre), a horizontal line sets the brightness (value, 1 at the
// left end), and five swatches show the colour (sample 1) and four tappable neighbours. It flies
// out of the point it was opened from and back into it; a tap outside it or OK closes it with the
// colour (the colour-select callback runs), the back button closes it without.
//
// One picker exists at a time: its colour and open state are static, and the colour is kept in
// the preferences "SelectedColorHue", "SelectedColorSature" and "SelectedColorValue" for the next
// time. Hue, saturation and value are 0..1; positions are scene units. The picker object and its
// overlay belong to the parent given to Show; they and their tweens end when the picker closes
// or the parent goes. Main thread only.
class ColorPicker final : public PelluviaController
{
public:
    static constexpr float zPos = -500.0f;
    static constexpr float defaultHue = 0.9540483f;
    static constexpr float defaultSature = 0.6715336f;
    static constexpr float defaultValue = 0.883868f;

    // Remembers the start point (world x and y); when no picker is open, creates one under `parent` with
    // `initial` ((0, 0, 0, 0): the stored colour). Null parent: nothing.
    static void Show(engine::Object* parent, float startX, float startY, const engine::Color& initial);
    // Open and usable: the opening animation has ended and the picker exists.
    static bool IsShown();
    // The RGB colour of the current hue, saturation and value, alpha 1.
    static engine::Color SelectedColor();
    // Run once when the picker closes with the selection.
    static void SubscribeToColorSelect(std::function<void()> callback);
    // The open picker, or null.
    static ColorPicker* Instance();
    static float Hue() { return shared.hue; }
    static float Sature() { return shared.sature; }
    static float Value() { return shared.value; }
    static void ResetForTests() { shared = SharedState(); }

    // Swatch `sample` (2 to 5) for the colour (hue, sat, value): a neighbour a hue step away,
    // wrapping round the wheel, with saturation and value moved a little and kept in 0..1.
    static engine::Vec3 SampleHsv(int sample, engine::Vec3 hsv);

    // The template "Prefabs/Common/ColorPicker": a rounded panel holding "ColorWheel" (with its
    // marker "WheelPicker/Color" and shadow "sdw"), "GradientLine" (marker "GradientPicker/Color",
    // shadow "GradientLineSdw"), "Sample1".."Sample5" (each with a shadow "sdw"; 2 to 5 tappable)
    // and the buttons "closeBtn" and "okBtn".
    static engine::Object& BuildTemplate(engine::World& world, engine::Object* parent);

    // Closes the picker (with the colour-select callback when runCallback): only when open and not
    // closing already.
    void DestroyPanel(bool runCallback);

    void Update() override;

    float gradientLineWidth = 0.0f;
    float colorWheelRadius = 0.0f;
    bool goingToDestroy = false;
    bool hitToColorWheel = false;
    bool hitToGradientLine = false;

private:
    // The picker's colour and open state, shared by every picker, with their values at start.
    struct SharedState
    {
        float hue = defaultHue;
        float sature = defaultSature;
        float value = defaultValue;
        bool shown = false;
        engine::Vec3 initPos{0.0f, 0.0f, zPos};
        engine::Handle<engine::Object> pickerObject;
        engine::Handle<engine::Object> pickerParentTrfm;
        std::function<void()> callbackColorSelect;
    };
    static SharedState shared;

    static void InitPicker(const engine::Color& initial);
    void InitInstance(const engine::Color& initial);
    void PlaceMarkers();
    void Colorize();
    void DragWheel(engine::Vec3 pointer);
    void DragLine(engine::Vec3 pointer);
    engine::Object* Part(std::string_view path) const;

    engine::Handle<engine::Object> colorWheel;
    engine::Handle<engine::Object> wheelPicker;
    engine::Handle<engine::Object> gradientLine;
    engine::Handle<engine::Object> gradientPicker;
    engine::Handle<ButtonS> closeBtn;
    engine::Handle<ButtonS> okBtn;
    std::array<engine::Handle<engine::Object>, 5> samples;
    engine::Handle<PelSprite> overlay;
    // The open place: the screen's centre in the parent's units, at depth zPos.
    engine::Vec3 openPos{0.0f, 0.0f, zPos};
};

} // namespace pelluvia
