/*
 * Runs a game in which the letters of a verse lie hidden under sea tiles and are shot open by
 * aiming at a tile and choosing its letter. CreateScreen starts the build, SetAreas makes the grid
 * and then the footer with its wheels, and LoadResult brings back earlier progress. From then on
 * Update reads pointer, wheels, fire button and countdown and starts the coroutines fireAnim for
 * the player and botFire for the opponent. Both end in MarkLetterAsCorrect and CheckAllCorrect.
 * The board holds which letters are hidden, and its tile indexes must match those of lettersGrid;
 * iLetterSel is the aimed tile, and isFoundDone stops further play.
 */
#include "games/TaskSeaBattleScript.h"

#include "games/GameShapes.h"
#include "app/AppConstants.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "audio/AudioSoundControl.h"
#include "content/LessonResult.h"
#include "content/TaskMemorizeKeyVerseResult.h"
#include "content/tasks/TaskMemorizeKeyVerse.h"
#include "scores/DiamondScorePanel.h"
#include "scores/ScoreFly.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/toolkit/CustomParticles.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CircleTimerScript.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"
#include "ui/drawing/TaskUtilsAreas.h"
#include "ui/text/UTextCreate.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/text/CharInfo.h"
#include "engine/text/TextDirection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <numbers>
#include <set>

namespace pelluvia
{

namespace
{

// A panel of the tile template that copies whole: its picture alone, without the sprite helper
// that a copy of the template could not carry.
void TemplatePanel(engine::Object& parent, std::string name, engine::Vec3 at, engine::Vec2 size,
                   const engine::Color& color)
{
    engine::Object* panel = GameShapes::Panel(parent, std::move(name), at, size, color, 0.5f);
    // The helper is destroyed at once rather than at a later moment, because the template is
    // copied within the same call of CreateGrid.
    if (PelSprite* helper = panel ? panel->GetComponent<PelSprite>() : nullptr)
        panel->GetWorld().DestroyImmediate(*helper);
}

// The tile template: a box whose sea face looks at the child while the tile lies (rotation 0)
// and whose letter face "frLetter/bgLetter" looks at the child once it is turned by 90 degrees
// about its horizontal axis. The faces stand a little within half their own size from the
// centre, so that their edges meet, overlapping against a seam, while the tile turns: a box
// of the collider's depth showed the sea face mid-turn as a loose bar above the tile.
engine::Object& TileTemplate(engine::World& world, engine::Object& parent)
{
    constexpr float size = 100.0f;
    constexpr float faceSize = 0.92f * size;
    // With a size of 100 the faces are 92 wide and stand 46 - 8 = 38 from the centre, so they
    // overlap by 8 units at the edge.
    constexpr float faceDistance = faceSize / 2.0f - 8.0f;
    engine::Object& tile = world.CreateObject("prefLetter5", &parent);
    // The collider serves twice: CreateGrid reads its size as the tile size, and the pointer ray
    // finds tiles through it.
    auto& box = tile.AddComponent<engine::BoxCollider>();
    box.size = {size, size, size};
    TemplatePanel(tile, "sea", {0.0f, 0.0f, -faceDistance}, {faceSize, faceSize},
                  ColorUtils::HexToColor("2E86C1"));
    engine::Object& face = world.CreateObject("frLetter", &tile);
    // The letter face lies under the tile and is turned by -90 degrees, so the turn of +90 in
    // MarkLetterAsCorrect brings it upright to the front.
    face.SetLocalPosition({0.0f, -faceDistance, 0.0f});
    face.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    TemplatePanel(face, "bgLetter", {0.0f, 0.0f, 0.0f}, {faceSize, faceSize},
                  ColorUtils::HexToColor("A9D6F5"));
    // The template itself must not show. CreateGrid destroys it once the copies are made.
    tile.SetActive(false);
    return tile;
}

// Follows the child names from tile to text and gives null at the first missing link, so callers
// test the result. Renaming a child of the template breaks this lookup without an error.
IPelText* LetterText(engine::Object* tile)
{
    engine::Object* face = tile ? tile->FindChild("frLetter") : nullptr;
    engine::Object* bg = face ? face->FindChild("bgLetter") : nullptr;
    engine::Object* text = bg ? bg->FindChild("letterMesh") : nullptr;
    return text ? text->GetComponent<IPelText>() : nullptr;
}

// The same walk as LetterText, ending one level earlier at the background whose colour marks a
// found letter.
engine::SpriteRenderer* LetterBack(engine::Object* tile)
{
    engine::Object* face = tile ? tile->FindChild("frLetter") : nullptr;
    engine::Object* bg = face ? face->FindChild("bgLetter") : nullptr;
    return bg ? bg->GetComponent<engine::SpriteRenderer>() : nullptr;
}

std::shared_ptr<engine::Material> WheelMaterial(const engine::Color& color)
{
    auto material = engine::Material::Create("Default");
    if (material) material->color = color;
    return material;
}

} // namespace

// ---- creation ----

void TaskSeaBattleScript::InitOnAwake()
{
    TaskScript::InitOnAwake();
    // The screen is built either here or, when creation is deferred, in Start, where
    // TakePendingCreation tells whether it is still owed.
    if (!DeferCreationUntilUnderTask()) CreateScreen();
}

void TaskSeaBattleScript::Start()
{
    if (TakePendingCreation()) CreateScreen();
}

void TaskSeaBattleScript::CreateScreen()
{
    task = dynamic_cast<TaskMemorizeKeyVerse*>(InitCurrentTask());
    // With a task of another type nothing is built. The board then stays null, which Update,
    // SaveResult and AnimHelper check for.
    if (!task) return;
    static constexpr const char* times[] = {"00:10", "00:05", "00:03", "00:02", "00:01"};
    // beepsPr may hold no more entries than there are times here. Update compares these strings
    // with the countdown's text, so both need the same format.
    for (std::size_t i = 0; i < beepsPr.size(); ++i)
        beepsPr[i] = {times[i], false};
    // Without a sound control both clips stay unset, which PlaySound accepts.
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
    {
        fireSound = sound->pshshshSound;
        beepSound = sound->beep8c;
    }
    // A blank verse would give a grid without letters, so the screen closes before any area is
    // loaded.
    if (TextUtils::Trim(task->verse).empty())
    {
        Dbg::LogWarning("TaskSeaBattleScript: no verse, quiting");
        Quit();
        return;
    }
    if (task->areas.empty() || (task->areas.size() == 1 && task->areas.front().name == "bubble"))
        // As the lesson documents' own sea battles lay it out: a sea as tall as the free height
        // leaves beside a footer as tall as its wheels are laid out for (the general defaults
        // would leave a short sea of small tiles above an empty band).
        task->areas = TaskAreasLayout::WithDefaultSplit(*task, PelluviaController::safeAspect, 88.0f,
                                                        88.0f - 14.0f - footerShare);
    // The build goes on in the callback, so code that needs the grid or the wheels belongs in
    // SetAreas, not after this call.
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetAreas(areas); });
}

void TaskSeaBattleScript::SetAreas(std::vector<Task::Area>& areas)
{
    const float H = PelluviaController::ScreenHeight;
    // The work area has to be listed before work2, because the footer is built from the finished
    // board and its wheels need the row and column counts.
    for (Task::Area& area : areas)
    {
        // The cast is unchecked: oArea must hold an engine::Object or null.
        auto* object = static_cast<engine::Object*>(area.oArea);
        if (!object) continue;
        if (area.name == "bubble")
        {
            bubbleAreaTrf = object;
            // The resting place is kept because the first hit slides the title off the screen, and
            // CheckAllCorrect brings it back to this height.
            bubbleAreaPosDef = object->LocalPosition();
            // A lesson that gives the title no colour of its own would leave it loose on the
            // sky above the sea: it stands on the light bar the other tasks' titles have, and
            // leaves with it after the first hit.
            GameShapes::TitleBar(*object, area.bgColor);
        }
        else if (area.name == "work")
        {
            // CreateGrid reads workAreaSize, so it is measured before the grid is made.
            workAreaSize = TaskUtils::AreaSize(*object);
            oWorkArea_ = object;
            if (engine::Object* frame = GameShapes::Panel(*object, "frame", {0.0f, 0.0f, -0.5f},
                                                          {PelluviaController::ScreenWidth, workAreaSize.y},
                                                          ColorUtils::HexToColor("1B5E8C"), 0.0f))
                frame->SetLocalPosition({0.0f, 0.0f, -0.5f});
            CreateGrid(*object);
            // The periscope countdown waits above the screen until the first hit.
            engine::Object& timer = GetWorld().CreateObject("prefTimerScope", &GetObject());
            GameShapes::Panel(timer, "scope", {0.0f, 0.0f, 0.5f}, {130.0f, 70.0f},
                              ColorUtils::HexToColor("2B2B33"), 1.0f);
            auto& countdown = timer.AddComponent<CircleTimerScript>();
            countdown.SetShowMode(true, true, 1.0f, 16.0f, engine::Color(0.0f, 0.0f, 0.0f, 0.0f), 35.0f);
            // The time text fills the scope's screen (the timer has no sprite of its own to size it).
            if (IPelText* text = countdown.TextMesh()) text->SetTextContainerSize({120.0f, 60.0f});
            // The clock is set here but not started; fireAnim starts it at a hit, so the child has
            // unlimited time for the first letter.
            countdown.SetStartTime("00:20", 3.0f);
            // The scope is 70 tall, so a centre 70 above the screen's edge leaves its lower rim 35
            // out of sight. fireAnim takes a height above that edge as the sign that the scope has
            // not come down yet.
            timer.SetLocalPosition({0.0f, H / 2.0f + 70.0f, -150.0f});
            trTimer = &timer;
        }
        else if (area.name == "work2")
        {
            oFooterArea = object;
            if (!lettersGrid.empty()) CreateFooterArea();
        }
    }
    // Both areas are needed: without tiles there is nothing to aim at, and without a footer
    // nothing to fire with.
    if (lettersGrid.empty() || !oFooterArea)
    {
        Dbg::LogWarning("TaskSeaBattleScript: the work and work2 areas are needed, quiting");
        Quit();
        return;
    }
    // Progress is loaded after both areas exist, as it turns tiles and sets wheels.
    LoadResult();
    SetTask();
}

