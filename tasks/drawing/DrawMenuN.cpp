/*
 * Shows a bottom menu with one instrument strip and one palette strip, and turns taps on them into
 * a draw mode, a brush size and a colour for other code to read. Init looks up the strips, colours
 * the palette and picks the first colour and the paint instrument, and Update stays idle until it
 * has run. From then on Update notes what kind of item a press hit and acts on the release,
 * through SelectInst for an instrument or ChooseColor for a colour. Both ways end in
 * UpdateInstrumentsPanel, which redraws the highlights from the shared handles trInsrum and
 * trColor.
 */
#include "tasks/drawing/DrawMenuN.h"

#include "app/PelluviaController.h"
#include "content/tasks/TaskColorizeImage.h"
#include "tasks/drawing/DrawMenu.h"
#include "tasks/drawing/itemColor.h"
#include "tasks/toolkit/AreaDrag.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/SlicedSprite.h"

#include <random>

namespace pelluvia
{

namespace
{

// A missing object, sprite component or picture leaves the current look as it is.
void ShowSprite(engine::Object* object, std::string_view spriteName)
{
    auto* sprite = object ? object->GetComponent<engine::SlicedSprite>() : nullptr;
    if (!sprite) return;
    if (auto picture = ToolkitSprites::UnitSprite(object->GetWorld(), "ButtonIconCollection", spriteName))
        sprite->SetSprite(std::move(picture));
}

} // namespace

// The order matters: the strips come first, then the palette sprites, their colours, the chosen
// colour and last the instrument, as each step reads what the one before stored.
void DrawMenuN::Init(const TaskColorizeImage& task)
{
    engine::Object& menu = GetObject();
    trInstrumMenu = engine::Handle(menu.FindChild("InstrumMenu"));
    engine::Object* instruments = trInstrumMenu.Get();
    instrFillTrf = engine::Handle(instruments ? instruments->FindChild("instr_f") : nullptr);
    instrFillHlTrf = engine::Handle(instrFillTrf.Get() ? instrFillTrf->FindChild("contur") : nullptr);
    // Has to be set before SelectInst below, which reads it to decide what "instr_f" means.
    _drawingOnly = task.drawingOnly;
    ShowSprite(instrFillTrf.Get(), _drawingOnly ? "pencil" : "instr_fill");
    ShowSprite(instrFillHlTrf.Get(), _drawingOnly ? "pencil_highlight" : "instr_fill_highlight");

    trPalleteMenu = engine::Handle(menu.FindChild("PalleteMenu"));
    if (engine::Object* palette = trPalleteMenu.Get())
    {
        if (auto* drag = palette->GetComponent<AreaDrag>(); drag && instruments)
            drag->Init(*instruments, false, false);
        ccontour = engine::Handle(palette->FindChild("contour"));
        // Emptied first, so that a second Init does not list the sprites twice. The order of the
        // children then decides which colour each one gets, and the limit is 15: the first sprite
        // plus one for each of the 14 palette colours.
        paletteSprites.clear();
        for (const auto& child : palette->Children())
            if (child->Name().find("color_") != std::string::npos &&
                paletteSprites.size() < DrawMenu::palette.size() + 1)
                paletteSprites.emplace_back(child.get());
    }
    SetColorPallete14();
    if (!paletteSprites.empty())
    {
        // The starting colour is the first sprite's own, which the palette does not overwrite.
        // Without an itemColor on it picColor keeps its earlier value.
        trColor = paletteSprites.front();
        if (const auto* colour = trColor->GetComponent<itemColor>()) picColor = colour->uColor;
    }
    // Comes after trColor is set, because the instruments take over the chosen colour's sprite.
    SelectInst("instr_p");
    if (engine::Object* palette = trPalleteMenu.Get())
        if (auto* drag = palette->GetComponent<AreaDrag>()) drag->freeze = false;
    initialised = true;
}

// Each colour goes to two places: itemColor holds the value a tap later copies into picColor, and
// the sprite's tint is what shows. With fewer sprites than colours the last colours get no sprite,
// but _arColor still holds all 14 for GetRandomColor.
void DrawMenuN::SetColorPallete14()
{
    _arColor.clear();
    for (std::string_view hex : DrawMenu::palette)
        _arColor.push_back(ColorUtils::HexToColor(hex));
    // The first sprite keeps its own colour: the palette starts at the second.
    for (std::size_t i = 0; i < _arColor.size() && i + 1 < paletteSprites.size(); ++i)
    {
        engine::Object* item = paletteSprites[i + 1].Get();
        if (!item) continue;
        if (auto* colour = item->GetComponent<itemColor>()) colour->uColor = _arColor[i];
        if (auto* sprite = item->GetComponent<engine::SlicedSprite>()) sprite->SetColor(_arColor[i]);
    }
}

engine::Color DrawMenuN::GetRandomColor() const
{
    // Before the palette is filled there is nothing to draw from, and size() - 1 would wrap round
    // on an empty list. With 14 colours the pick runs from index 1 to 13, both ends included.
    if (_arColor.size() < 2) return picColor;
    std::uniform_int_distribution<std::size_t> pick(1, _arColor.size() - 1);
    return _arColor[pick(TaskUtils::rnd())];
}

// A name other than these two keeps the mode and brush but still moves the highlight to the child
// of that name.
void DrawMenuN::SelectInst(std::string_view name)
{
    if (name == "instr_p")
    {
        drawMode = ColorUtils::DrawMode::Paint;
        brushSize = 32;
    }
    else if (name == "instr_f")
    {
        // A real fill leaves brushSize alone, so it stays at the 32 or 16 set before.
        drawMode = _drawingOnly ? ColorUtils::DrawMode::Paint : ColorUtils::DrawMode::Fill;
        if (_drawingOnly) brushSize = 16;
    }
    const auto* chosen = trColor.Get() ? trColor->GetComponent<engine::SlicedSprite>() : nullptr;
    UpdateInstrumentsPanel(name, chosen ? chosen->GetSprite() : nullptr);
}

// Looks inside each instrument of the strip and passes over those without such a child or sprite.
// The pointers are raw, so use them at once and do not keep them.
std::vector<engine::SlicedSprite*> DrawMenuN::InstrumentSprites(std::string_view childName) const
{
    std::vector<engine::SlicedSprite*> out;
    if (engine::Object* instruments = trInstrumMenu.Get())
        for (const auto& instrument : instruments->Children())
            if (engine::Object* child = instrument->FindChild(childName))
                if (auto* sprite = child->GetComponent<engine::SlicedSprite>()) out.push_back(sprite);
    return out;
}

void DrawMenuN::UpdateInstrumentsPanel(std::string_view name,
                                       const std::shared_ptr<engine::Sprite>& colorSprite)
{
    // An empty name keeps the instrument chosen before, which is how a change of colour alone
    // refreshes the panel.
    if (!name.empty())
        if (engine::Object* instruments = trInstrumMenu.Get())
            trInsrum = engine::Handle(instruments->FindChild(name));
    // All instruments are dimmed first (frame invisible, colour at 0.3) and the chosen one is lit
    // afterwards; the other way round its highlight would be wiped out.
    for (engine::SlicedSprite* contur : InstrumentSprites("contur"))
        contur->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    for (engine::SlicedSprite* colour : InstrumentSprites("color"))
    {
        colour->SetColor({1.0f, 1.0f, 1.0f, 0.3f});
        // Without a colour sprite the instruments keep the one they show.
        if (colorSprite) colour->SetSprite(colorSprite);
    }
    if (engine::Object* chosen = trInsrum.Get())
        for (std::string_view part : {"contur", "color"})
            if (engine::Object* child = chosen->FindChild(part))
                if (auto* sprite = child->GetComponent<engine::SlicedSprite>())
                    sprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
}

// Hides both parts on all instruments, but leaves trColor, picColor and brushSize as they are.
// SelectInst("instr_p") brings back both the mode and the highlights.
void DrawMenuN::ResetDrawMode()
{
    drawMode = ColorUtils::DrawMode::None;
    for (std::string_view part : {"contur", "color"})
        for (engine::SlicedSprite* sprite : InstrumentSprites(part))
            sprite->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
}

// Null when there is no main camera or the ray meets nothing within RayDistance, so callers check
// the result.
engine::Object* DrawMenuN::HitObject() const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) return nullptr;
    const engine::Vec3 pointer = InputS::mousePosition();
    const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
        camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
    return hit ? hit->object : nullptr;
}

