/*
 * Runs the drawing menu, in which a strip of instruments and a strip of colours take turns on
 * screen beside two selectors. Init finds the menu's parts by child name and stores their resting
 * depths, which the later moves start from and return to. Press opens or closes the palette and
 * notes what the pointer went down on; Release turns that into a chosen colour or instrument, kept
 * in picColor and drawMode. The slides run as routines held in stripCo, one at a time, while
 * instrFreese marks the span from the palette's opening until the instruments are back and can be
 * chosen again.
 */
#include "tasks/drawing/DrawMenu.h"

#include "app/PelluviaController.h"
#include "tasks/drawing/itemColor.h"
#include "tasks/drawing/mobilePainter.h"
#include "tasks/toolkit/AreaDrag.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/TiledSprite.h"

#include <algorithm>

namespace pelluvia
{

namespace
{

// Rays of the menu reach this far, world units.
constexpr float rayLength = 1000.0f;
// Speeds of the palette's way back, units a second: fast until it reaches the instruments.
constexpr float paletteBackSpeed = 1700.0f;
// The same value as stripSpeed, so that palette and instruments travel side by side once they have
// met.
constexpr float paletteBackSlowSpeed = 850.0f;
// Longest wait for a strip to stop, in seconds of summed frame time. A slide that never reports
// its end would otherwise leave the strips frozen for good.
constexpr float routineLimit = 30.0f;
// The strips' own line speed, units a second.
constexpr float stripSpeed = 850.0f;

// Null for a null object as well as for one without the component, so a FindChild result can be
// passed straight in.
engine::SlicedSprite* SpriteOf(engine::Object* object)
{
    return object ? object->GetComponent<engine::SlicedSprite>() : nullptr;
}

} // namespace

void DrawMenu::Start()
{
    ScreenWidth = PelluviaController::ScreenWidth;
    Init();
}

// Half the collider's own width, without the object's scale. Zero where there is no object or box,
// and setPanelColors then reckons from the object's middle instead of its left edge.
float DrawMenu::HalfWidth(const engine::Object* object) const
{
    const auto* box = object ? object->GetComponent<engine::BoxCollider>() : nullptr;
    return box ? box->size.x / 2.0f : 0.0f;
}

// The order matters: the colour selector comes first because both strips' drags are given it, the
// palette is coloured before picColor is read from its first item, and the wizard is chosen last
// because its outline is looked up in the instrument strip.
void DrawMenu::Init()
{
    if (ScreenWidth <= 0.0f) ScreenWidth = PelluviaController::ScreenWidth;
    engine::Object& menu = GetObject();
    tColorSel = engine::Handle(menu.FindChild("ColorSelected"));
    if (engine::Object* selector = tColorSel.Get())
    {
        if (const auto* tiled = selector->GetComponent<engine::TiledSprite>())
            ColorSelWidth = tiled->dimensions.x;
        const engine::Vec3 at = selector->Position();
        // One selector width in from the right edge, with x 0 at the middle of the screen: for a
        // width of 1920 and a selector of 200 that is 960 - 200 = 760.
        selector->SetPosition({ScreenWidth / 2.0f - ColorSelWidth, at.y, at.z});
    }
    tInsrumSel = engine::Handle(menu.FindChild("InstrumSel"));
    if (engine::Object* selector = tInsrumSel.Get()) InstrumSelPosZ_default = selector->LocalPosition().z;
    trInstrumMenu = engine::Handle(menu.FindChild("InstrumMenu"));
    if (engine::Object* strip = trInstrumMenu.Get())
    {
        if (auto* drag = strip->GetComponent<AreaDrag>(); drag && tColorSel.Get())
            drag->Init(*tColorSel, true, true);
        InstrMenuPosZ_default = strip->LocalPosition().z;
    }
    trPalleteMenu = engine::Handle(menu.FindChild("PalleteMenu"));
    paletteSprites.clear();
    if (engine::Object* strip = trPalleteMenu.Get())
    {
        if (auto* drag = strip->GetComponent<AreaDrag>(); drag && tColorSel.Get())
            drag->Init(*tColorSel, false, false);
        ColorMenuPosZ_default = strip->LocalPosition().z;
        ccontour = engine::Handle(strip->FindChild("contour"));
        // Child order decides which palette entry an item gets. Items beyond the palette's size
        // are left out and keep the colour they have.
        for (const auto& child : strip->Children())
            if (child->Name().find("color_") != std::string::npos && paletteSprites.size() < palette.size())
                paletteSprites.emplace_back(child.get());
    }
    SetColorPallete14();
    if (!paletteSprites.empty())
    {
        trColor = paletteSprites.front();
        if (const auto* colour = trColor->GetComponent<itemColor>()) picColor = colour->uColor;
    }
    SelectInst("instr_w");
}

void DrawMenu::SetColorPallete14()
{
    // Writes the colour twice: uColor is what a later choice reads into picColor, the sprite's
    // tint is what the player sees.
    for (std::size_t i = 0; i < paletteSprites.size() && i < palette.size(); ++i)
    {
        engine::Object* item = paletteSprites[i].Get();
        if (!item) continue;
        const engine::Color colour = ColorUtils::HexToColor(palette[i]);
        if (auto* holder = item->GetComponent<itemColor>()) holder->uColor = colour;
        if (engine::SlicedSprite* sprite = SpriteOf(item)) sprite->SetColor(colour);
    }
}

std::string DrawMenu::SelectorSprite() const
{
    return selectorSprite;
}

// With a sprite name the selector shows that picture; without one it copies the look of the colour
// item. Where neither source is found the old face stays.
void DrawMenu::ShowOnSelector(engine::Object* colourItem, std::string_view spriteName)
{
    engine::Object* selector = tColorSel.Get();
    engine::Object* shown = selector ? selector->FindChild("sprite") : nullptr;
    engine::SlicedSprite* face = SpriteOf(shown);
    if (!face) return;
    if (!spriteName.empty())
    {
        // The app's collection draws the magic colour as its rainbow paint.
        auto picture = ToolkitSprites::UnitSprite(GetWorld(), "ButtonIconCollection", spriteName);
        if (!picture) picture = ToolkitSprites::UnitSprite(GetWorld(), "ButtonIconCollection", "paint_magic");
        if (picture) face->SetSprite(std::move(picture));
        // White leaves the picture's own colours as they are; the tint of the colour shown before
        // would otherwise stay on it.
        face->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        // Keeps the name asked for even when paint_magic was drawn in its place, because Press
        // compares it with "MagicColor".
        selectorSprite = std::string(spriteName);
        return;
    }
    const engine::SlicedSprite* source = SpriteOf(colourItem);
    if (!source) return;
    face->SetSprite(source->GetSprite());
    face->SetColor(source->GetColor());
    selectorSprite = source->SpriteName();
}

void DrawMenu::SelectInst(std::string_view name)
{
    if (name == "instr_s")
    {
        // Saves and shares the picture of the painter beside the menu; nothing else changes.
        engine::Object* parent = GetObject().Parent();
        if (mobilePainter* painter = parent ? parent->GetComponentInChildren<mobilePainter>() : nullptr)
            painter->PrintPerson();
        return;
    }
    // These three work with the palette's colour, so the selector goes back from the rainbow to
    // the last chosen item. The eraser below leaves the selector's face alone.
    if (name == "instr_p" || name == "instr_pc" || name == "instr_f")
    {
        drawMode = name == "instr_p"    ? ColorUtils::DrawMode::Paint
                   : name == "instr_pc" ? ColorUtils::DrawMode::PaintC
                                        : ColorUtils::DrawMode::Fill;
        ShowOnSelector(trColor.Get());
    }
    else if (name == "instr_w")
    {
        drawMode = ColorUtils::DrawMode::Wizard;
        ShowOnSelector(nullptr, "MagicColor");
    }
    else if (name == "instr_e")
    {
        drawMode = ColorUtils::DrawMode::Erase;
    }
    instrumName = std::string(name);
    engine::Object* strip = trInstrumMenu.Get();
    if (!strip) return;
    // A name without a child in the strip leaves trInsrum empty, and then no outline is shown.
    trInsrum = engine::Handle(strip->FindChild(name));
    for (const auto& instrument : strip->Children())
        if (engine::SlicedSprite* contur = SpriteOf(instrument->FindChild("contur")))
            contur->SetColor({1.0f, 1.0f, 1.0f, instrument.get() == trInsrum.Get() ? 1.0f : 0.0f});
}

// Leaves no tool active and sends the palette back. instrumName, trInsrum and picColor keep their
// values, so the last instrument is still known though its outline is hidden.
void DrawMenu::ResetDrawMode()
{
    drawMode = ColorUtils::DrawMode::None;
    setPanelInstrum();
    if (engine::Object* strip = trInstrumMenu.Get())
        for (const auto& instrument : strip->Children())
            if (engine::SlicedSprite* contur = SpriteOf(instrument->FindChild("contur")))
                contur->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
}

// ---- the strips ----

void DrawMenu::SetDepth(engine::Object* object, float z)
{
    if (!object) return;
    const engine::Vec3 at = object->LocalPosition();
    object->SetLocalPosition({at.x, at.y, z});
}

void DrawMenu::FreezeDrag(engine::Object* strip, bool freeze)
{
    if (auto* drag = strip ? strip->GetComponent<AreaDrag>() : nullptr) drag->freeze = freeze;
}

bool DrawMenu::Dragging(engine::Object* strip) const
{
    const auto* drag = strip ? strip->GetComponent<AreaDrag>() : nullptr;
    return drag && drag->isDrag();
}

// False for a strip that is missing or has no ItemAnim, so the routines waiting on it go on at
// once instead of running to the limit.
bool DrawMenu::Moving(engine::Object* strip) const
{
    const auto* move = strip ? strip->GetComponent<ItemAnim>() : nullptr;
    return move && move->animToTargetLine();
}

void DrawMenu::MoveStrip(engine::Object* strip, float x, float speed)
{
    auto* move = strip ? strip->GetComponent<ItemAnim>() : nullptr;
    if (!move) return;
    const engine::Vec3 at = strip->LocalPosition();
    move->startPosition = at;
    // The target takes the depth the strip has at this moment, so a new depth must be set before
    // this call, as the callers do.
    move->targetPosition = {x, at.y, at.z};
    move->anim_speedLine = speed;
    move->animToTargetLine(true);
}

void DrawMenu::setPanelColors()
{
    engine::Object* instruments = trInstrumMenu.Get();
    engine::Object* colours = trPalleteMenu.Get();
    if (engine::Object* chosen = trInsrum.Get(); instruments && chosen)
    {
        // How far the chosen instrument's left edge stands from the screen's left edge. For a
        // width of 1920, an instrument at x 100 and a half width of 60 it is 100 + 960 - 60 =
        // 1000; moved left by that, the instrument ends at -900 with its edge at -960.
        const float distance = chosen->Position().x + ScreenWidth / 2.0f - HalfWidth(chosen);
        SetDepth(instruments, InstrMenuPosZ_default);
        MoveStrip(instruments, instruments->LocalPosition().x - distance, stripSpeed);
        // The chosen instrument stays shown in the instrument selector.
        if (engine::Object* selector = tInsrumSel.Get(); selector && !selector->FindChild("sprInstr"))
        {
            engine::Object& copy = GetWorld().Instantiate(*chosen, selector);
            // The name is what keeps a second copy from being made and what InstrumentsBackIe
            // finds the copy by to destroy it.
            copy.SetName("sprInstr");
            copy.SetLocalPosition({-5.0f, 0.0f, -2.0f});
        }
    }
    SetDepth(colours, ColorMenuPosZ_default);
    // One selector width in from the left edge: 200 - 960 = -760 for a width of 1920.
    if (colours) MoveStrip(colours, ColorSelWidth - ScreenWidth / 2.0f, stripSpeed);
    // Both strips stay frozen while they slide. PaletteInIe frees the palette on arrival; the
    // instruments wait for InstrumentsBackIe.
    FreezeDrag(instruments, true);
    FreezeDrag(colours, true);
    ShowOnSelector(trColor.Get());
    // Press accepts the colour selector only below depth 50, so this also switches it off until
    // InstrumentsBackIe sets it to -10.
    SetDepth(tColorSel.Get(), 50.0f);
    if (engine::Object* selector = tInsrumSel.Get())
    {
        const engine::Vec3 at = selector->LocalPosition();
        selector->SetLocalPosition({HalfWidth(selector) - ScreenWidth / 2.0f, at.y, InstrumSelPosZ_default});
    }
    instrFreese = true;
    // A way back still running would go on to clear instrFreese and reset depths under the opened
    // palette, so it is stopped first.
    stripCo.Stop();
    stripCo = StartRoutine(PaletteInIe());
}

engine::Routine DrawMenu::PaletteInIe()
{
    co_await engine::WaitSeconds(0.1f);
    float waited = 0.0f;
    while (Moving(trPalleteMenu.Get()) && waited < routineLimit)
    {
        waited += GetWorld().GetTime().deltaTime;
        co_await engine::NextFrame();
    }
    // Once the palette has arrived the instruments go behind it and their selector comes to the
    // front, ready for the press that closes the palette.
    SetDepth(trInstrumMenu.Get(), InstrMenuPosZ_default + 50.0f);
    SetDepth(tInsrumSel.Get(), InstrumSelPosZ_default - 50.0f);
    FreezeDrag(trPalleteMenu.Get(), false);
    stripCo = {};
}

// Starts the way back and returns at once. instrFreese is left to the routine, which clears it
// when the instruments have stopped.
void DrawMenu::setPanelInstrum()
{
    engine::Object* colours = trPalleteMenu.Get();
    if (!colours) return;
    FreezeDrag(colours, true);
    stripCo.Stop();
    stripCo = StartRoutine(InstrumentsBackIe());
}

// The palette slides right and meets the instrument selector and the parked instruments on its
// way; each is handled when the palette comes within 20 units of it. With the instruments parked
// at x -500, they set off once the palette is past -520.
engine::Routine DrawMenu::InstrumentsBackIe()
{
    const float target = ScreenWidth / 2.0f - ColorSelWidth;
    // Each strip moves at its own depth: the instruments were parked behind while the palette was out.
    SetDepth(trPalleteMenu.Get(), ColorMenuPosZ_default);
    MoveStrip(trPalleteMenu.Get(), target, paletteBackSpeed);
    co_await engine::WaitSeconds(0.01f);
    bool selectorBehind = false;
    bool instrumentsStarted = false;
    float waited = 0.0f;
    while (Moving(trPalleteMenu.Get()) && waited < routineLimit)
    {
        engine::Object* colours = trPalleteMenu.Get();
        const float x = colours ? colours->LocalPosition().x : target;
        if (engine::Object* selector = tInsrumSel.Get();
            !selectorBehind && selector && x > selector->LocalPosition().x - 20.0f)
        {
            selectorBehind = true;
            SetDepth(selector, InstrumSelPosZ_default + 30.0f);
        }
        if (engine::Object* strip = trInstrumMenu.Get();
            !instrumentsStarted && strip && x > strip->LocalPosition().x - 20.0f)
        {
            // Set once, so that the move is not started afresh on each later frame.
            instrumentsStarted = true;
            SetDepth(strip, InstrMenuPosZ_default);
            MoveStrip(strip, target, stripSpeed);
            if (auto* move = colours ? colours->GetComponent<ItemAnim>() : nullptr)
                move->anim_speedLine = paletteBackSlowSpeed;
        }
        waited += GetWorld().GetTime().deltaTime;
        co_await engine::NextFrame();
    }
    // With the copy gone, the next opening can copy whichever instrument is chosen by then.
    if (engine::Object* selector = tInsrumSel.Get())
        if (engine::Object* copy = selector->FindChild("sprInstr")) GetWorld().Destroy(*copy);
    SetDepth(trInstrumMenu.Get(), InstrMenuPosZ_default);
    // Repeated for the case that the wait ended before the palette reached the instruments; if
    // they are already under way, they carry on from where they are to the same target.
    MoveStrip(trInstrumMenu.Get(), target, stripSpeed);
    SetDepth(tColorSel.Get(), -10.0f);
    waited = 0.0f;
    while (Moving(trInstrumMenu.Get()) && waited < routineLimit)
    {
        waited += GetWorld().GetTime().deltaTime;
        co_await engine::NextFrame();
    }
    instrFreese = false;
    FreezeDrag(trInstrumMenu.Get(), false);
    stripCo = {};
}

// ---- per frame ----

void DrawMenu::Update()
{
    // butt0down lets one press through until its release, so a second button-down in between is
    // ignored.
    if (InputS::GetMouseButtonDown(0) && !butt0down) Press();
    if (InputS::GetMouseButtonUp(0)) Release();
}

void DrawMenu::Press()
{
    butt0down = true;
    isColorMouseDown = false;
    isInstrumMouseDown = false;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) return;
    const engine::Vec3 pointer = InputS::mousePosition();
    const std::vector<engine::RaycastHit> hits = GetWorld().GetOrAddSystem<engine::Physics>().RaycastAll(
        camera->ScreenPointToRay({pointer.x, pointer.y}), rayLength);
    for (const engine::RaycastHit& hit : hits)
    {
        if (!hit.object) continue;
        const std::string& name = hit.object->Name();
        if (name == "InstrumSel") isInstrSelMouseDown = true;
        if (name == "ColorSelected" && tColorSel.Get() && tColorSel->LocalPosition().z < 50.0f)
        {
            // Reached when the selector is back at -10 but the instruments are still sliding: the
            // way back is simply started again.
            if (instrFreese)
                setPanelInstrum();
            else
            {
                // The magic colour, the print and the eraser take no palette colour, so opening
                // the palette changes to fill. This comes before setPanelColors, which measures
                // its slide from the chosen instrument and copies it.
                if (selectorSprite == "MagicColor" || instrumName == "instr_s" || instrumName == "instr_e")
                    SelectInst("instr_f");
                setPanelColors();
            }
            isColorSelMouseDown = true;
            // Hits after the selector in the list are not looked at, so a strip item found later
            // does not count as pressed.
            break;
        }
        if (name.find("color_") != std::string::npos) isColorMouseDown = true;
        if (name.find("instr_") != std::string::npos && !instrFreese) isInstrumMouseDown = true;
    }
    if (isColorSelMouseDown)
    {
        FreezeDrag(trPalleteMenu.Get(), true);
        if (!instrFreese) FreezeDrag(trInstrumMenu.Get(), true);
    }
    // The palette stays out after a colour is chosen; a press on the instrument selector is how
    // the player closes it.
    if (isInstrSelMouseDown && instrFreese) setPanelInstrum();
}