void TaskSeaBattleScript::CreateGrid(engine::Object& work)
{
    const float H = PelluviaController::ScreenHeight;
    verseString = SeaBattleBoard::VerseString(task->verse);
    // The longest word is measured first because it takes part in choosing the column count below.
    wordLengthMax = SeaBattleBoard::WordLengthMax(verseString);
    const int n = static_cast<int>(verseString.size());
    const int extra = SeaBattleBoard::ExtraTiles(n);
    // The margin grows with the screen: at a height of 800 it is 26 units, taken off above and
    // below before the tiles are fitted.
    const float a = 0.0325f * H;
    engine::Object& tileTemplate = TileTemplate(GetWorld(), GetObject());
    const auto* box = tileTemplate.GetComponent<engine::BoxCollider>();
    // The size is copied out, since the box goes away with the template further down.
    const engine::Vec2 tileSize{box->size.x, box->size.y};
    const engine::Vec2 optimal =
        TaskUtils::GetOptimalColRowCount({workAreaSize.x, workAreaSize.y - 2.0f * a}, tileSize, n + extra);
    // The best fit by area is a proposal; the final number of columns also takes the longest word
    // into account.
    columnCount = SeaBattleBoard::ColumnCount(static_cast<int>(optimal.x), wordLengthMax);
    const std::u16string characters = SeaBattleBoard::GridCharacters(task->verse);
    // The board and the tile objects are made from the same characters and the same column count.
    // That is what lets one index stand for the same tile in both, and changing one call alone
    // would open wrong letters.
    board = std::make_unique<SeaBattleBoard>(characters, columnCount);
    engine::Vec2 gridSize{0.0f};
    // The sea reaches across the window: the grid keeps two paddings from its sides, so that on
    // a tall window, where the width sets the tiles' size, the row numbers and the last column
    // do not touch the window's edges.
    const float side = 2.0f * PelluviaController::padding;
    lettersGrid = TaskUtils::CreateLettersGrid(tileTemplate, "gridLetter", work, workAreaSize, characters,
                                               columnCount, {4.0f, 4.0f}, {side, 1.4f * a}, -50.0f, 0.6f,
                                               -0.01f * workAreaSize.y, gridSize, false);
    // The template goes as soon as the copies exist, so that it is not left behind as an extra
    // tile in the scene.
    GetWorld().DestroyImmediate(tileTemplate);
    // For a right-to-left verse the tiles change places on the screen but keep their order in
    // lettersGrid, so board indexes stay valid.
    if (engine::TextDirection::IsRightToLeft(verseString)) MirrorColumns(lettersGrid, columnCount);
    EnlargeGridLabels();
}

void TaskSeaBattleScript::MirrorColumns(const std::vector<engine::Object*>& grid, int columns)
{
    // A row holds one label tile and then the letter columns, hence the extra one.
    const std::size_t width = static_cast<std::size_t>(columns) + 1;
    // Swapping starts at 1, which leaves the row label where it is. With 5 columns, 1 changes with
    // 5 and 2 with 4, while 3 stays in the middle.
    for (std::size_t row = 0; row + width <= grid.size(); row += width)
        for (std::size_t c = 1, d = width - 1; c < d; ++c, --d)
        {
            engine::Object* left = grid[row + c];
            engine::Object* right = grid[row + d];
            if (!left || !right) continue;
            const engine::Vec3 a = left->LocalPosition();
            const engine::Vec3 b = right->LocalPosition();
            // The x values alone are exchanged; each tile keeps its own height and depth.
            left->SetLocalPosition({b.x, a.y, a.z});
            right->SetLocalPosition({a.x, b.y, b.z});
        }
    // A bracket faces the words it holds, as a right-to-left line draws it.
    for (engine::Object* tile : grid)
        if (IPelText* text = LetterText(tile); text && text->Text().size() == 1)
            if (const char32_t mirror = engine::CharInfo::Mirrored(text->Text().front());
                mirror != text->Text().front() && mirror <= 0xFFFF)
                text->SetText(std::u16string(1, static_cast<char16_t>(mirror)));
}

void TaskSeaBattleScript::EnlargeGridLabels()
{
    // The loop stops at the shorter of the two lists, because the tile objects and the board's
    // entries are read side by side.
    for (std::size_t i = 0; i < lettersGrid.size() && i < board->Tiles().size(); ++i)
    {
        engine::Object* tile = lettersGrid[i];
        IPelText* text = LetterText(tile);
        const ItemAnim* anim = tile->GetComponent<ItemAnim>();
        if (!text || !anim) continue;
        const bool label = !board->Tiles()[i].isLetterTile;
        // The size applies to letters too: punctuation gets the mark size, while letters and row
        // or column labels share the label size.
        const float size = anim->isPunctuation ? markFontSize : labelFontSize;
        text->SetFontStyle(engine::FontStyle::Bold);
        text->FontSize(size);
        if (label)
        {
            // The rim keeps its width at the tile's drawn size.
            const engine::Color hue = text->Color();
            // The rim colour is a dark shade of the label's own hue, and its width follows the
            // drawn size: a font of 50 on a tile scaled to 0.6 appears as 30.
            text->SetOutline(ColorUtils::DarkOutlineOf(hue, 0.15f),
                             IPelText::ReadableRimShare(size * tile->LocalScale().x));
        }
        else if (anim->isPunctuation)
        {
            // A full stop or comma is a few pixels of ink: nearly black, it reads on the pale tile.
            text->SetColor({0.0f, 0.0f, 0.0f, 0.9f});
        }
    }
}

// At s = 1 the letter wheel's far edge lies at 170 + 90 = 260, and the hint drum is 520 wide, half
// of it 260. CreateFooterArea limits the footer's growth with this value and CreateFooterPlate
// draws by it, so a wheel moved outwards must be reflected here.
float TaskSeaBattleScript::FooterHalfWidth(float s)
{
    // The letter and row wheels reach 260 s to either side; the plate a padding and a half more.
    return 260.0f * s + 1.5f * PelluviaController::padding;
}

void TaskSeaBattleScript::CreateFooterPlate(engine::Object& footer, float s)
{
    const engine::Camera* camera = GetWorld().MainCamera();
    // The plate takes the camera's background colour; without a main camera it is left out and the
    // wheels stand without it.
    if (!camera) return;
    const float p = PelluviaController::padding;
    // Around the laid-out controls: the fire button's foot lies at -80 - 60 s and the hint
    // wheel's frame top at hintFrameTop + p / 2.
    const float halfWidth = FooterHalfWidth(s);
    // At s = 1 the button's foot is at -140, and the plate reaches one padding below it.
    const float bottom = -80.0f - 60.0f * s - p;
    const float top = hintFrameTop + 1.5f * p;
    // Behind the wheels' frames and drums (z 0 and nearer), in front of the lesson's picture.
    GameShapes::Panel(footer, "footerPlate", {0.0f, (top + bottom) / 2.0f, 5.0f},
                      {2.0f * halfWidth, top - bottom}, camera->backgroundColor, 0.3f);
}

