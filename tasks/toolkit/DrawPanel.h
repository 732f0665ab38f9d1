#pragma once

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
class SlicedSprite;
class Templates;
class World;
} // namespace engine

namespace pelluvia
{

// The bottom tool bar of the drawing and word-marking screens: a horizontally scrolling strip of paints, the
// magic (rainbow) paint, and a pop-up tool menu with pencil, brush, fill bucket, colour pick,
// zoom and undo. It paints nothing itself: its owner reads drawMode, brushSize, selectedColor
// and isMagicColor every frame and clears the one-shot requests zoomPressed and undoPressed
// after acting on them. The object tree comes from BuildTemplate (names as below); Init lays
// it out once. Sizes are scene units. Presses are taken from the pointer (InputS) and a ray of
// the main camera; a click is a press and a release on the same button.
class DrawPanel final : public PelluviaController
{
public:
    enum class PanelMode
    {
        basic = 0,
        drawingOnly = 1,
        markWords = 2,
        markWordsStrikeOut = 3,
        markWordsColorize = 4,
    };
    using DrawMode = ColorUtils::DrawMode;

    static constexpr std::string_view defPaintColors =
        "#1970FF;#19CEFF;#19FFAF;#19FF34;#A0FF19;#FFEA19;#FF9919;#FF3119;#FF195B;#FF28C5;#A328FF;#4528FF;#"
        "FFFFFF;"
        "161616";

    // The panel's object tree (names as below) with this component, under `parent`.
    static engine::Object& BuildTemplate(engine::World& world, engine::Object* parent);
    // Registers the panel ("Prefabs/Tasks/Common/DrawPanelNew" and, for the old navigation,
    // "Prefabs/Tasks/Common/DrawPanel") and the colour picker it opens
    // ("Prefabs/Common/ColorPicker"); registering again replaces the same builders.
    static void RegisterTemplates(engine::Templates& templates);

    // Lays the panel out and fills the strip from paintColors (";"-separated hex colours; empty
    // gives defPaintColors). Called once by the owner right after creating the panel.
    void Init(PanelMode mode, std::string_view paintColors);
    void Update() override;

    float PanelHeight() const { return panelHeight; }
    // Scene y of the panel's upper edge where Init places it, relative to its owner (scene units;
    // the panel stands clear above the navigation bar, which is taller on a tall screen).
    static float UpperEdgeY();
    // The current colour of every paint in strip order.
    std::vector<engine::Color> PaintColors() const;
    // True stops the per-frame step.
    void SetPauseDraw(bool value) { SetEnabled(!value); }
    bool MenuShown() const { return menuShown; }
    void ShowMenu(bool value);
    DrawMode eDrawMode() const { return drawMode; }
    int BrushSize() const { return brushSize; }
    static bool IsBrightColor(const engine::Color& color) { return color.r + color.g + color.b > 2.91f; }

    void SelectTool(std::string_view name);
    // Opens the colour picker under the panel at the paint's place with its colour; when it
    // closes with a colour, the selected paint takes it. Nothing while the picker is open.
    void ShowColorChoose(engine::Object& paint);
    // Selects paint `index` of the strip as a tap on it would; -1 selects the magic paint.
    void SelectPaint(int index);

    // ---- state the owner reads ----
    DrawMode drawMode = DrawMode::Paint;
    int brushSize = 32;
    engine::Color selectedColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool isMagicColor = true;
    bool zoomPressed = false;
    bool undoPressed = false;

    // ---- layout and strip ----
    // Height of one tool in the menu.
    static constexpr float menuStep = 64.0f;
    // How far the open menu may be dragged down (world units) before it closes.
    static constexpr float menuCloseDrop = 70.0f;
    // Seconds between two clicks that make a double click, and of a press that is a long one.
    static constexpr double doubleClickTime = 0.5;
    static constexpr double longPressTime = 1.3;

    float paintStep = 80.0f;
    float menuWidth = 100.0f;
    int maxPaintsNum = 30;
    std::vector<engine::Handle<engine::Object>> paintBtns;
    std::string toolName;
    std::string lastSelectedToolName;
    int selectedPaintNum = -1;
    PanelMode panelMode = PanelMode::basic;
    bool isInit = false;
    float paintsWidth = 0.0f;
    engine::Vec3 colorChooseInitPos{0.0f};
    int menuUsed = 0;
    float menuUseTimer = 0.0f;
    float paintsVelocity = 0.0f;

    // ---- pick tool ----
    // The pick tool samples the picture under the held pointer into `selectedPaint` until the
    // next release, which gives back the drawing tool chosen last.
    bool pickToolSelected = false;
    engine::Handle<engine::Object> selectedPaint;
    // The paint that takes the picked colour: a new white paint put in before the selected one
    // (the rest move one step right), or the selected paint itself when the strip is full.
    // Null without a selected paint.
    engine::Object* InsertNewPaintToPaints();
    // Scrolls the strip so that the selected paint is in view.
    void RewindToScreenSelectedPaint();
    // The strip reaches past the panel's right edge: the arrow plate "Mask/morePaints" shows.
    bool MorePaintsBeyond() const;
    // A tap on the arrow plate: the strip slides one view on (the last paint in view comes first),
    // stopping at its end.
    void ShowNextPaints();
    // The least width of the arrow plate at the panel's right end (world units).
    static constexpr float morePlateWidth = 104.0f;
    // The arrow plate's width in this window (world units): from the right end of the last whole
    // paint in view at the strip's start to the panel's right end, at least morePlateWidth.
    float MorePlateWidth() const;

private:
    engine::Object* Child(std::string_view path) const;
    engine::SlicedSprite* Icon(std::string_view toolButton) const;
    void TintTool(std::string_view tool, bool selected);
    void PlaceSelector(engine::Object& paint);
    engine::Object* Selector() const;
    void StartPick();
    // Takes the colour of the picture under the pointer, when the pointer is over one.
    void SamplePick();
    void DragMenu(engine::Vec2 pointer);
    void UpdatePaintsWidth();
    void PaintsPositionControl(float velocity);
    void ShowMorePaintsCue();
    engine::Object* HitObject() const;
    void OnClick(engine::Object& button);

    float panelHeight = 0.0f;
    float menuHeight = 0.0f;
    bool menuShown = false;
    bool hitToPaints = false;
    // The press began on the menu: dragging it down closes it.
    bool hitToMenu = false;
    engine::Vec2 firstPressPos{0.0f};
    // Engine time of the last press, and of the last click on a paint with its index: a second
    // click soon after, or a long press, on the selected paint opens the colour picker.
    double pressTime = 0.0;
    double lastPaintClickTime = -1.0;
    int lastClickedPaint = -1;
    engine::Vec2 prevMousePos{0.0f};
    float diffBetweenMouseAndPaints = 0.0f;
    bool dragged = false;
    engine::Handle<engine::Object> pressed;
    engine::Handle<engine::Object> paints;
    engine::Handle<engine::Object> menu;
};

} // namespace pelluvia
