#pragma once

#include "app/ColorUtils.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
class SlicedSprite;
class Sprite;
} // namespace engine

namespace pelluvia
{

class AreaDrag;
class TaskColorizeImage;

// The simpler older bottom menu: a paint and a fill instrument ("instr_p", "instr_f") in the
// strip "InstrumMenu" and the fixed palette in the draggable strip "PalleteMenu" (its frame
// "contour" over the chosen colour). Like the draw panel it paints nothing: a painter reads
// eDrawMode, PicColor and BrushSize. Built from the template "Prefabs/Tasks/Common/DrawMenuN";
// Init starts it (nothing runs before). Presses come from the pointer and one ray of the main
// camera; a choice is made on the release over the item pressed. Main thread only.
class DrawMenuN final : public engine::Component
{
public:
    // Lays the menu out for `task` (drawing-only tasks turn the fill instrument into a pencil).
    void Init(const TaskColorizeImage& task);
    void Update() override;

    ColorUtils::DrawMode eDrawMode() const { return drawMode; }
    engine::Color PicColor() const { return picColor; }
    int BrushSize() const { return brushSize; }
    void ResetDrawMode();
    // "instr_p": paint, brush 32; "instr_f": fill, or a paint of brush 16 in drawing-only tasks.
    void SelectInst(std::string_view name);
    // True stops the per-frame step.
    void SetPauseDraw(bool value) { SetEnabled(!value); }
    // Palette sprite i + 1 takes palette colour i; the first sprite keeps its own colour.
    void SetColorPallete14();
    // Shows the chosen instrument (a non-empty name) and the colour sprite on every instrument.
    void UpdateInstrumentsPanel(std::string_view name, const std::shared_ptr<engine::Sprite>& colorSprite);
    // A palette colour at random among entries 2 to 14 (never the first).
    engine::Color GetRandomColor() const;

    ColorUtils::DrawMode drawMode = ColorUtils::DrawMode::None;
    engine::Color picColor{1.0f, 1.0f, 1.0f, 1.0f};
    int picInstrum = 0;
    bool bPicColor = false;
    bool bPicInstr = false;
    bool isColorSelMouseDown = false;
    bool isInstrSelMouseDown = false;
    std::string instrumName;
    bool instrFreese = false;
    engine::Handle<engine::Object> trColor;
    engine::Handle<engine::Object> trInsrum;
    engine::Handle<engine::Object> trInstrumMenu;
    engine::Handle<engine::Object> trPalleteMenu;
    std::vector<engine::Handle<engine::Object>> paletteSprites;
    engine::Handle<engine::Object> instrFillTrf;
    engine::Handle<engine::Object> instrFillHlTrf;
    bool _drawingOnly = false;
    engine::Handle<engine::Object> ccontour;
    bool isColorMouseDown = false;
    bool isInstrumMouseDown = false;
    bool butt0down = false;
    int brushSize = 32;
    std::vector<engine::Color> _arColor;

private:
    engine::Object* HitObject() const;
    bool PaletteDragging() const;
    void ChooseColor(engine::Object& item);
    // Every "contur" and "color" child sprite under the instrument strip.
    std::vector<engine::SlicedSprite*> InstrumentSprites(std::string_view childName) const;
    bool initialised = false;
};

} // namespace pelluvia