// A plain red key says nothing to a child: it carries the aim's ring and cross in white, so
// that it reads as "shoot at the aimed tile".
void TaskSeaBattleScript::CreateFireIcon(engine::Object& button, float side)
{
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    // The hole in the ring is a disc in the button's own colour, which looks like an opening. The
    // fixed colour steps in when the table has no entry for red.
    const auto found = ColorUtils::buttonColors.find(ButtonColors::Red);
    const engine::Color body =
        found != ColorUtils::buttonColors.end() ? found->second : ColorUtils::HexToColor("E25A00");
    // For a side of 120 the ring is 60 wide and its hole 42, which leaves a band of 9. The cross
    // is about 86 long and so sticks out of the ring by some 13 at each end.
    const float ring = 0.5f * side;
    engine::Object& icon = GetWorld().CreateObject("fireIcon", &button);
    icon.SetLocalPosition({0.0f, 0.0f, -2.0f});
    if (engine::Object* outer =
            GameShapes::Panel(icon, "ring", {0.0f, 0.0f, 0.0f}, {ring, ring}, white, 1.0f))
        GameShapes::Panel(*outer, "hole", {0.0f, 0.0f, -0.1f}, {0.7f * ring, 0.7f * ring}, body, 1.0f);
    // The lower limit of 3 keeps the bars visible on a button smaller than about 43 units.
    const float bar = std::max(0.07f * side, 3.0f);
    // The parts step towards the camera by small depths, hole, cross and then dot, so that they
    // cover one another in that order.
    GameShapes::Panel(icon, "crossH", {0.0f, 0.0f, -0.2f}, {0.72f * side, bar}, white, 1.0f);
    GameShapes::Panel(icon, "crossV", {0.0f, 0.0f, -0.2f}, {bar, 0.72f * side}, white, 1.0f);
    GameShapes::Panel(icon, "dot", {0.0f, 0.0f, -0.3f}, {0.16f * side, 0.16f * side}, white, 1.0f);
}

