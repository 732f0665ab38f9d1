#pragma once

#include "app/ColorUtils.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

// The older bottom menu of two sliding strips behind a selector that shows the current colour:
// the instruments ("InstrumMenu": "instr_p" paint, "instr_pc", "instr_w" magic colour,
// "instr_f" fill, "instr_e" eraser, "instr_s" save and share) and the fixed palette
// ("PalleteMenu", frame "contour"). A tap on the colour selector ("ColorSelected") brings the
// palette in; a tap on it again, or on the instrument selector ("InstrumSel"), brings the
// instruments back. It paints nothing: a painter reads eDrawMode and picColor; its one action of
// its own is saving and sharing the picture of the pixel painter beside it. Built from the
// template "Prefabs/Tasks/Common/DrawMenu"; world units; presses from the pointer, rays of the
// main camera (all hits within 1000 units). Routines end with the menu. Main thread only.
class DrawMenu final : public engine::Component
{
public:
    // The palette, in order.
    static constexpr std::array<std::string_view, 14> palette = {
        "F7CC1F", "EC7D23", "D04E7B", "F22705", "74CFDB", "3D93D3", "725795",
        "86BD5C", "638C45", "F1D2B6", "8B5E3C", "FFFFFF", "424344", "C2C2C2"};

    void Start() override;
    // Lays the menu out: the colour selector at the right end of the screen, the strips beside it,
    // the palette coloured, the first colour and the magic colour chosen. Runs at the first frame
    // and again when a harness calls it.
    void Init();
    void Update() override;

    ColorUtils::DrawMode eDrawMode() const { return drawMode; }
    void ResetDrawMode();
    void SelectInst(std::string_view name);
    // True stops the per-frame step.
    void SetPauseDraw(bool value) { SetEnabled(!value); }
    void SetColorPallete14();
    // Brings the instruments back (the palette slides away first).
    void setPanelInstrum();
    // Brings the palette in (the instruments slide out to the left).
    void setPanelColors();
    // The sprite the colour selector shows.
    std::string SelectorSprite() const;

    ColorUtils::DrawMode drawMode = ColorUtils::DrawMode::None;
    engine::Color picColor{1.0f, 1.0f, 1.0f, 1.0f};
    int picInstrum = 0;
    bool bPicColor = false;
    bool bPicInstr = false;
    bool isColorSelMouseDown = false;
    bool isInstrSelMouseDown = false;
    std::string instrumName;
    engine::Handle<engine::Object> trColor;
    engine::Handle<engine::Object> trInsrum;
    engine::Handle<engine::Object> trInstrumMenu;
    engine::Handle<engine::Object> trPalleteMenu;
    engine::Handle<engine::Object> tInsrumSel;
    float ColorSelWidth = 0.0f;
    engine::Handle<engine::Object> tColorSel;
    float InstrumSelPosZ_default = 0.0f;
    float InstrMenuPosZ_default = 0.0f;
    float ColorMenuPosZ_default = 0.0f;
    float ScreenWidth = 0.0f;
    bool instrFreese = false;
    bool ColorSelFreese = false;
    std::vector<engine::Handle<engine::Object>> paletteSprites;
    engine::Handle<engine::Object> ccontour;
    bool isColorMouseDown = false;
    bool isInstrumMouseDown = false;
    bool butt0down = false;

private:
    void ShowOnSelector(engine::Object* colourItem, std::string_view spriteName = {});
    void SetDepth(engine::Object* object, float z);
    void FreezeDrag(engine::Object* strip, bool freeze);
    bool Dragging(engine::Object* strip) const;
    bool Moving(engine::Object* strip) const;
    void MoveStrip(engine::Object* strip, float x, float speed);
    float HalfWidth(const engine::Object* object) const;
    engine::Routine PaletteInIe();
    engine::Routine InstrumentsBackIe();
    void Press();
    void Release();

    engine::RoutineHandle stripCo;
    std::string selectorSprite;
};

} // namespace pelluvia