void DrawMenu::Release()
{
    butt0down = false;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const engine::Vec3 pointer = InputS::mousePosition();
    const std::vector<engine::RaycastHit> hits =
        camera ? GetWorld().GetOrAddSystem<engine::Physics>().RaycastAll(
                     camera->ScreenPointToRay({pointer.x, pointer.y}), rayLength)
               : std::vector<engine::RaycastHit>{};
    // Only this release chooses: one on nothing chooses nothing (and never shares the picture
    // again after the print instrument).
    bPicColor = false;
    bPicInstr = false;
    if (!hits.empty())
    {
        for (const engine::RaycastHit& hit : hits)
        {
            if (!hit.object) continue;
            const std::string& name = hit.object->Name();
            // Needs a press that began on a colour, though not necessarily this one: the item
            // under the release counts. A drag of the strip, or the press that opened the palette,
            // picks nothing. With several colours hit, the last in the list wins.
            if (name.find("color_") != std::string::npos && isColorMouseDown && !isColorSelMouseDown &&
                !Dragging(trPalleteMenu.Get()))
            {
                trColor = *hit.object;
                bPicColor = true;
                if (engine::Object* frame = ccontour.Get())
                {
                    const engine::Vec3 at = frame->LocalPosition();
                    frame->SetLocalPosition({hit.object->LocalPosition().x, at.y, at.z});
                }
            }
            if (name.find("instr_") != std::string::npos && isInstrumMouseDown &&
                !Dragging(trInstrumMenu.Get()) && !instrFreese)
            {
                trInsrum = *hit.object;
                // Kept for the selector's check too: after "instr_s" the chosen tool is the print.
                instrumName = name;
                bPicInstr = true;
            }
        }
        if (!instrFreese) FreezeDrag(trInstrumMenu.Get(), false);
    }
    // Cleared after the loop, which still needs to know that this press was on the selector.
    isColorSelMouseDown = false;
    isInstrSelMouseDown = false;
    if (bPicColor && !Dragging(trPalleteMenu.Get()))
    {
        // A new colour changes picColor and the selector but not drawMode, so the current tool
        // goes on with it.
        if (const auto* colour = trColor.Get() ? trColor->GetComponent<itemColor>() : nullptr)
            picColor = colour->uColor;
        ShowOnSelector(trColor.Get());
    }
    if (bPicInstr && !Dragging(trInstrumMenu.Get())) SelectInst(instrumName);
}

} // namespace pelluvia