void TaskSeaBattleScript::CreateFooterArea()
{
    engine::Object* area = oFooterArea.Get();
    if (!area) return;
    engine::World& world = GetWorld();
    // The wheels and the fire button are laid out for a footer of footerHeight units. They are
    // shrunk alike, as little as needed, into the part of the "work2" area above the navigation
    // bar (a lesson's area may reach under it), and centred there.
    constexpr float footerHeight = 260.0f;
    const float areaHeight = TaskUtils::AreaSize(*area).y;
    // The navigation bar's top is given in world units; subtracting the area's position and
    // dividing by its scale turns it into the area's own units, in which the footer is laid out.
    const float barTop = (PelluviaController::NaviBarTopYPos() - area->Position().y) / area->LossyScale().y;
    const float top = areaHeight / 2.0f;
    // The higher of the two edges counts: an area from -150 to 150 with the bar's top at -110
    // leaves room for 260 units, which is exactly the laid-out height.
    const float bottom = std::max(-areaHeight / 2.0f, barTop);
    const float room = top - bottom;
    // s squeezes the layout on narrow windows: an aspect of 0.45 gives 0.8. Above 0.5 the full
    // layout is kept.
    const float s = PelluviaController::safeAspect > 0.0f && PelluviaController::safeAspect <= 0.5f
                        ? PelluviaController::safeAspect / 0.5625f
                        : 1.0f;
    // A tall window leaves room round the footer: the wheels and the fire button grow with it,
    // up to footerMaxFit and as far as their plate keeps two paddings from the area's sides,
    // so that they are larger targets instead of a small panel amid empty sky.
    const float p = PelluviaController::padding;
    const bool tall = PelluviaController::ScreenHeight > PelluviaController::ScreenWidth;
    // Four paddings are two for each side. The plate's width at scale 1 divides what is left,
    // giving the largest scale that still fits across.
    const float widthFit = (TaskUtils::AreaSize(*area).x - 4.0f * p) / (2.0f * FooterHalfWidth(s));
    // The limit does not drop below 1, which also keeps it above the 0.3 that the clamp below uses
    // as its lower bound.
    const float largest = tall ? std::max(1.0f, std::min(footerMaxFit, widthFit)) : 1.0f;
    engine::Object& content = world.CreateObject("footerContent", area);
    const float fit = room > 0.0f ? std::clamp(room / footerHeight, 0.3f, largest) : 1.0f;
    // The laid-out middle is (-140 + 110) / 2 = -15. It is scaled along with the rest, so the
    // shift that centres it has to be 15 * fit and not a plain 15.
    content.SetLocalScale(engine::Vec3(fit));
    // The laid-out footer reaches from -140 (the fire button's foot) to +110 (the hint wheel's top).
    content.SetLocalPosition({0.0f, (top + bottom) / 2.0f + 15.0f * fit, 0.0f});
    engine::Object* footer = &content;
    // verseStringP supplies the letters of the letter wheel, sorted and without repeats, and its
    // length later limits the search in SetNextPoint.
    verseStringP = SeaBattleBoard::VerseStringP(verseString);
    const std::u16string letters = TextUtils::GetSortedNotDuplicateLetter(verseStringP);
    CreateFooterPlate(*footer, s);

    // The splash: a ring of spray that grows and fades where a shell falls into the sea.
    engine::Object& splash = world.CreateObject("WaterSplash", footer);
    splash.SetLocalPosition({0.0f, 0.0f, 100.0f});
    GameShapes::Panel(splash, "spray", {0.0f, 0.0f, 0.0f}, {90.0f, 90.0f}, {0.85f, 0.95f, 1.0f, 0.9f}, 1.0f);
    // The splash waits hidden and is reused for each miss, so a shot does not have to create it.
    splash.SetActive(false);
    oWaterSplash = &splash;

    buttonFireScrt = ButtonS_UI::CreateButtonS(footer, {0.0f, -80.0f, -50.0f}, ButtonTypes::NoIcon,
                                               {120.0f * s, 120.0f * s}, ButtonColors::Red, "", 0.0f, 45);
    // The button may be missing, and the later steps check for it again through the handle.
    if (ButtonS_UI* fire = buttonFireScrt.Get())
    {
        fire->GetObject().SetName("itemButton");
        CreateFireIcon(fire->GetObject(), 120.0f * s);
    }

    // The aim: a red ring with a cross, dragged or gliding over the sea.
    engine::Object& aim = world.CreateObject("aim", &GetObject());
    // The collider makes the aim something the pointer can pick up. Its depth of 1 matters in
    // HitUnderPointer, whose ray starts just behind it.
    auto& aimBox = aim.AddComponent<engine::BoxCollider>();
    aimBox.size = {60.0f, 60.0f, 1.0f};
    if (engine::Object* ring = GameShapes::Panel(aim, "ring", {0.0f, 0.0f, 0.0f}, {60.0f, 60.0f},
                                                 ColorUtils::HexToColor("E22100"), 1.0f))
        GameShapes::Panel(*ring, "hole", {0.0f, 0.0f, -0.1f}, {44.0f, 44.0f}, {1.0f, 1.0f, 1.0f, 0.25f},
                          1.0f);
    GameShapes::Panel(aim, "crossH", {0.0f, 0.0f, -0.2f}, {70.0f, 5.0f}, ColorUtils::HexToColor("E22100"),
                      0.0f);
    GameShapes::Panel(aim, "crossV", {0.0f, 0.0f, -0.2f}, {5.0f, 70.0f}, ColorUtils::HexToColor("E22100"),
                      0.0f);
    // The animator lets the aim glide to a tile; OnPointer asks it whether the aim is at rest
    // before a new drag may begin.
    itemAnimSpt = &aim.AddComponent<ItemAnim>();
    trAim = &aim;

    // The shell with the letter it carries, waiting behind the fire button.
    engine::Object& shell = world.CreateObject("fire", &GetObject());
    GameShapes::Panel(shell, "body", {0.0f, 0.0f, 0.0f}, {56.0f, 56.0f}, ColorUtils::HexToColor("3D3D46"),
                      1.0f);
    // The text child has to be called "letter": LoadResult, fireAnim and botFire look it up by
    // that name.
    if (IPelText* text = UTextCreate::CreateUiTextGO(&shell, "letter", false))
    {
        text->Init({0.95f * 56.0f, 0.95f * 56.0f}, 15.0f, 30.0f, {1.0f, 1.0f, 1.0f, 1.0f}, u"", 4,
                   {0.5f, 0.5f});
        text->Object().SetLocalPosition({0.0f, 0.0f, -0.5f});
    }
    auto& shellAnim = shell.AddComponent<ItemAnim>();
    if (ButtonS_UI* fire = buttonFireScrt.Get())
    {
        const engine::Vec3 at = fire->GetObject().Position();
        // Five units further from the camera than the button hides the waiting shell behind it.
        shell.SetPosition({at.x, at.y, at.z + 5.0f});
    }
    // This is stored after the shell has been placed, since fireAnim returns the shell here after
    // a flight and AnimHelper leads the hand to this point.
    shellAnim.startPosition = shell.Position();
    fireAnimScrt = &shellAnim;

    // Tiles that the board marks as open from the start are turned now, so that what is seen
    // agrees with what counts as hidden.
    for (int i = 0; i < static_cast<int>(lettersGrid.size()); ++i)
        if (board->Tiles()[static_cast<std::size_t>(i)].selItem == 1) MarkLetterAsCorrect(i);
    // The entries carry colour tags in their text. SetNextPoint compares these same strings with
    // the wheel's selection, so the wheel has to be filled from them unchanged.
    hints = board->HintEntries(UTextCreate::ColorOpenTag(), UTextCreate::ColorCloseTag());

    // Builds one wheel under the scaled footer. The result may be null, and the uses below check
    // for that.
    const auto makeWheel = [&](const char* name, engine::Vec3 at, engine::Vec3 size, engine::Vec3 turn,
                               bool light, bool arrows, const engine::Color& drum) -> WheelAiming*
    {
        WheelAiming* wheel = WheelAiming::CreateNewInstance(name, footer, size, turn, light, arrows,
                                                            WheelMaterial(drum), true);
        if (wheel) wheel->GetObject().SetLocalPosition(at);
        return wheel;
    };
    // Deep drums: the front point's orange and the light letters both read on them (on the mid
    // blue before, the orange front label read at under 2:1). The row drum is a deep red and the
    // column drum a deep blue, the hues of the grid's row and column numbers, so that the child
    // sees which drum turns which number.
    const engine::Color drum = ColorUtils::HexToColor("0E2238");
    oWheelLetters = makeWheel("LettersAdj", {-170.0f * s, -80.0f, 0.0f}, {180.0f * s, 45.0f, 180.0f * s},
                              engine::Vec3(0.0f), true, false, drum);
    // The quarter turn about z stands this drum on end, so its row numbers run up and down as the
    // rows of the sea do.
    oWheelCoorV = makeWheel("CoorVAdj", {220.0f * s, -80.0f, 0.0f}, {90.0f, 40.0f * s, 90.0f},
                            {0.0f, 0.0f, 90.0f}, false, false, ColorUtils::HexToColor(rowDrumHex));
    oWheelCoorG = makeWheel("CoorGAdj", {115.0f * s, -80.0f, 0.0f}, {90.0f * s, 45.0f, 90.0f * s},
                            engine::Vec3(0.0f), false, false, ColorUtils::HexToColor(columnDrumHex));
    // The taller hint drum hangs lower, so that its frame keeps its top under the plate's.
    oWheelHelp = makeWheel("HelpAdj", {0.0f, hintFrameTop - hintDrumHeight, 0.0f},
                           {520.0f * s, hintDrumHeight, 520.0f * s}, engine::Vec3(0.0f), false, true,
                           ColorUtils::HexToColor("F3F0E6"));
    std::vector<std::u16string> letterPoints;
    for (char16_t c : letters)
        letterPoints.push_back(std::u16string(1, c));
    std::vector<std::u16string> rowPoints;
    // Numbers start at 1 and are written just as AimAt writes them, because SetPoint looks for a
    // point by its text.
    for (int r = 1; r <= board->LetterRows(); ++r)
        rowPoints.push_back(engine::Utf::ToUtf16(std::to_string(r)));
    std::vector<std::u16string> columnPoints;
    for (int c = 1; c <= columnCount; ++c)
        columnPoints.push_back(engine::Utf::ToUtf16(std::to_string(c)));
    std::vector<std::u16string> hintPoints;
    for (const SeaBattleBoard::LetterHelp& entry : hints)
        hintPoints.push_back(entry.Text());
    // With no hidden letters the wheel still gets one blank point, so it is not filled from an
    // empty list.
    if (hintPoints.empty()) hintPoints.push_back(u" ");
    if (WheelAiming* wheel = oWheelLetters.Get())
        wheel->CreatePointsW(8, letterPoints, {0.95f, 0.95f, 0.95f, 0.99f}, 40.0f, false, {}, 1.0f, false);
    if (WheelAiming* wheel = oWheelCoorV.Get())
    {
        wheel->CreatePointsW(6, rowPoints, ColorUtils::HexToColor("EF4036"), 35.0f, false, {}, 1.0f, false);
        // The wheel turns its texts with its tilt; the row numbers stand upright to be read.
        for (engine::Object* point : wheel->Points())
            if (engine::Object* text = point->FindChild("Text"))
                text->SetLocalEulerAngles(engine::Vec3(0.0f));
    }
    if (WheelAiming* wheel = oWheelCoorG.Get())
        wheel->CreatePointsW(6, columnPoints, ColorUtils::HexToColor("00ADEF"), 35.0f, false, {}, 1.0f,
                             false);
    if (WheelAiming* wheel = oWheelHelp.Get())
    {
        wheel->CreatePointsW(8, hintPoints, {0.0f, 0.0f, 0.0f, 0.8f}, hintFontSize, true, {}, 1.0f, false);
        const engine::Vec2 frame = wheel->WheelFrameSize();
        // The frame grows by one padding in both directions before FitHintsBesideTheFront measures
        // the room inside it.
        wheel->SetWheelFrameSize({frame.x + p, frame.y + p});
        wheel->SetAimSize({15.0f, 23.0f});
    }
    // The drums' labels are bold: the thin strokes of the regular face read dim and dark on
    // the deep drums, an orange front letter looking brown, and the hints' Arabic letters small.
    for (WheelAiming* wheel : {oWheelLetters.Get(), oWheelCoorV.Get(), oWheelCoorG.Get(), oWheelHelp.Get()})
        if (wheel)
            for (engine::Object* point : wheel->Points())
                if (engine::Object* label = point->FindChild("Text"))
                    if (IPelText* text = label->GetComponent<IPelText>())
                        text->SetFontStyle(engine::FontStyle::Bold);
    if (WheelAiming* wheel = oWheelHelp.Get())
    {
        // This has to follow the filling, the frame size and the bold style, as it measures the
        // rendered width of the labels.
        FitHintsBesideTheFront(*wheel);
        // The remembered value starts equal to the selection, so the first Update does not take
        // the initial hint for a turn of the wheel.
        strPointSelH = strPointSelHPrev = wheel->strSelected();
    }
    // The row and column wheels get the same start, which gives the first drag something to
    // compare with.
    if (WheelAiming* wheel = oWheelCoorV.Get()) strPointSelV = strPointSelVPrev = wheel->strSelected();
    if (WheelAiming* wheel = oWheelCoorG.Get()) strPointSelG = strPointSelGPrev = wheel->strSelected();
}

// Shrinks the hint texts when the front one would run into its neighbours. It measures the widest
// label, works out the free width between the two neighbouring places, and lowers the font of all
// labels alike or leaves them as they are.
void TaskSeaBattleScript::FitHintsBesideTheFront(WheelAiming& wheel)
{
    const engine::Object* adj = wheel.GetObject().FindDeep("WheelAdj");
    const std::vector<engine::Object*> points = wheel.Points();
    // With fewer than three points the front one has no separate neighbour on both sides, so there
    // is no such gap to measure.
    if (!adj || points.size() < 3) return;
    // In the drum's own units, across the window: the points stand round a ring whose sides
    // lie a radius from the middle, the places beside the front one a point's turn in.
    float radius = 0.0f;
    float widest = 0.0f;
    std::vector<IPelText*> labels;
    for (engine::Object* point : points)
    {
        // The point furthest to the side gives the ring's radius, whichever way the drum is
        // turned.
        radius = std::max(radius, std::abs(adj->InverseTransformPoint(point->Position()).x));
        const engine::Object* label = point->FindChild("Text");
        IPelText* text = label ? label->GetComponent<IPelText>() : nullptr;
        if (!text) continue;
        // The ratio of the two scales turns a width in the label's units into the drum's, so that
        // it can be compared with the frame and the radius.
        const float units = std::abs(label->Parent()->LossyScale().x / adj->LossyScale().x);
        widest = std::max(widest, text->RenderedWidth() * units);
        labels.push_back(text);
    }
    // Eight points stand 45 degrees apart: at a radius of 260 the neighbour lies about 184 from
    // the middle.
    const float beside =
        radius * std::sin(2.0f * std::numbers::pi_v<float> / static_cast<float>(points.size()));
    // The width is measured in from the frame's edge: a frame 540 wide gives 2 * (270 - 184) =
    // 172.
    const float room = 2.0f * (0.5f * wheel.WheelFrameSize().x - beside);
    if (widest <= room || room <= 0.0f) return;
    // A little under the exact share: a text's width does not shrink quite in step with its font.
    // A drum whose neighbouring places are far narrower than its hints keeps them large and shows
    // the front one alone.
    const float font = std::floor(hintFontSize * 0.97f * room / widest);
    // If the widest hint takes 200 and 172 are free, the font falls to about 0.83 of its size,
    // rounded down. Below the minimum nothing is changed at all.
    if (font < hintFontMin) return;
    for (IPelText* text : labels)
        text->FontSize(font);
}

