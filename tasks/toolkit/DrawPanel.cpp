/*
 * Runs the drawing toolbar: a strip of paints that scrolls sideways, a tool menu that rises from
 * behind the bar, and the colour picking. BuildTemplate lays out the objects, and Init must run
 * before Update does anything. Update turns pointer input into strip drags, menu drags or clicks,
 * and OnClick sends a click on by the object's name or its place in paintBtns. The outcome is kept
 * as tool, draw mode, brush size and selected colour. Object names are the contract between
 * layout, lookup and clicks, so a rename has to be made in all three.
 */
#include "tasks/toolkit/DrawPanel.h"

#include "app/AppConstants.h"
#include "app/ColorUtils.h"
#include "tasks/toolkit/ColorPicker.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/SlicedSprite.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// Stands behind the selected tool when its paint colour counts as bright, since such an icon would
// hardly show on white.
constexpr engine::Color pressedBackground{0.933f, 0.933f, 0.933f, 1.0f};

engine::SlicedSprite& Face(engine::Object& object, std::string_view spriteName, engine::Vec2 size,
                           const engine::Color& color, engine::Anchor anchor = engine::Anchor::MiddleCenter)
{
    engine::SlicedSprite& sprite =
        ToolkitSprites::AddFace(object, "ButtonIconCollection", spriteName, size, color);
    sprite.anchor = anchor;
    return sprite;
}

// The collider sits on the button and the icon child has none, so a ray hits the button and
// OnClick receives its name. Icon() relies on the child being called "icon". The face starts fully
// transparent; TintTool makes it opaque for the selected tool.
engine::Object& Button(engine::World& world, engine::Object& parent, const std::string& name, engine::Vec3 at,
                       std::string_view icon, float side)
{
    engine::Object& button = world.CreateObject(name, &parent);
    button.SetLocalPosition(at);
    button.AddComponent<engine::BoxCollider>().size = {side, side, 1.0f};
    Face(button, "circleR40", {side, side}, {1.0f, 1.0f, 1.0f, 0.0f});
    engine::Object& iconObject = world.CreateObject("icon", &button);
    iconObject.SetLocalPosition({0.0f, 0.0f, -0.5f});
    Face(iconObject, icon, {side * 0.7f, side * 0.7f},
         ColorUtils::pelluviaColors[PelluviaColors::DrawMenuDefault]);
    return button;
}

// Empty parts are kept: "a;;b" gives three entries. Empty text gives one empty entry, so the
// result has at least one element and Init may call front() on it.
std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t at = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// A picture that cannot be found leaves the present one in place.
void SetSpriteNamed(engine::SlicedSprite* sprite, std::string_view name)
{
    if (!sprite) return;
    if (auto picture =
            ToolkitSprites::UnitSprite(sprite->GetObject().GetWorld(), "ButtonIconCollection", name))
        sprite->SetSprite(std::move(picture));
}

} // namespace