// Lets Update tell a swipe of the palette from a tap: a release that ends a drag over a colour
// must not choose it.
bool DrawMenuN::PaletteDragging() const
{
    const AreaDrag* drag = trPalleteMenu.Get() ? trPalleteMenu->GetComponent<AreaDrag>() : nullptr;
    return drag && drag->isDrag();
}

void DrawMenuN::ChooseColor(engine::Object& item)
{
    trColor = item;
    bPicColor = true;
    if (engine::Object* frame = ccontour.Get())
    {
        const engine::Vec3 at = frame->LocalPosition();
        // Only x follows the item; the frame keeps its own height and depth. Copying a local x is
        // right only while frame and item share a parent.
        frame->SetLocalPosition({item.LocalPosition().x, at.y, at.z});
    }
}

void DrawMenuN::Update()
{
    if (!initialised) return;
    // The latch lets one press through until its release. The release is tested in the same call,
    // so a press and release within one frame still count as a tap.
    if (InputS::GetMouseButtonDown(0) && !butt0down)
    {
        butt0down = true;
        if (const engine::Object* hit = HitObject())
        {
            // Only the kind of item is kept, not which one: a press on "color_3" let go over
            // "color_5" chooses "color_5".
            isColorMouseDown = hit->Name().find("color_") != std::string::npos;
            isInstrumMouseDown = hit->Name().find("instr_") != std::string::npos;
        }
    }
    if (!InputS::GetMouseButtonUp(0)) return;
    butt0down = false;
    // Both flags are cleared at each release and then hold its outcome until the next one.
    bPicColor = false;
    bPicInstr = false;
    if (engine::Object* hit = HitObject())
    {
        if (hit->Name().find("color_") != std::string::npos && isColorMouseDown && !PaletteDragging())
            ChooseColor(*hit);
        else if (hit->Name().find("instr_") != std::string::npos && isInstrumMouseDown)
        {
            trInsrum = *hit;
            instrumName = hit->Name();
            bPicInstr = true;
        }
    }
    isColorMouseDown = false;
    isInstrumMouseDown = false;
    // Read after the hit is handled, so that it belongs to the colour just chosen.
    const itemColor* colour = trColor.Get() ? trColor->GetComponent<itemColor>() : nullptr;
    if (bPicInstr)
    {
        SelectInst(instrumName);
        if (colour) picColor = colour->uColor;
    }
    else if (bPicColor && !PaletteDragging())
    {
        if (colour) picColor = colour->uColor;
        const auto* sprite = trColor->GetComponent<engine::SlicedSprite>();
        // The empty name leaves the instrument and drawMode alone; only the colour sprite on the
        // instruments changes.
        UpdateInstrumentsPanel({}, sprite ? sprite->GetSprite() : nullptr);
    }
}

} // namespace pelluvia