// ---- result ----

void TaskSeaBattleScript::LoadResult()
{
    // A stored result of another type becomes null here and is treated like having no result.
    storedResult = dynamic_cast<TaskMemorizeKeyVerseResult*>(LessonResult::GetTaskResult(task));
    bool restored = false;
    if (storedResult && !storedResult->text.empty())
    {
        currStatus = storedResult->status();
        // Restore returns the tiles that were open when the result was saved, and these are turned
        // one by one.
        for (int tile : board->Restore(storedResult->text))
            MarkLetterAsCorrect(tile);
        // This counts what is still hidden and tells the task that the answer comes from loading.
        // If nothing is hidden it also runs the closing steps.
        CheckAllCorrect(true);
        restored = true;
        // A result stored as done ends the game whatever the tiles say: Update stops at
        // isFoundDone, and the labels fade.
        if (storedResult->status() == TaskResult::Status::Done)
        {
            isFoundDone = true;
            FadeOutGridBackgraund();
        }
        else if (storedResult->selected.size() > 8)
        {
            // The saved hint begins with its letter, so the first character is enough to set the
            // letter wheel beside it.
            if (WheelAiming* wheel = oWheelHelp.Get()) wheel->SetPoint(storedResult->selected);
            if (WheelAiming* wheel = oWheelLetters.Get())
                wheel->SetPoint(storedResult->selected.substr(0, 1));
        }
    }
    // A verse whose letters all stand in brackets leaves nothing to find: done at once, not a
    // sea with nothing to shoot at and forward grey.
    if (!restored && board->HiddenCount() == 0) CheckAllCorrect(false);
    // On a fresh start the letter wheel follows the first hint, so the aim, the hint and the
    // letter begin in agreement where they can.
    if (!restored)
        if (WheelAiming* help = oWheelHelp.Get(); help && !help->strSelected().empty())
            if (WheelAiming* wheel = oWheelLetters.Get()) wheel->SetPoint(help->strSelected().substr(0, 1));
    // The shell shows the chosen letter from the beginning; later fireAnim refreshes it at each
    // shot.
    if (fireAnimScrt)
        if (engine::Object* text = fireAnimScrt->GetObject().FindChild("letter"))
            if (IPelText* label = text->GetComponent<IPelText>()) label->SetText(SelectedLetter());
}

void TaskSeaBattleScript::SaveResult()
{
    // Nothing is stored in a preview or before the board exists, as an empty result could replace
    // real progress.
    if (PreviewMode() || !IsLoaded() || !board) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskMemorizeKeyVerseResult>(task->taskId);
    // The text is what LoadResult gives to Restore, so the two board functions have to keep to one
    // format.
    saved->text = board->ResultText();
    if (WheelAiming* wheel = oWheelHelp.Get()) saved->selected = wheel->strSelected();
    SaveCurrentResult(std::move(saved));
}

// ---- start, pause, hand ----

void TaskSeaBattleScript::RunAnimOnStart()
{
    // The aim is set before the start is reported as finished, so play begins with a tile already
    // chosen.
    SetAimOnNextLetter();
    StartRoutine(AfterStartIe());
}

engine::Routine TaskSeaBattleScript::AfterStartIe()
{
    // The short wait lets the start return before the end of it is announced.
    co_await engine::WaitSeconds(0.1f);
    OnEndAnimOfStart();
}

void TaskSeaBattleScript::SetPause(bool value)
{
    TaskScript::SetPause(value);
    // The clock has to stop with the rest, or the opponent would get a shot for time spent in the
    // pause.
    if (CircleTimerScript* countdown = Countdown())
        countdown->SetTimPaused(value);
    else
        Dbg::LogWarning("trTime is null !");
    for (WheelAiming* wheel : {oWheelLetters.Get(), oWheelCoorG.Get(), oWheelCoorV.Get(), oWheelHelp.Get()})
        if (wheel) wheel->SetPauseWheel(value);
    // Disabling the script stops its Update, so neither pointer nor fire button is read until the
    // pause ends.
    SetEnabled(!value);
}

// Shows the hand how to shoot the letter of the current hint. It returns false when no hidden tile
// can be found, and true once there is a target, even if hand or aim is missing.
bool TaskSeaBattleScript::AnimHelper()
{
    if (!TaskScript::AnimHelper() || !board) return false;
    WheelAiming* help = oWheelHelp.Get();
    // ParseEntry gives the column first, while Index takes the row first. The same exchange is
    // needed wherever the two are used together.
    const auto [column, row] = SeaBattleBoard::ParseEntry(help ? help->strSelected() : u"");
    int tile = column > 0 && row > 0 ? board->Index(row, column) : -1;
    if (tile >= 0 && !board->IsHidden(tile))
    {
        // The hinted letter is already open, so the hint moves on. The empty letter means that the
        // aimed tile does not have to match.
        SetNextPoint(u"");
        const auto next = SeaBattleBoard::ParseEntry(help ? help->strSelected() : u"");
        tile = next.first > 0 && next.second > 0 ? board->Index(next.second, next.first) : -1;
    }
    HandHelper* hand = HandHelper::Instance();
    if (tile < 0 || tile >= static_cast<int>(lettersGrid.size()) || !board->IsHidden(tile))
    {
        // A hand still moving from an earlier call would point at nothing, so it is stopped.
        if (hand) hand->AnimHelperStop(false);
        return false;
    }
    if (!hand || !trAim || !fireAnimScrt) return true;
    // The three points are where the aim is, the tile it should go to, and the place behind the
    // fire button from which the shell starts.
    hand->AnimHelper(trAim->Position(), lettersGrid[static_cast<std::size_t>(tile)]->Position(),
                     fireAnimScrt->startPosition, "move2(1.0);click(0.5);move3(1.0);clreal(0.1);pause(0.8);",
                     true);
    return true;
}

WheelAiming* TaskSeaBattleScript::LetterWheel() const
{
    return oWheelLetters.Get();
}

WheelAiming* TaskSeaBattleScript::HintWheel() const
{
    return oWheelHelp.Get();
}

WheelAiming* TaskSeaBattleScript::RowWheel() const
{
    return oWheelCoorV.Get();
}

WheelAiming* TaskSeaBattleScript::ColumnWheel() const
{
    return oWheelCoorG.Get();
}

engine::Object* TaskSeaBattleScript::AimObject() const
{
    return trAim.Get();
}

// The component is looked up through the handle on each call, so the result is null before the
// work area is built, and callers check it.
CircleTimerScript* TaskSeaBattleScript::Countdown() const
{
    engine::Object* timer = trTimer.Get();
    return timer ? timer->GetComponent<CircleTimerScript>() : nullptr;
}

engine::Object* TaskSeaBattleScript::FireButtonObject() const
{
    ButtonS_UI* fire = buttonFireScrt.Get();
    return fire ? &fire->GetObject() : nullptr;
}

void TaskSeaBattleScript::PlaySound(engine::AudioClip* clip) const
{
    // A missing sound control or clip means silence, not an error, which lets callers pass clips
    // without a check.
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && clip)
        sound->PlayNewAudioOnce(clip);
}

std::u16string TaskSeaBattleScript::SelectedLetter() const
{
    WheelAiming* wheel = oWheelLetters.Get();
    // Without a wheel the result is empty, and fireAnim counts an empty letter as a miss.
    return wheel ? wheel->strSelected() : u"";
}

// ---- aiming ----