// Lays out the panel at a nominal width of 800; Init later fits it to the screen. The child names
// and their nesting are what Find and FindChild look for afterwards.
engine::Object& DrawPanel::BuildTemplate(engine::World& world, engine::Object* parent)
{
    const engine::Color panelColor{1.0f, 0.98f, 0.94f, 1.0f};
    engine::Object& panel = world.CreateObject("DrawPanel", parent);
    Face(panel, "circleR40", {800.0f, 90.0f}, panelColor, engine::Anchor::MiddleLeft);
    panel.AddComponent<engine::BoxCollider>().size = {0.0f, 0.0f, 0.0f};

    engine::Object& mask = world.CreateObject("Mask", &panel);
    mask.SetLocalPosition({0.0f, 0.0f, -3.0f});
    engine::Object& bottomMask = world.CreateObject("bottomMask", &mask);
    bottomMask.SetLocalPosition({0.0f, -50.0f, 0.0f});
    Face(bottomMask, "circleR40", {800.0f, 100.0f}, {panelColor.r, panelColor.g, panelColor.b, 0.0f},
         engine::Anchor::MiddleLeft);
    // A plate at the strip's right end while more paints lie beyond it, with a round arrow
    // button that brings the next paints into view for a child who does not swipe.
    engine::Object& more = world.CreateObject("morePaints", &mask);
    Face(more, "circleR40", {morePlateWidth, 90.0f}, panelColor, engine::Anchor::MiddleRight);
    auto& moreBox = more.AddComponent<engine::BoxCollider>();
    moreBox.size = {morePlateWidth, 90.0f, 1.0f};
    // The plate is anchored at its right edge, so its middle lies half a width to the left of its
    // origin. The box and the arrow are shifted to match.
    moreBox.center = {-morePlateWidth / 2.0f, 0.0f, 0.0f};
    engine::Object& moreDisc = world.CreateObject("disc", &more);
    moreDisc.SetLocalPosition({-morePlateWidth / 2.0f, 0.0f, -0.3f});
    Face(moreDisc, "128x128_circle", {60.0f, 60.0f}, ColorUtils::HexToColor("#E0600A"));
    engine::Object& moreIcon = world.CreateObject("icon", &more);
    moreIcon.SetLocalPosition({-morePlateWidth / 2.0f, 0.0f, -0.5f});
    Face(moreIcon, "angleBracketIcon", {16.0f, 32.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    engine::Object& menuButton = Button(world, mask, "MenuButton", {50.0f, 0.0f, -1.0f}, "tool_brush", 76.0f);
    if (auto* face = menuButton.GetComponent<engine::SlicedSprite>())
        face->SetColor({1.0f, 1.0f, 1.0f, 1.0f});

    const char* tools[] = {"tool_pencil", "tool_brush", "tool_bucket", "tool_pick", "tool_zoom", "tool_undo"};
    // The menu rises from behind the menu button: its lowest 45 units stay hidden by the button,
    // the tools stand above them, the undo button lowest under the separator, so hiding both
    // shortens the menu from the bottom.
    const float step = menuStep;
    // 45 hidden units, six rows and a margin of 12 at the top: a step of 80 would give 45 + 480 +
    // 12 = 537.
    const float height = 45.0f + step * 6.0f + 12.0f;
    engine::Object& menu = world.CreateObject("Menu", &panel);
    Face(menu, "circleR40", {84.0f, height}, {1.0f, 1.0f, 1.0f, 1.0f}, engine::Anchor::LowerCenter);
    menu.AddComponent<engine::BoxCollider>().size = {84.0f, height, 1.0f};
    for (int k = 0; k < 6; ++k)
    {
        const std::string name = tools[k];
        // The zoom button switches between two pictures, so its first icon name differs from the
        // button's name.
        const std::string icon = name == "tool_zoom" ? "tool_zoomIn" : name;
        // Counts rows from the bottom: the pencil (k = 0) is centred 5.5 steps above the hidden
        // part and undo (k = 5) half a step above it. The separator at one full step falls between
        // undo and zoom.
        const float y = 45.0f + step * 0.5f + step * static_cast<float>(5 - k);
        Button(world, menu, name, {0.0f, y, -0.5f}, icon, step - 8.0f);
    }
    engine::Object& separator = world.CreateObject("separator", &menu);
    separator.SetLocalPosition({0.0f, 45.0f + step, -0.5f});
    Face(separator, "circleR40", {60.0f, 4.0f}, {0.85f, 0.8f, 0.72f, 1.0f});

    engine::Object& paints = world.CreateObject("Paints", &panel);
    // The strip's own box catches presses in the gaps between paints, so a drag can begin there
    // too. UpdatePaintsWidth fits it to the number of paints.
    paints.AddComponent<engine::BoxCollider>().size = {800.0f, 90.0f, 1.0f};
    engine::Object& magic = world.CreateObject("paint_magic", &paints);
    magic.SetLocalPosition({40.0f, 0.0f, -1.0f});
    magic.AddComponent<engine::BoxCollider>().size = {70.0f, 70.0f, 1.0f};
    Face(magic, "paint_magic", {64.0f, 64.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    engine::Object& first = world.CreateObject("paint_1", &paints);
    first.SetLocalPosition({120.0f, 0.0f, -1.0f});
    first.AddComponent<engine::BoxCollider>().size = {70.0f, 70.0f, 1.0f};
    Face(first, "paint_drop", {64.0f, 64.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    // The selector has no collider, so a tap on it reaches the paint it marks.
    engine::Object& selector = world.CreateObject("selector", &paints);
    Face(selector, "paint_selector", {84.0f, 84.0f}, {1.0f, 0.62f, 0.24f, 1.0f});

    panel.AddComponent<DrawPanel>();
    return panel;
}

void DrawPanel::RegisterTemplates(engine::Templates& templates)
{
    templates.Register("Prefabs/Tasks/Common/DrawPanelNew", &DrawPanel::BuildTemplate);
    templates.Register("Prefabs/Tasks/Common/DrawPanel", &DrawPanel::BuildTemplate);
    templates.Register("Prefabs/Common/ColorPicker", &ColorPicker::BuildTemplate);
}

engine::Object* DrawPanel::Child(std::string_view path) const
{
    return GetObject().Find(path);
}

// Tool buttons are looked up in the menu and anything else under Mask, which is how "MenuButton"
// is found. The menu handle must be set before a tool's icon is requested.
engine::SlicedSprite* DrawPanel::Icon(std::string_view toolButton) const
{
    engine::Object* button = menu.Get() ? menu->FindChild(toolButton) : nullptr;
    if (!button) button = Child(std::string("Mask/") + std::string(toolButton));
    engine::Object* icon = button ? button->FindChild("icon") : nullptr;
    return icon ? icon->GetComponent<engine::SlicedSprite>() : nullptr;
}

// The lift is the height of the bar's middle above the screen's lower edge, and the last 45 is
// half the bar. With a screen height of 1000, a navigation bar of 100 and a padding of 20, the
// lift is max(123, 155) = 155 and the result is -500 + 155 + 45 = -300.
float DrawPanel::UpperEdgeY()
{
    // Its paints stand clear above the navigation bar, which is taller on a tall screen.
    const float lift =
        std::max(123.0f, PelluviaController::NaviBarHeight() + 45.0f + PelluviaController::padding / 2.0f);
    return -PelluviaController::ScreenHeight / 2.0f + lift + 45.0f;
}

// Fits the layout to the screen, fills the strip with paints and sets the starting tool for the
// mode. The handles to menu and paints come first because the later steps look things up through
// them, and the selector is placed after the paints have been copied.
void DrawPanel::Init(PanelMode mode, std::string_view paintColors)
{
    const float W = PelluviaController::ScreenWidth;
    panelMode = mode;
    drawMode = DrawMode::Paint;
    panelHeight = 90.0f;
    GetObject().SetLocalPosition({-W / 2.0f, UpperEdgeY() - panelHeight / 2.0f, -300.0f});
    if (auto* sprite = GetObject().GetComponent<engine::SlicedSprite>())
        sprite->dimensions = {W, panelHeight};
    if (engine::Object* mask = Child("Mask/bottomMask"))
        if (auto* sprite = mask->GetComponent<engine::SlicedSprite>()) sprite->dimensions = {W, 100.0f};
    // The plate's round end is the panel's own right end, inside the screen; it begins where the
    // last whole paint in view ends, and its arrow stands one paint step on, in the paints' row.
    if (engine::Object* more = Child("Mask/morePaints"))
    {
        more->SetLocalPosition({W, 0.0f, -0.5f});
        const float width = MorePlateWidth();
        if (auto* plate = more->GetComponent<engine::SlicedSprite>()) plate->dimensions.x = width;
        if (auto* box = more->GetComponent<engine::BoxCollider>())
        {
            box->size.x = width;
            box->center.x = -width / 2.0f;
        }
        for (const char* part : {"disc", "icon"})
            if (engine::Object* child = more->FindChild(part))
            {
                const engine::Vec3 at = child->LocalPosition();
                // The plate's origin is its right end, so -width is its left edge, and half a
                // paint step further is the middle of the next paint's place. A width of 140 and a
                // step of 80 give -100.
                child->SetLocalPosition({paintStep / 2.0f - width, at.y, at.z});
            }
    }
    menu = engine::Handle(Child("Menu"));
    paints = engine::Handle(Child("Paints"));
    if (menu.Get())
    {
        if (auto* sprite = menu->GetComponent<engine::SlicedSprite>()) menuHeight = sprite->dimensions.y;
        // The menu is anchored at its lower centre, so this puts its top at 45, level with the
        // bar's upper edge: a height of 537 gives y = -492 and a top at 45.
        menu->SetLocalPosition({50.0f, 45.0f - menuHeight, 1.0f});
    }
    maxPaintsNum = std::clamp(Features::GetInt("DrawPanelMaxPaintsNum", 30), 3, 100);

    // An empty argument selects the default colours.
    const std::vector<std::string> entries = Split(paintColors.empty() ? defPaintColors : paintColors, ';');
    paintBtns.clear();
    if (engine::Object* first = Child("Paints/paint_1"))
    {
        if (auto* sprite = first->GetComponent<engine::SlicedSprite>())
            sprite->SetColor(ColorUtils::HexToColor(entries.front(), "DrawPanel"));
        paintBtns.emplace_back(first);
        // The limit counts entries, blank ones included. Blank entries are skipped but still use
        // up their number: "red;;blue" gives paint_1 and paint_3, standing side by side.
        for (std::size_t k = 1; k < entries.size() && static_cast<int>(k) < maxPaintsNum; ++k)
        {
            if (entries[k].empty()) continue;
            // Each copy is made from the paint before it and placed one step further. The selector
            // must still be outside the paints here, or the copies would carry one as well.
            engine::Object& last = *paintBtns.back().Get();
            engine::Object& copy = GetWorld().Instantiate(last, paints.Get());
            copy.SetName("paint_" + std::to_string(k + 1));
            const engine::Vec3 at = last.LocalPosition();
            copy.SetLocalPosition({at.x + paintStep, 0.0f, -1.0f});
            if (auto* sprite = copy.GetComponent<engine::SlicedSprite>())
                sprite->SetColor(ColorUtils::HexToColor(entries[k], "DrawPanel"));
            paintBtns.emplace_back(&copy);
        }
    }
    UpdatePaintsWidth();
    if (paints.Get()) paints->SetLocalPosition({menuWidth, 0.0f, -1.0f});

    // Zero means that the menu button has not been used yet, which makes Update draw attention to
    // it.
    menuUsed = Settings::Store() ? Settings::Store()->GetInt("DrawMenuUsedTimes", 0) : 0;
    toolName = "tool_brush";
    const bool noBucket = mode == PanelMode::drawingOnly || mode == PanelMode::markWords ||
                          mode == PanelMode::markWordsStrikeOut;
    if (noBucket)
        if (engine::SlicedSprite* icon = Icon("tool_bucket"))
            icon->SetColor(ColorUtils::pelluviaColors[PelluviaColors::DrawMenuDisabled]);
    if (mode == PanelMode::markWords || mode == PanelMode::markWordsStrikeOut ||
        mode == PanelMode::markWordsColorize)
    {
        if (mode == PanelMode::markWords) toolName = "tool_marker";
        if (mode == PanelMode::markWordsStrikeOut) toolName = "tool_pencil";
        // The button stays in view to show the tool, but takes no taps.
        if (engine::Object* button = Child("Mask/MenuButton"))
            if (auto* collider = button->GetComponent<engine::BoxCollider>()) collider->SetEnabled(false);
        // Stops the reminder in Update, which would otherwise point at a button that takes no
        // taps. The value is not written to the settings.
        menuUsed = 1;
    }
    else if (!Features::HasFlag("enableColoringUndo") && menu.Get())
    {
        if (engine::Object* undoButton = menu->FindChild("tool_undo")) undoButton->SetActive(false);
        if (engine::Object* separator = menu->FindChild("separator")) separator->SetActive(false);
        // The other tools move down into the undo button's place.
        for (const auto& child : menu->Children())
            if (child->Name().starts_with("tool_") && child->Name() != "tool_undo")
            {
                const engine::Vec3 at = child->LocalPosition();
                child->SetLocalPosition({at.x, at.y - menuStep, at.z});
            }
        if (auto* sprite = menu->GetComponent<engine::SlicedSprite>())
        {
            // Removing the undo row shortens the menu by one step, and its hidden position depends
            // on its height, so both are renewed: 537 less 80 is 457, and the menu then waits at y
            // = -412.
            sprite->dimensions.y -= menuStep;
            menuHeight = sprite->dimensions.y;
        }
        menu->SetLocalPosition({50.0f, 45.0f - menuHeight, 1.0f});
    }
    // The template's menu has no "tool_marker" button, so for that tool TintTool returns without
    // effect and just the menu button shows it.
    TintTool(toolName, true);
    SetSpriteNamed(Icon("MenuButton"), toolName);
    isMagicColor = true;
    selectedPaintNum = -1;
    if (engine::Object* magic = Child("Paints/paint_magic")) PlaceSelector(*magic);
    lastSelectedToolName = toolName;
    if (menu.Get()) menu->SetActive(false);
    isInit = true;
}

// Gives the colours in strip order, without the magic paint. A paint whose object is gone is left
// out, so positions in the result can then differ from those in paintBtns.
std::vector<engine::Color> DrawPanel::PaintColors() const
{
    std::vector<engine::Color> colors;
    for (const auto& button : paintBtns)
        if (const engine::Object* paint = button.Get())
            if (const auto* sprite = paint->GetComponent<engine::SlicedSprite>())
                colors.push_back(sprite->GetColor());
    return colors;
}

void DrawPanel::UpdatePaintsWidth()
{
    const float W = PelluviaController::ScreenWidth;
    // The extra 1 is the magic paint: nine paints with a step of 80 take up 800. The lower bound
    // keeps W - paintsWidth from exceeding menuWidth, so the strip's two end stops cannot cross.
    paintsWidth = std::clamp(paintStep * static_cast<float>(paintBtns.size() + 1), W - menuWidth, 100.0f * W);
    if (paints.Get())
        if (auto* box = paints->GetComponent<engine::BoxCollider>())
        {
            box->center = {paintsWidth / 2.0f, 0.0f, 0.0f};
            box->size.x = paintsWidth;
        }
}

void DrawPanel::ShowNextPaints()
{
    engine::Object* strip = paints.Get();
    if (!strip) return;
    // One view of paints further, the last paint left in view coming first, never past the end.
    const float W = PelluviaController::ScreenWidth;
    const float page = W - menuWidth - MorePlateWidth();
    // With W = 1000, menuWidth = 100, a plate of 100 and a step of 80, a page is 800 wide and a
    // strip at 100 moves to -620. If the strip is just 1200 wide, it stops at 1000 - 1200 = -200.
    const float x = std::max(W - paintsWidth, strip->LocalPosition().x - page + paintStep);
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    tweens.Kill(*strip);
    tweens.LocalMoveX(*strip, x, 0.35f).SetEase(engine::Ease::InOutSine);
}

// Widens the plate so that it begins where a paint ends. With W = 1000, menuWidth = 100,
// morePlateWidth = 90 and a step of 80, 810 / 80 leaves 10 whole paints and the plate becomes 900
// - 800 = 100 wide. At least one paint is counted, even on a very narrow screen.
float DrawPanel::MorePlateWidth() const
{
    const float W = PelluviaController::ScreenWidth;
    const float whole = std::max(1.0f, std::floor((W - menuWidth - morePlateWidth) / paintStep));
    return W - menuWidth - whole * paintStep;
}

bool DrawPanel::MorePaintsBeyond() const
{
    const engine::Object* strip = paints.Get();
    // The strip's position is measured from the panel's left end, so the sum is its right end on a
    // scale from 0 to W. The 8 units of slack keep a tiny overhang from bringing up the plate.
    return strip && strip->LocalPosition().x + paintsWidth > PelluviaController::ScreenWidth + 8.0f;
}

void DrawPanel::ShowMorePaintsCue()
{
    engine::Object* more = Child("Mask/morePaints");
    const bool beyond = MorePaintsBeyond();
    // Runs every frame through Update, so the active state is written only when it changes.
    if (more && more->ActiveSelf() != beyond) more->SetActive(beyond);
    // A paint reaching under the plate would show cut in half by it: it waits, hidden, until
    // the strip brings it out whole.
    const auto* plate = more ? more->GetComponent<engine::SlicedSprite>() : nullptr;
    const float plateLeft = PelluviaController::ScreenWidth - (plate ? plate->dimensions.x : 0.0f);
    for (const auto& button : paintBtns)
        if (engine::Object* paint = button.Get())
        {
            const auto* box = paint->GetComponent<engine::BoxCollider>();
            // Adding half the screen width turns a world x into a distance from the left edge.
            // With W = 1000, a paint at x = 380 with a 70 wide box ends at 380 + 500 + 35 = 915; a
            // plate starting at 900 would cover it, so it is hidden.
            const float right = paint->Position().x + PelluviaController::ScreenWidth / 2.0f +
                                (box ? box->size.x / 2.0f : 0.0f);
            const bool shown = !beyond || right <= plateLeft;
            if (paint->ActiveSelf() != shown) paint->SetActive(shown);
        }
}

// The selector is a child of whichever paint is marked, or of the strip itself at the start and
// during an insertion, so each possible parent is searched.
engine::Object* DrawPanel::Selector() const
{
    engine::Object* selector = Child("Paints/selector");
    if (!selector)
        for (const auto& button : paintBtns)
            if (engine::Object* p = button.Get(); p && !selector) selector = p->FindChild("selector");
    if (!selector)
        if (engine::Object* magic = Child("Paints/paint_magic")) selector = magic->FindChild("selector");
    return selector;
}

void DrawPanel::PlaceSelector(engine::Object& paint)
{
    engine::Object* selector = Selector();
    if (!selector) return;
    // As a child of the paint the selector moves along with it when the strip is rearranged.
    // Position and scale are then reset relative to the new parent.
    selector->SetParent(&paint, false);
    selector->SetLocalPosition({0.0f, 0.0f, -0.5f});
    selector->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void DrawPanel::TintTool(std::string_view tool, bool selected)
{
    engine::Object* button = menu.Get() ? menu->FindChild(tool) : nullptr;
    if (!button) return;
    auto* background = button->GetComponent<engine::SlicedSprite>();
    engine::SlicedSprite* icon = Icon(tool);
    if (!selected)
    {
        if (background) background->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        // Restores the plain picture, as the selected look may have replaced it with the "Magic"
        // one.
        SetSpriteNamed(icon, tool);
        if (icon) icon->SetColor(ColorUtils::pelluviaColors[PelluviaColors::DrawMenuDefault]);
        return;
    }
    if (background)
        background->SetColor(IsBrightColor(selectedColor) ? pressedBackground : ColorUtils::white);
    if (!icon) return;
    // The pick and zoom tools keep their plain picture even while the magic paint is selected.
    const bool magicLook = isMagicColor && tool != "tool_pick" && tool != "tool_zoom";
    SetSpriteNamed(icon, magicLook ? std::string(tool) + "Magic" : std::string(tool));
    if (isMagicColor)
        icon->SetColor(ColorUtils::white);
    else if (tool == "tool_pick")
        icon->SetColor(ColorUtils::pelluviaColors[PelluviaColors::DrawMenuDefault]);
    else
        icon->SetColor(selectedColor);
}

// With the flag set, a tap on a tool closes the menu and still selects the tool. Without it, the
// menu closes when the current tool is tapped again, and nothing else changes.
void DrawPanel::SelectTool(std::string_view name)
{
    const bool hideByTap = Features::HasFlag("hideDrawMenuByTap");
    if (hideByTap || name == toolName) ShowMenu(false);
    if (!hideByTap && name == toolName) return;
    if (name == "tool_zoom")
    {
        engine::SlicedSprite* icon = Icon("tool_zoom");
        // The picture on the button is the record of the zoom direction, so it is read back here.
        // Zoom returns before toolName is touched and leaves the drawing tool selected.
        const bool showsIn = icon && icon->GetSprite() && icon->GetSprite()->name == "tool_zoomIn";
        SetSpriteNamed(icon, showsIn ? "tool_zoomOut" : "tool_zoomIn");
        return;
    }
    if (name == "tool_pencil")
    {
        drawMode = DrawMode::Paint;
        brushSize = 8;
    }
    else if (name == "tool_brush")
    {
        drawMode = DrawMode::Paint;
        brushSize = 32;
    }
    else if (name == "tool_bucket")
    {
        drawMode = DrawMode::Fill;
    }
    else
    {
        drawMode = DrawMode::None;
    }
    // The old tool has to be reset before toolName changes, as that field is what identifies it.
    TintTool(toolName, false);
    toolName = std::string(name);
    TintTool(toolName, true);
    // An open menu shows dots on its button; the tool's picture is then set when the menu has
    // closed.
    if (!menuShown) SetSpriteNamed(Icon("MenuButton"), toolName);
}

// menuShown changes at once, while the object stays active until a closing slide ends. Showing
// activates it before the slide, so that the movement can be seen.
void DrawPanel::ShowMenu(bool value)
{
    engine::Object* m = menu.Get();
    if (!m) return;
    menuShown = value;
    if (value) m->SetActive(true);
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    tweens.Kill(*m);
    // The tween may finish after the panel has been destroyed, so the completion holds a handle
    // and checks it instead of capturing this.
    const engine::Handle<DrawPanel> self(this);
    tweens.LocalMoveY(*m, value ? 0.0f : 45.0f - menuHeight, 0.3f)
        .SetEase(engine::Ease::OutSine)
        .OnComplete(
            [self]
            {
                DrawPanel* panel = self.Get();
                if (!panel) return;
                SetSpriteNamed(panel->Icon("MenuButton"), panel->menuShown ? "dots" : panel->toolName);
                if (!panel->menuShown && panel->menu.Get()) panel->menu->SetActive(false);
            });
}

// A negative index means the magic paint, and an index past the end is ignored. Choosing magic
// leaves selectedColor and selectedPaint as they were. The tool is tinted again only in the basic
// and drawingOnly modes.
void DrawPanel::SelectPaint(int index)
{
    if (index < 0)
    {
        engine::Object* magic = Child("Paints/paint_magic");
        if (!magic) return;
        PlaceSelector(*magic);
        isMagicColor = true;
        selectedPaintNum = -1;
        if (panelMode == PanelMode::basic || panelMode == PanelMode::drawingOnly) TintTool(toolName, true);
        return;
    }
    if (index >= static_cast<int>(paintBtns.size())) return;
    engine::Object* paint = paintBtns[static_cast<std::size_t>(index)].Get();
    if (!paint) return;
    PlaceSelector(*paint);
    selectedPaint = engine::Handle(paint);
    isMagicColor = false;
    selectedPaintNum = index;
    if (const auto* sprite = paint->GetComponent<engine::SlicedSprite>()) selectedColor = sprite->GetColor();
    if (panelMode == PanelMode::basic || panelMode == PanelMode::drawingOnly) TintTool(toolName, true);
}

void DrawPanel::ShowColorChoose(engine::Object& paint)
{
    // Only one picker may be open, so a second request is dropped.
    if (ColorPicker::IsShown() || ColorPicker::Instance()) return;
    GetWorld().GetOrAddSystem<engine::TweenManager>().Scale(paint, 1.0f, 0.2f);
    ShowMenu(false);
    const engine::Vec3 at = paint.Position();
    colorChooseInitPos = at;
    const auto* sprite = paint.GetComponent<engine::SlicedSprite>();
    ColorPicker::Show(&GetObject(), at.x, at.y, sprite ? sprite->GetColor() : selectedColor);
    const engine::Handle<DrawPanel> self(this);
    ColorPicker::SubscribeToColorSelect(
        [self]
        {
            DrawPanel* panel = self.Get();
            // The index is checked again because the picker answers later, when the strip may have
            // changed. The colour goes to the paint selected at that moment.
            if (!panel || panel->selectedPaintNum < 0 ||
                panel->selectedPaintNum >= static_cast<int>(panel->paintBtns.size()))
                return;
            panel->selectedColor = ColorPicker::SelectedColor();
            if (engine::Object* chosen =
                    panel->paintBtns[static_cast<std::size_t>(panel->selectedPaintNum)].Get())
                if (auto* face = chosen->GetComponent<engine::SlicedSprite>())
                    face->SetColor(panel->selectedColor);
            if (panel->panelMode == PanelMode::basic || panel->panelMode == PanelMode::drawingOnly)
                panel->TintTool(panel->toolName, true);
        });
}

// The ray can hit scene objects outside the panel as well, so callers have to judge the result by
// name or identity.
engine::Object* DrawPanel::HitObject() const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    if (!camera || !physics) return nullptr;
    const engine::Vec3 pointer = InputS::mousePosition();
    const auto hit =
        physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
    return hit ? hit->object : nullptr;
}

// Update calls this every frame while the strip is not held, with the release speed once and zero
// after that. A flick that carries the strip past an end is therefore caught on its way and pulled
// back.
void DrawPanel::PaintsPositionControl(float velocity)
{
    engine::Object* strip = paints.Get();
    if (!strip) return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    const float W = PelluviaController::ScreenWidth;
    const float v = velocity * 0.01f;
    const float x = strip->LocalPosition().x;
    // The distance grows with the square of the speed, and one factor keeps its sign: a velocity
    // of 400 gives v = 4, a move of 3.5 * 16 = 56 units and a time of 0.4 s. Speeds of up to 100
    // cause no glide.
    if (std::abs(v) > 1.0f) tweens.LocalMoveX(*strip, x + 3.5f * v * std::abs(v), 0.1f * std::abs(v));
    if (x > menuWidth || x < W - paintsWidth)
    {
        tweens.Kill(*strip);
        tweens.LocalMoveX(*strip, x > menuWidth ? menuWidth : W - paintsWidth, 0.12f);
    }
}

void DrawPanel::Update()
{
    if (!isInit) return;
    const float dt = GetWorld().GetTime().deltaTime;
    // Until the menu button is first used, its icon gives a short punch about every 10 seconds.
    if (menuUsed == 0)
    {
        menuUseTimer += dt;
        if (menuUseTimer > 10.0f)
        {
            menuUseTimer = 0.0f;
            if (engine::Object* icon = Child("Mask/MenuButton/icon"))
                GetWorld().GetOrAddSystem<engine::TweenManager>().PunchScale(*icon, {0.25f, 0.25f, 0.0f},
                                                                             0.8f, 4);
        }
    }
    if (!hitToPaints)
    {
        PaintsPositionControl(paintsVelocity);
        paintsVelocity = 0.0f;
    }
    ShowMorePaintsCue();
    const engine::Vec3 pointer3 = InputS::mousePosition();
    const engine::Vec2 pointer{pointer3.x, pointer3.y};
    if (InputS::GetMouseButtonDown(0))
    {
        engine::Object* hit = HitObject();
        pressed = engine::Handle(hit);
        pressTime = GetWorld().GetTime().time;
        dragged = false;
        if (hit)
        {
            const std::string& name = hit->Name();
            const bool onPanel = name == "Menu" || name == "Paints" || name == "MenuButton" ||
                                 name.find("paint_") != std::string::npos ||
                                 name.find("tool_") != std::string::npos;
            // A press beside the known parts closes an open menu. This includes the arrow plate,
            // whose name matches none of the tests above.
            if (!onPanel && menuShown) ShowMenu(false);
            // The search is case sensitive, so "morePaints" does not contain "paint" and a press
            // on the arrow does not grab the strip.
            if (name == "Paints" || name.find("paint") != std::string::npos)
            {
                hitToPaints = true;
                prevMousePos = firstPressPos = pointer;
                if (const engine::Camera* camera = PelluviaController::mainCamera.Get();
                    camera && paints.Get())
                    diffBetweenMouseAndPaints = camera->WorldToScreenPoint(paints->Position()).x - pointer.x;
                // Stops a glide that is still running, so the strip stays under the finger.
                if (paints.Get()) GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(*paints.Get());
            }
            else if ((name == "Menu" || name.find("tool_") != std::string::npos) && menu.Get())
            {
                hitToMenu = true;
                firstPressPos = pointer;
                if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
                    diffBetweenMouseAndPaints = camera->WorldToScreenPoint(menu->Position()).y - pointer.y;
            }
        }
    }
    if (InputS::GetMouseButton(0) && hitToPaints && paints.Get())
    {
        if (dt > 0.0f) paintsVelocity = (pointer.x - prevMousePos.x) / dt;
        prevMousePos = pointer;
        // Travel of more than 12 pixels makes the press a drag, and the release then does not
        // count as a click.
        if (std::abs(pointer.x - firstPressPos.x) > 12.0f) dragged = true;
        if (dragged)
            if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
            {
                const engine::Vec3 screen = camera->WorldToScreenPoint(paints->Position());
                // The pointer moves in screen pixels and the strip in its parent's units, so the
                // position goes from screen to world to local. The strip's own screen depth is
                // kept for the conversion, and just its x is written back.
                const engine::Vec3 world =
                    camera->ScreenToWorldPoint({pointer.x + diffBetweenMouseAndPaints, screen.y, screen.z});
                const engine::Vec3 local =
                    paints->Parent() ? paints->Parent()->InverseTransformPoint(world) : world;
                const engine::Vec3 at = paints->LocalPosition();
                paints->SetLocalPosition({local.x, at.y, at.z});
            }
    }
    if (InputS::GetMouseButton(0) && hitToMenu) DragMenu(pointer);
    if (InputS::GetMouseButton(0) && pickToolSelected && !hitToPaints && !hitToMenu) SamplePick();
    if (InputS::GetMouseButtonUp(0))
    {
        const float menuY = menu.Get() ? menu->LocalPosition().y : 0.0f;
        // A menu pulled down but not far enough to close returns to its open position. A missing
        // menu gives menuY = 0, which fails the last test, so the handle is not dereferenced then.
        if (hitToMenu && menuY >= -menuCloseDrop && menuY < 0.0f)
        {
            GetWorld().GetOrAddSystem<engine::TweenManager>().LocalMoveY(*menu.Get(), 0.0f, 0.2f);
        }
        else if (pickToolSelected)
        {
            pickToolSelected = false;
            if (engine::Object* paint = selectedPaint.Get())
                GetWorld().GetOrAddSystem<engine::TweenManager>().Scale(*paint, 1.0f, 0.2f);
            SelectTool(lastSelectedToolName);
        }
        engine::Object* hit = HitObject();
        // A click needs the press and the release on the same object with no drag between them.
        if (hit && hit == pressed.Get() && !dragged) OnClick(*hit);
        hitToPaints = false;
        hitToMenu = false;
        pressed = {};
    }
}

void DrawPanel::DragMenu(engine::Vec2 pointer)
{
    engine::Object* m = menu.Get();
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!m || !camera || pointer.y >= firstPressPos.y) return;
    if (std::abs(pointer.y - firstPressPos.y) > 12.0f) dragged = true;
    if (!dragged) return;
    // The menu follows the finger down only; far enough down it closes.
    const engine::Vec3 screen = camera->WorldToScreenPoint(m->Position());
    const engine::Vec3 world =
        camera->ScreenToWorldPoint({screen.x, pointer.y + diffBetweenMouseAndPaints, screen.z});
    const engine::Vec3 local = m->Parent() ? m->Parent()->InverseTransformPoint(world) : world;
    const engine::Vec3 at = m->LocalPosition();
    m->SetLocalPosition({at.x, local.y, at.z});
    if (local.y < -menuCloseDrop)
    {
        // Ends the drag here, so the rest of the press no longer moves the menu and the release
        // does not pull it open again.
        hitToMenu = false;
        ShowMenu(false);
    }
}

// Paints are matched by object rather than by name, because insertions shift their indices while
// their names stay.
void DrawPanel::OnClick(engine::Object& button)
{
    const std::string name = button.Name();
    for (std::size_t i = 0; i < paintBtns.size(); ++i)
        if (paintBtns[i].Get() == &button)
        {
            const int index = static_cast<int>(i);
            const double now = GetWorld().GetTime().time;
            // Worked out before the two fields below are overwritten, as it compares this click
            // with the previous one.
            const bool twice = index == lastClickedPaint && now - lastPaintClickTime <= doubleClickTime;
            const bool held = now - pressTime >= longPressTime;
            lastClickedPaint = index;
            lastPaintClickTime = now;
            // The picker opens only for a paint that is already selected. On another paint the
            // first tap selects it and a quick second tap opens the picker; a long press there
            // just selects.
            if (index == selectedPaintNum && !isMagicColor && (twice || held))
                ShowColorChoose(button);
            else
                SelectPaint(index);
            return;
        }
    if (name == "paint_magic")
    {
        SelectPaint(-1);
        return;
    }
    if (name == "morePaints")
    {
        ShowNextPaints();
        return;
    }
    if (name == "MenuButton")
    {
        ShowMenu(!menuShown);
        ++menuUsed;
        if (engine::Preferences* store = Settings::Store()) store->SetInt("DrawMenuUsedTimes", menuUsed);
        menuUseTimer = 0.0f;
        return;
    }
    if (name == "tool_pencil" || name == "tool_brush" || name == "tool_bucket")
    {
        // The bucket works in the basic and markWordsColorize modes; elsewhere its tap is ignored.
        if (name == "tool_bucket" && panelMode != PanelMode::basic &&
            panelMode != PanelMode::markWordsColorize)
            return;
        SelectTool(name);
        lastSelectedToolName = name;
        pickToolSelected = false;
        return;
    }
    if (name == "tool_pick")
    {
        StartPick();
        return;
    }
    if (name == "tool_zoom")
    {
        pickToolSelected = false;
        zoomPressed = true;
        SelectTool("tool_zoom");
        return;
    }
    if (name == "tool_undo") undoPressed = true;
}

// lastSelectedToolName is left alone, so the release in Update knows which tool to return to. The
// new paint is inserted before the rewind, which scrolls to wherever the selector then stands.
void DrawPanel::StartPick()
{
    // The picked colour goes into a paint: with the magic colour on, the first paint is chosen.
    if (isMagicColor)
    {
        if (paintBtns.empty() || !paintBtns.front().Get()) return;
        PlaceSelector(*paintBtns.front().Get());
        selectedPaint = paintBtns.front();
        isMagicColor = false;
        selectedPaintNum = 0;
    }
    SelectTool("tool_pick");
    selectedPaint = engine::Handle(InsertNewPaintToPaints());
    pickToolSelected = true;
    RewindToScreenSelectedPaint();
}

// Puts a white paint in the selected one's place and moves that one and all later ones a step
// right. With index 2 of five selected, the copy becomes 2, the old 2 to 4 become 3 to 5, and
// selectedPaintNum already points at the copy. A full strip gets no new paint: the selected one is
// returned and will take the picked colour.
engine::Object* DrawPanel::InsertNewPaintToPaints()
{
    if (selectedPaintNum < 0 || selectedPaintNum >= static_cast<int>(paintBtns.size())) return nullptr;
    engine::Object* result = paintBtns[static_cast<std::size_t>(selectedPaintNum)].Get();
    engine::Object* strip = paints.Get();
    if (!result || !strip) return result;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (static_cast<int>(paintBtns.size()) < maxPaintsNum)
    {
        // The selector goes back under the strip so that the copy does not take one of its own.
        if (engine::Object* selector = Selector()) selector->SetParent(strip, false);
        engine::Object& copy = GetWorld().Instantiate(*result, strip);
        copy.SetName("paint_" + std::to_string(paintBtns.size() + 1));
        copy.SetLocalPosition(result->LocalPosition());
        PlaceSelector(copy);
        selectedColor = ColorUtils::white;
        if (auto* face = copy.GetComponent<engine::SlicedSprite>()) face->SetColor(selectedColor);
        // Runs before the insertion, so it moves the old paints and leaves the copy where it is.
        for (std::size_t i = static_cast<std::size_t>(selectedPaintNum); i < paintBtns.size(); ++i)
            if (engine::Object* later = paintBtns[i].Get())
                tweens.LocalMoveX(*later, later->LocalPosition().x + paintStep, 0.2f);
        paintBtns.insert(paintBtns.begin() + selectedPaintNum, engine::Handle(&copy));
        // The copy starts almost invisible and grows to 1.2 with the tween below. The release in
        // Update brings it back to 1.
        copy.SetLocalScale(AppConstants::nearZeroVector);
        UpdatePaintsWidth();
        result = &copy;
    }
    tweens.Scale(*result, 1.2f, 0.2f);
    return result;
}

void DrawPanel::RewindToScreenSelectedPaint()
{
    engine::Object* strip = paints.Get();
    const engine::Object* selector = Selector();
    if (!strip || !selector) return;
    const float W = PelluviaController::ScreenWidth;
    const float x = selector->Position().x;
    const float at = strip->LocalPosition().x;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // World x is 0 at the screen's centre here, so the visible strip runs from menuWidth - W / 2
    // to W / 2. With W = 1000, menuWidth = 100 and a step of 80, a selector at -430 gives d = -30
    // and the strip moves right by 30 + 80 = 110.
    if (x < menuWidth - W / 2.0f)
    {
        const float d = x + W / 2.0f - menuWidth;
        tweens.LocalMoveX(*strip, at - d + paintStep, std::abs(d) * 0.0004f).SetEase(engine::Ease::InOutSine);
    }
    else if (x > W / 2.0f)
    {
        // On the right, a selector at 560 with the same screen gives d = 60, and the strip moves
        // left by 60 + 40 = 100.
        const float d = std::abs(x - W / 2.0f);
        tweens.LocalMoveX(*strip, at - d - paintStep / 2.0f, d * 0.0004f).SetEase(engine::Ease::InOutSine);
    }
}

// Called every frame while the pointer is held outside the strip and the menu, so the paint
// follows the colour under the finger.
void DrawPanel::SamplePick()
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    engine::Object* paint = selectedPaint.Get();
    if (!camera || !physics || !paint) return;
    const engine::Vec3 pointer = InputS::mousePosition();
    const auto hit =
        physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
    // Only objects with "goPic_" in their name are sampled. Over anything else the paint keeps the
    // last colour it was given.
    if (!hit || !hit->object || hit->object->Name().find("goPic_") == std::string::npos) return;
    const auto* renderer = hit->object->GetComponent<engine::MeshRenderer>();
    const engine::Texture* texture =
        renderer && renderer->material ? renderer->material->mainTexture.get() : nullptr;
    if (!texture) return;
    engine::Color colour = texture->GetPixelBilinear(hit->textureCoord2.x, hit->textureCoord2.y);
    // Pure black stands for "no colour" elsewhere: the picked one stays just off it.
    if (colour.r == 0.0f && colour.g == 0.0f && colour.b == 0.0f) colour = {0.005f, 0.005f, 0.005f, 1.0f};
    selectedColor = colour;
    if (auto* face = paint->GetComponent<engine::SlicedSprite>()) face->SetColor(colour);
}

} // namespace pelluvia