void TaskSeaBattleScript::AimAt(int tile)
{
    if (tile < 0 || tile >= static_cast<int>(lettersGrid.size())) return;
    iLetterSel = tile;
    const SeaBattleBoard::Tile& t = board->Tiles()[static_cast<std::size_t>(tile)];
    if (ItemAnim* aim = itemAnimSpt.Get())
    {
        const engine::Vec3 at = lettersGrid[static_cast<std::size_t>(tile)]->Position();
        // The depth of -200 keeps the ring in front of the tiles, which CreateGrid puts at about
        // -50.
        aim->GOTargetLerp({at.x, at.y, -200.0f}, 7.0f);
    }
    const std::u16string row = engine::Utf::ToUtf16(std::to_string(t.row));
    const std::u16string column = engine::Utf::ToUtf16(std::to_string(t.column));
    if (WheelAiming* wheel = oWheelCoorV.Get()) wheel->SetPoint(row);
    if (WheelAiming* wheel = oWheelCoorG.Get()) wheel->SetPoint(column);
    // The remembered numbers move along with the wheels, so that the next drag of a wheel is
    // compared with this tile and not with an earlier one.
    strPointSelV = strPointSelVPrev = row;
    strPointSelG = strPointSelGPrev = column;
}

void TaskSeaBattleScript::SetAimOnNextLetter()
{
    if (!board) return;
    // The search starts from the current tile; a negative answer leaves the aim where it is.
    const int next = board->NextAim(iLetterSel);
    if (next >= 0) AimAt(next);
}

// Moves the hint wheel on to the next letter that is still hidden. With a letter given, it does so
// when the aimed tile holds that letter, so a wrong shot leaves the hint standing.
void TaskSeaBattleScript::SetNextPoint(std::u16string_view letter)
{
    WheelAiming* help = oWheelHelp.Get();
    if (!help || hints.empty()) return;
    const auto [column, row] = SeaBattleBoard::ParseEntry(help->strSelected());
    const int aimed = column > 0 && row > 0 ? board->Index(row, column) : -1;
    // The test for an empty letter comes first, which keeps front() away from an empty text.
    const bool matches =
        letter.empty() || (iLetterSel >= 0 && iLetterSel < static_cast<int>(board->Tiles().size()) &&
                           board->Tiles()[static_cast<std::size_t>(iLetterSel)].letter == letter.front());
    if (!matches) return;
    // The current entry is found by its text or by its tile. If neither matches, the search begins
    // from the first entry.
    int selected = 0;
    for (std::size_t i = 0; i < hints.size(); ++i)
        if (hints[i].Text() == help->strSelected() || hints[i].tile == aimed) selected = static_cast<int>(i);
    // The limit is one less than the verse's length but at least 1, so a verse of a single letter
    // still gets one step.
    const int next = SeaBattleBoard::NextHiddenEntry(*board, hints, selected,
                                                     std::max(1, static_cast<int>(verseStringP.size()) - 1));
    if (next >= 0) help->SetPoint(hints[static_cast<std::size_t>(next)].Text());
}

engine::Routine TaskSeaBattleScript::SetPointOnWheelLetters()
{
    // One frame passes first, so that a wheel just let go can begin to settle before it is asked
    // whether it is moving.
    co_await engine::NextFrame();
    // The wait is bounded by 200 frames for each wheel, and the handle is tested again after each
    // frame because the wheel may be gone by then.
    for (int frame = 0; frame < 200 && oWheelHelp && oWheelHelp->isAnimating(); ++frame)
        co_await engine::NextFrame();
    for (int frame = 0; frame < 200 && oWheelLetters && oWheelLetters->isAnimating(); ++frame)
        co_await engine::NextFrame();
    WheelAiming* help = oWheelHelp.Get();
    WheelAiming* letters = oWheelLetters.Get();
    // The letter wheel is set when it differs from the hint, which avoids turning it to the letter
    // it already shows.
    if (help && letters && !help->strSelected().empty() &&
        letters->strSelected() != help->strSelected().substr(0, 1))
        letters->SetPoint(help->strSelected().substr(0, 1));
}

// ---- the frame ----

engine::Object* TaskSeaBattleScript::HitUnderPointer(bool fromAim) const
{
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!physics || !camera) return nullptr;
    engine::Ray ray;
    // A dropped aim is judged by where the ring is, not by the finger. The ray starts 2 units
    // behind the ring, past its collider that reaches half a unit back, so it meets the tile and
    // not the aim itself.
    if (fromAim && trAim)
    {
        const engine::Vec3 at = trAim->Position();
        ray = engine::Ray{{at.x, at.y, at.z + 2.0f}, {0.0f, 0.0f, 1.0f}};
    }
    else
    {
        const engine::Vec3 pointer = InputS::mousePosition();
        ray = camera->ScreenPointToRay({pointer.x, pointer.y});
    }
    const auto hit = physics->Raycast(ray, PelluviaController::RayDistance);
    return hit ? hit->object : nullptr;
}

engine::Object* TaskSeaBattleScript::TileOf(engine::Object* hit) const
{
    // The ray may meet a child of a tile, so the search climbs through the parents until one of
    // them is in the grid.
    for (engine::Object* object = hit; object; object = object->Parent())
        if (std::find(lettersGrid.begin(), lettersGrid.end(), object) != lettersGrid.end()) return object;
    return nullptr;
}

// Handles one frame in a fixed order: the pointer first, since it sets the drag flags, then the
// wheels, the fire button, the countdown and last the dragged ring.
void TaskSeaBattleScript::Update()
{
    if (IsPaused() || !IsLoaded() || !board || isFoundDone) return;
    // The idle helper is told whether something is being dragged, so that the hand can stay away
    // during a drag.
    UpdateHelper(!dragObj && !dragWheel && !dragWheelHelper);
    if (CurrStatusFromResult() == TaskResult::Status::Done)
    {
        isFoundDone = true;
        return;
    }
    OnPointer();
    if (dragWheel)
    {
        const std::u16string row = oWheelCoorV ? oWheelCoorV->strSelected() : u"";
        const std::u16string column = oWheelCoorG ? oWheelCoorG->strSelected() : u"";
        // Acting on a change alone keeps the ring from being sent off again in each frame while
        // the wheel stands still.
        if (row != strPointSelVPrev || column != strPointSelGPrev)
        {
            strPointSelV = strPointSelVPrev = row;
            strPointSelG = strPointSelGPrev = column;
            const auto number = [](const std::u16string& text)
            { return std::atoi(engine::Utf::ToUtf8(text).c_str()); };
            // An empty selection reads as 0. An index outside the grid is ignored, and the old
            // target stays.
            const int tile = board->Index(number(row), number(column));
            if (tile >= 0 && tile < static_cast<int>(lettersGrid.size()))
            {
                // AimAt is not used here, because it would call SetPoint on the very wheel the
                // child is turning.
                iLetterSel = tile;
                const engine::Vec3 at = lettersGrid[static_cast<std::size_t>(tile)]->Position();
                if (ItemAnim* aim = itemAnimSpt.Get()) aim->GOTargetLerp({at.x, at.y, -200.0f}, 7.0f);
            }
        }
    }
    // Whoever turns the hint wheel, the child or SetNextPoint, the letter wheel follows to the
    // hint's first character.
    if (WheelAiming* help = oWheelHelp.Get(); help && help->strSelected() != strPointSelHPrev)
    {
        strPointSelH = strPointSelHPrev = help->strSelected();
        if (WheelAiming* letters = oWheelLetters.Get(); letters && !strPointSelH.empty())
            letters->SetPoint(strPointSelH.substr(0, 1));
    }
    if (ButtonS_UI* fire = buttonFireScrt.Get(); fire && fire->IsUpCheckOnce()) Fire();
    if (CircleTimerScript* countdown = Countdown(); countdown && countdown->IsTimerRun())
    {
        const std::string& text = countdown->TimeText();
        if (text != "00:00")
        {
            // The same text stands for many frames, so isBeep lets a beep sound once; botFire
            // clears the marks for the next round.
            for (BeepPr& beep : beepsPr)
                if (!beep.isBeep && beep.beepTime == text)
                {
                    PlaySound(beepSound);
                    beep.isBeep = true;
                }
        }
        else if (!isBotFire)
            BotFire();
    }
    // The ring follows the pointer after the wheels were handled, so a drag has the last word on
    // its position.
    if (engine::Object* dragged = dragObj.Get(); dragged && dragged == trAim.Get())
    {
        const engine::Camera* camera = PelluviaController::mainCamera.Get();
        if (camera)
        {
            const engine::Vec3 pointer = InputS::mousePosition();
            const engine::Vec3 at = camera->ScreenToWorldPoint(pointer);
            // The ring hangs 10 units below the pointer, which is a reason why its drop is judged
            // from its own position.
            dragged->SetPosition({at.x, at.y - 10.0f, -200.0f});
        }
    }
}

// Turns presses and releases into three kinds of drag: the ring, a number wheel or the hint wheel.
// A press picks the kind, and a release aims where it fits and clears all three.
void TaskSeaBattleScript::OnPointer()
{
    ItemAnim* aim = itemAnimSpt.Get();
    // This is read once before anything changes, because AimAt further down starts the ring
    // moving.
    const bool aimAtRest = !aim || !aim->animToTarget();
    if (InputS::GetMouseButtonDown(0) && !dragObj && !dragWheel && !dragWheelHelper && aimAtRest)
    {
        engine::Object* hit = HitUnderPointer(false);
        if (hit)
        {
            // A touch on something in the scene sends the helping hand away, unless the hand is
            // itself playing a script or testing the task.
            if (HandHelper* hand = HandHelper::isGameObject();
                hand && !hand->IsScriptRunning() && !IsAutoTestingByHelper())
                hand->AnimHelperStop(false);
            const std::string& name = hit->Name();
            // The kind of drag is decided by object names, so the names given in CreateFooterArea
            // matter. The ring's bars are children of "aim" and therefore count through their
            // parent.
            if (name.find("aim") != std::string::npos || (hit->Parent() && hit->Parent()->Name() == "aim"))
                dragObj = trAim.Get();
            else if (TileOf(hit))
                dragWheel = false;
            else if (name.find("Coor") != std::string::npos)
                dragWheel = true;
            else if (name.find("Help") != std::string::npos)
            {
                dragWheel = false;
                dragWheelHelper = true;
            }
        }
    }
    if (!InputS::GetMouseButtonUp(0)) return;
    const bool aimDragged = dragObj && dragObj.Get() == trAim.Get();
    engine::Object* hit = HitUnderPointer(aimDragged);
    // After turning a number wheel the release does not aim, since Update has already moved the
    // target along with the wheel.
    if ((aimAtRest || aimDragged) && !dragWheel)
    {
        if (engine::Object* tile = TileOf(hit))
        {
            const auto it = std::find(lettersGrid.begin(), lettersGrid.end(), tile);
            AimAt(static_cast<int>(it - lettersGrid.begin()));
        }
        else if (aimDragged && iLetterSel >= 0 && aim)
        {
            // A ring dropped outside the grid glides back to the tile that is still the target.
            const engine::Vec3 at = lettersGrid[static_cast<std::size_t>(iLetterSel)]->Position();
            aim->GOTargetLerp({at.x, at.y, -200.0f}, 7.0f);
        }
    }
    // The flag is kept before the drags are cleared, as the letter wheel has to catch up once the
    // hint wheel has come to rest.
    const bool wasHelper = dragWheelHelper;
    dragObj = {};
    dragWheel = false;
    dragWheelHelper = false;
    if (wasHelper) StartRoutine(SetPointOnWheelLetters());
}

// ---- shots ----

void TaskSeaBattleScript::Fire()
{
    // isShotStarting blocks a second press until the running shot has read its letter and moved
    // the hint.
    if (isShotStarting || isFoundDone) return;
    fireAnimCo = StartRoutine(fireAnim());
}

// Plays one shot of the player over many frames: it fixes the target, launches the shell, waits
// for the letter, waits for the landing, and then settles a miss or a hit. After each wait the
// world may have changed, so the tile is judged at the landing.
engine::Routine TaskSeaBattleScript::fireAnim()
{
    isShotStarting = true;
    ItemAnim* shell = fireAnimScrt.Get();
    if (!shell || iLetterSel < 0 || iLetterSel >= static_cast<int>(lettersGrid.size()))
    {
        // The flag has to be cleared on this way out too, or no further shot could be fired.
        isShotStarting = false;
        co_return;
    }
    // The target is copied because the child may aim elsewhere while the shell is flying.
    const int target = iLetterSel;
    PlaySound(fireSound);
    const engine::Vec3 at = lettersGrid[static_cast<std::size_t>(target)]->Position();
    // At a depth of -400 the shell flies in front of the tiles and of the ring at -200.
    shell->targetPosition = {at.x, at.y, -400.0f};
    for (int frame = 0; frame < 10; ++frame)
        co_await engine::NextFrame();
    shell->anim_speedLine = 850.0f;
    shell->animToTargetLine(true);
    // Smoke from an earlier shot is stopped before the handle is given the new trail.
    if (CustomParticles* old = customParticles.Get()) old->Stop();
    customParticles = CustomParticles::CreateInstance(&shell->GetObject(), "Textures/Particle_smoke");
    if (CustomParticles* smoke = customParticles.Get())
    {
        smoke->PresetSeaBattle();
        smoke->Play();
    }
    co_await engine::WaitSeconds(0.1f);
    // The shell starts from behind the button and is lifted to flying depth after a tenth of a
    // second.
    if (shell)
        shell->GetObject().SetPosition(
            {shell->GetObject().Position().x, shell->GetObject().Position().y, -400.0f});
    // A letter wheel that is still turning would give the wrong letter, so the choice is read once
    // it rests or after 200 frames.
    for (int frame = 0; frame < 200 && oWheelLetters && oWheelLetters->isAnimating(); ++frame)
        co_await engine::NextFrame();
    strLetterWheelSel = SelectedLetter();
    if (shell)
        if (engine::Object* text = shell->GetObject().FindChild("letter"))
            if (IPelText* label = text->GetComponent<IPelText>()) label->SetText(strLetterWheelSel);
    // The hint moves on while the shell is in the air, and just for a shot whose letter matches
    // the aimed tile.
    SetNextPoint(strLetterWheelSel);
    isShotStarting = false;
    // The flight is given up after ten seconds, so a shell that does not arrive cannot hold the
    // shot open.
    for (float waited = 0.0f; waited < 10.0f && shell && shell->animToTargetLine();
         waited += GetWorld().GetTime().deltaTime)
        co_await engine::NextFrame();
    if (CustomParticles* smoke = customParticles.Get()) smoke->Stop();
    if (!shell) co_return;
    shell->animToTargetLine(false);
    // The same shell is used for the next shot, so it goes back behind the button whether it hit
    // or not.
    shell->GetObject().SetPosition(shell->startPosition);
    const SeaBattleBoard::Tile& tile = board->Tiles()[static_cast<std::size_t>(target)];
    // The tile must still be hidden now: if the opponent opened it during the flight, the shot
    // counts as a miss and earns nothing.
    const bool hit =
        board->IsHidden(target) && !strLetterWheelSel.empty() && tile.letter == strLetterWheelSel.front();
    if (!hit)
    {
        if (engine::Object* splash = oWaterSplash.Get())
        {
            // The splash is shown before it is placed and scaled from 0.2 to 1.2 in half a second,
            // and it hides itself at the end.
            splash->SetActive(true);
            splash->SetPosition({at.x, at.y, -200.0f});
            splash->SetLocalScale(engine::Vec3(0.2f));
            engine::TweenManager::Of(GetWorld())
                .Scale(*splash, 1.2f, 0.5f)
                .OnComplete([splash] { splash->SetActive(false); });
        }
        // A miss ends here: clock, score and aim stay as they were, so the child can try another
        // letter for the same tile.
        co_return;
    }
    if (CircleTimerScript* countdown = Countdown())
    {
        engine::Object& timer = countdown->GetObject();
        // This holds at the first hit, when the scope is still above the screen: it comes down to
        // the title's place while the title leaves upwards.
        if (timer.Position().y > PelluviaController::ScreenHeight / 2.0f)
        {
            if (engine::Object* bubble = bubbleAreaTrf.Get())
            {
                // The height is read before the title starts to move, as the scope is to stop
                // where the title was.
                const float bubbleY = bubble->Position().y;
                engine::TweenManager::Of(GetWorld())
                    .MoveY(timer, bubbleY, 2.0f)
                    .SetEase(engine::Ease::OutQuad);
                const auto* box = bubble->GetComponent<engine::BoxCollider>();
                // Half the title's own height and two paddings are added, so that it clears the
                // upper edge completely.
                const float away = PelluviaController::ScreenHeight / 2.0f +
                                   (box ? box->size.y / 2.0f : 0.0f) + 2.0f * PelluviaController::padding;
                engine::TweenManager::Of(GetWorld())
                    .MoveY(*bubble, away, 2.0f)
                    .SetEase(engine::Ease::OutQuad);
            }
        }
        // Each hit sets the clock back, so a child who keeps hitting holds off the opponent's
        // shot.
        countdown->SetStartTime("00:21", 3.0f);
        countdown->timStart();
    }
    AddTaskAdditionalScore(5);
    if (DiamondScorePanel* panel = DiamondScorePanel::Instance()) panel->AddAdditionalScore(5);
    ScoreFly::Show(GetObject().Parent(), "+5", {at.x, at.y, -250.0f});
    // The board is told first, because the count in CheckAllCorrect is taken from it.
    board->Show(target);
    MarkLetterAsCorrect(target);
    StopHintHelper();
    // The aim moves on while letters are left; after the last one it stays and is hidden by the
    // fade.
    if (!CheckAllCorrect(false)) SetAimOnNextLetter();
}

void TaskSeaBattleScript::BotFire()
{
    // Update calls this in each frame in which the clock shows zero, and the flag turns that into
    // a single shot.
    if (isBotFire) return;
    isBotFire = true;
    botFireCo = StartRoutine(botFire());
}

// Lets the opponent open one hidden letter when the time runs out. It flies a copy of the shell
// from the countdown to the tile, restarts the clock and opens the letter without any score for
// the child.
engine::Routine TaskSeaBattleScript::botFire()
{
    for (BeepPr& beep : beepsPr)
        beep.isBeep = false;
    PlaySound(fireSound);
    co_await engine::WaitSeconds(0.1f);
    // A negative pick means there is no tile to shoot at, which the check below handles together
    // with a missing shell or clock.
    const int target = board->OpponentPick(TaskUtils::rnd());
    ItemAnim* shell = fireAnimScrt.Get();
    CircleTimerScript* countdown = Countdown();
    if (target < 0 || !shell || !countdown)
    {
        isBotFire = false;
        co_return;
    }
    // A copy flies, so the child's own shell stays free for a shot at the same time.
    engine::Object& copy = GetWorld().Instantiate(shell->GetObject(), &GetObject());
    // The handle tells after each wait whether the copy still exists, which a plain reference
    // could not.
    const engine::Handle<engine::Object> flying(&copy);
    const engine::Vec3 from = countdown->GetObject().Position();
    copy.SetPosition({from.x, from.y, -400.0f});
    // The copy carries the letter it is going to open, so the child sees it coming; the original's
    // text stays as chosen.
    if (engine::Object* text = copy.FindChild("letter"))
        if (IPelText* label = text->GetComponent<IPelText>())
            label->SetText(std::u16string(1, board->Tiles()[static_cast<std::size_t>(target)].letter));
    co_await engine::WaitSeconds(0.01f);
    ItemAnim* anim = flying ? flying->GetComponent<ItemAnim>() : nullptr;
    const engine::Vec3 at = lettersGrid[static_cast<std::size_t>(target)]->Position();
    engine::Handle<CustomParticles> trail;
    if (anim)
    {
        anim->targetPosition = {at.x, at.y, -400.0f};
        anim->anim_speedLine = 500.0f;
        anim->animToTargetLine(true);
        trail = CustomParticles::CreateInstance(flying.Get(), "Textures/Particle_smoke");
        if (CustomParticles* smoke = trail.Get())
        {
            smoke->PresetSeaBattle();
            smoke->Play();
        }
    }
    co_await engine::WaitSeconds(0.1f);
    // As for the child's shot, ten seconds bound the flight, so the clock is sure to be started
    // again.
    for (float waited = 0.0f; waited < 10.0f && flying && anim && anim->animToTargetLine();
         waited += GetWorld().GetTime().deltaTime)
        co_await engine::NextFrame();
    if (CustomParticles* smoke = trail.Get()) smoke->Stop();
    if (flying) GetWorld().Destroy(*flying.Get());
    if (CircleTimerScript* timer = Countdown())
    {
        // The clock must leave zero when the flag is cleared, or Update would start another shot
        // in the next frame.
        timer->SetStartTime("00:21", 3.0f);
        timer->timStart();
    }
    isBotFire = false;
    // The child may have opened this letter during the flight; then there is nothing left to turn.
    if (board->IsHidden(target))
    {
        board->Show(target);
        MarkLetterAsCorrect(target);
    }
    CheckAllCorrect(false);
}

// ---- done ----

void TaskSeaBattleScript::MarkLetterAsCorrect(int index)
{
    // Loading passes in indexes from a stored result, so one outside the grid is ignored.
    if (index < 0 || index >= static_cast<int>(lettersGrid.size())) return;
    engine::Object* tile = lettersGrid[static_cast<std::size_t>(index)];
    if (engine::SpriteRenderer* back = LetterBack(tile)) back->color = {1.0f, 1.0f, 1.0f, 1.0f};
    // Nearly black, as the punctuation: the found letter reads at a glance on its white tile.
    if (IPelText* text = LetterText(tile)) text->SetColor({0.0f, 0.0f, 0.0f, 0.9f});
    // A quarter turn about the horizontal axis within one second swings the letter face from below
    // to the front.
    engine::TweenManager::Of(GetWorld()).Rotate(*tile, {90.0f, 0.0f, 0.0f}, 1.0f);
    if (ItemAnim* anim = tile->GetComponent<ItemAnim>()) anim->selItem(1);
    // Marking also tells the board, so tiles turned while loading count as found. For callers that
    // have already done so this repeats the same state.
    if (board) board->Show(index);
}

// Reports progress and closes the game when nothing is hidden. It has to run after the board was
// updated, and its result tells fireAnim whether there is a next letter to aim at.
bool TaskSeaBattleScript::CheckAllCorrect(bool isLoad)
{
    isAnswerAnimationPlaying = true;
    const int hidden = board->HiddenCount();
    // With 12 stars and 5 hidden letters, 7 are given. The lower bound covers a case with more
    // hidden letters than stars.
    SetSelectedAnswCount(std::max(0, task->AnswerStarsCount() - hidden));
    NotifyOnNewAnswerGiven(hidden == 0, isLoad);
    if (hidden > 0)
    {
        // With letters left there is no closing animation, so the flag falls at once; otherwise
        // LettersConsecutiveZoom clears it at its end.
        isAnswerAnimationPlaying = false;
        return false;
    }
    // This is set before the clock is put to zero, since Update would otherwise answer 00:00 with
    // a shot of the opponent.
    isFoundDone = true;
    if (CircleTimerScript* countdown = Countdown())
    {
        countdown->SetStartTime("00:00", 3.0f);
        if (!IsPaused())
        {
            engine::TweenManager::Of(GetWorld())
                .MoveY(countdown->GetObject(), PelluviaController::ScreenHeight / 2.0f + 70.0f, 2.0f)
                .SetEase(engine::Ease::OutQuad);
            countdown->timStop();
        }
    }
    if (engine::Object* bubble = bubbleAreaTrf.Get())
        engine::TweenManager::Of(GetWorld())
            .LocalMoveY(*bubble, bubbleAreaPosDef.y, 2.0f)
            .SetEase(engine::Ease::OutQuad);
    FadeOutGridBackgraund();
    StartRoutine(LettersConsecutiveZoom());
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get()) sound->StopAudio();
    return true;
}

void TaskSeaBattleScript::FadeOutGridBackgraund()
{
    StartRoutine(FadeOutGridBackgraundIe());
}

engine::Routine TaskSeaBattleScript::FadeOutGridBackgraundIe()
{
    float alpha = 1.0f;
    for (int frame = 0; frame < 200; ++frame)
    {
        // The value falls by the elapsed seconds, so going from 1 to the final 0.5 takes about
        // half a second at any frame rate that fits into the 200 frames.
        alpha -= GetWorld().GetTime().deltaTime;
        for (std::size_t i = 0; i < lettersGrid.size(); ++i)
            if (!board->Tiles()[i].isLetterTile)
                if (IPelText* text = LetterText(lettersGrid[i]))
                {
                    text->SetColor({0.9f, 0.9f, 0.9f, alpha});
                    // The numbers' rim fades with them.
                    engine::Color rim = ColorUtils::DarkOutlineOf(text->Color(), 0.15f);
                    rim.a = alpha;
                    text->SetOutline(rim);
                }
        // The fade stops halfway, so the labels remain faintly visible behind the verse.
        if (alpha <= 0.5f) break;
        co_await engine::NextFrame();
    }
    // The ring goes last, since after the end there is nothing to aim at.
    if (engine::Object* aim = trAim.Get()) aim->SetActive(false);
}

engine::Routine TaskSeaBattleScript::LettersConsecutiveZoom()
{
    for (std::size_t i = 0; i < lettersGrid.size(); ++i)
    {
        // The wait comes before the check, so tiles that are skipped take their 0.08 seconds too:
        // a grid of 50 tiles needs about 4 seconds.
        co_await engine::WaitSeconds(0.08f);
        if (!board->Tiles()[i].isLetterTile || board->Tiles()[i].letter == 0) continue;
        if (IPelText* text = LetterText(lettersGrid[i]))
            engine::TweenManager::Of(GetWorld())
                .Scale(text->Object(), 1.5f, 0.2f)
                .SetLoops(2, engine::LoopType::Yoyo);
    }
    // Tweens of the last letters may still be running here, as their start is awaited and not
    // their end.
    isAnswerAnimationPlaying = false;
}

} // namespace pelluvia
