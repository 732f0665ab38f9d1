/*
 * Turns a verse with bracketed answers into a task in which the child marks words, may confirm
 * their count on a wheel, and finds the marks again later. Bind splits the verse into pieces;
 * Build then adds the draw menu, fits the areas, lays one tile per piece and places the wheel. The
 * vectors pieces and pieceObjs share their indices, while markOf leads from a piece to its ink
 * mark in wordMarkObjs. OnFrame turns presses and strokes into TapPiece calls, which change and
 * repaint the pieces; the release checks and saves the answer. An answer over several lines keeps
 * its state in its first piece, and SyncContinuations copies it to the others.
 */
#include "tasks/words/TaskMarkWordsScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "content/LessonResult.h"
#include "content/TaskMarkWordsResult.h"
#include "content/tasks/TaskMarkWords.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/toolkit/CustomParticles.h"
#include "settings/Features.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "tasks/words/WordFlow.h"
#include "tasks/words/WordMark.h"
#include "tasks/words/WordTiles.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/drawing/TaskUtilsLetters.h"
#include "ui/text/UTextCreate.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Templates.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace pelluvia
{

// Walks the verse once and collects plain characters in word until a space, a line break or a
// bracket ends them. Text in square brackets becomes an answer (kind 1), text in curly brackets a
// wrong option (kind -1), or an answer as well when letters are split. "God [is] love." gives
// "God" (kind 0), "is" (kind 1, group 0) and "love." (kind 0).
std::vector<TaskMarkWordsScript::Piece> TaskMarkWordsScript::Split(std::u16string_view verse,
                                                                   bool splitLetters)
{
    std::vector<Piece> pieces;
    std::u16string word;
    // True while no space or line break has come since the last piece, so that the next one must
    // stand right against it: in "un[happy]" the answer is glued to "un".
    bool glueNext = false;
    int groups = 0;
    // Numbers the stretches within which the single-choice rule works. A full stop outside
    // brackets and any line break start the next one; a full stop inside brackets does not.
    int segment = 0;
    bool newLine = false;
    const auto flush = [&]
    {
        if (word.empty()) return;
        pieces.push_back({word, 0, -1, glueNext, false, {}, segment, false, -1, newLine});
        word.clear();
        glueNext = true;
        newLine = false;
    };
    for (std::size_t i = 0; i < verse.size(); ++i)
    {
        const char16_t c = verse[i];
        if (c == u' ' || c == u'\n')
        {
            flush();
            glueNext = false;
            if (c == u'\n')
            {
                ++segment;
                // A break before the first piece must not open an empty line at the top, so it
                // only advances the segment.
                newLine = !pieces.empty();
            }
            continue;
        }
        if (c != u'[' && c != u'{')
        {
            word.push_back(c);
            if (c == u'.') ++segment;
            continue;
        }
        const char16_t closing = c == u'[' ? u']' : u'}';
        const std::size_t close = verse.find(closing, i + 1);
        if (close == std::u16string_view::npos)
        {
            // An opening bracket without its partner is kept as an ordinary character, and the
            // scan goes on with the next one.
            word.push_back(c);
            continue;
        }
        flush();
        const std::u16string inside(verse.substr(i + 1, close - i - 1));
        i = close;
        // The breaks are counted before the pieces are pushed, so all lines of one answer share a
        // segment. TapPiece relies on this when it repaints by segment.
        segment += static_cast<int>(std::count(inside.begin(), inside.end(), u'\n'));
        // An empty answer marks nothing; the text after it stays.
        if (inside.find_first_not_of(u' ') == std::u16string::npos) continue;
        // Only answers take a number, so groups run 0, 1, 2 without a gap, which AnswerGroups
        // relies on. Wrong options keep -1.
        const int kind = c == u'[' || splitLetters ? 1 : -1;
        const int group = kind == 1 ? groups++ : -1;
        if (splitLetters)
        {
            // One piece per UTF-16 unit, all in the same group. A space or break gives no piece,
            // it only clears the glue or asks for a new line: "[my God]" becomes m, y, G, o, d,
            // with G not glued to y.
            for (std::size_t k = 0; k < inside.size(); ++k)
            {
                if (inside[k] == u' ' || inside[k] == u'\n')
                {
                    glueNext = false;
                    newLine = newLine || (inside[k] == u'\n' && !pieces.empty());
                    continue;
                }
                pieces.push_back({std::u16string(1, inside[k]),
                                  kind,
                                  group,
                                  glueNext,
                                  false,
                                  {},
                                  segment,
                                  false,
                                  -1,
                                  newLine});
                glueNext = true;
                newLine = false;
            }
        }
        else
        {
            // A piece per line; the first holds the group's state.
            const int first = static_cast<int>(pieces.size());
            std::size_t from = 0;
            // from equals the length when the text ends in a line break; substr then gives an
            // empty line, which is skipped.
            while (from <= inside.size())
            {
                const std::size_t feed = inside.find(u'\n', from);
                std::u16string line = inside.substr(from, feed == std::u16string::npos ? feed : feed - from);
                // For a line of nothing but spaces the first search returns npos and the erase
                // empties the line. The second search returns npos too, and npos + 1 wraps to 0,
                // so the line stays empty and no piece is pushed.
                line.erase(0, line.find_first_not_of(u' '));
                line.erase(line.find_last_not_of(u' ') + 1);
                if (!line.empty())
                {
                    const bool isFirst = static_cast<int>(pieces.size()) == first;
                    // The lines after the first are never glued, always start a line of their own,
                    // and point to the first piece through parent.
                    pieces.push_back({line,
                                      kind,
                                      group,
                                      isFirst && glueNext,
                                      false,
                                      {},
                                      segment,
                                      false,
                                      isFirst ? -1 : first,
                                      isFirst ? newLine : true});
                    newLine = false;
                }
                if (feed == std::u16string::npos) break;
                from = feed + 1;
            }
        }
        // Text directly after the closing bracket, such as a comma, is glued to the answer.
        glueNext = true;
    }
    flush();
    return pieces;
}

// Prepares the pieces and the modes that Build and the checks work with. It fails for a task of
// another type, an empty verse, or a verse without an answer, which could never be completed by
// marking.
bool TaskMarkWordsScript::Bind(Task& model)
{
    task = dynamic_cast<TaskMarkWords*>(&model);
    if (!task) return false;
    if (task->verse.empty())
    {
        Dbg::LogWarning("No verse text!");
        return false;
    }
    pieces = Split(task->verse, SplitLetters());
    if (std::none_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.kind == 1; }))
    {
        Dbg::LogWarning("Task has no answers!");
        return false;
    }
    if (task->mode.empty() && !task->strikeOut && !SplitLetters()) Dbg::LogWarning("No mode text!");
    countMode = ModeOf(task->mode, task->strikeOut);
    // One wrong option anywhere puts the whole verse under the single-choice rule of ToggleSingle;
    // without one, the pieces toggle independently. Split letters yield no wrong options, so the
    // rule stays off there.
    isSingleSelMode = std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.kind == -1; });
    // One star per answer group.
    task->SetAnswerStarsCount(AnswerGroups());
    return true;
}

// A strike-out task never counts, whatever its mode text says. Any text other than the two known
// ones falls through to asking, so a misspelt mode brings up the wheel.
TaskMarkWordsScript::CountMode TaskMarkWordsScript::ModeOf(std::string_view mode, bool strikeOut)
{
    if (strikeOut || mode.empty() || mode == "no_count") return CountMode::no;
    if (mode == "auto_count") return CountMode::automatic;
    return CountMode::ask;
}

// Group numbers start at 0 without gaps, so the highest one plus 1 is the count. The pieces of a
// group share its number: two answers spread over three lines still give 2.
int TaskMarkWordsScript::AnswerGroups() const
{
    int groups = 0;
    for (const Piece& p : pieces)
        if (p.kind == 1) groups = std::max(groups, p.group + 1);
    return groups;
}

WheelAiming* TaskMarkWordsScript::Wheel() const
{
    return wheel3d.Get();
}

// Puts a wheel of six numbers into the parent, resting on a wrong one. If the wheel cannot be
// created, wheel3d stays empty and WheelRight takes the count as right, so the marks alone decide.
void TaskMarkWordsScript::AddWheel(engine::Object& parent)
{
    const int n = AnswerGroups();
    // Six numbers in a row, the answer count always among them.
    int first = 0;
    if (n > 0)
    {
        // The range keeps n among the numbers after the first. For n = 3 the row starts at 0, 1 or
        // 2 and so runs from 0-5 up to 2-7; for n = 8 it starts at 3 to 7.
        std::uniform_int_distribution<int> pick(std::max(0, n - 5), n - 1);
        first = pick(TaskUtilsLetters::Rnd());
    }
    std::vector<std::u16string> points;
    for (int k = 0; k < 6; ++k)
        points.push_back(engine::Utf::ToUtf16(std::to_string(first + k)));
    auto material = engine::Material::Create("Default");
    if (material) material->color = {0.95f, 0.94f, 0.9f, 1.0f};
    WheelAiming* wheel = WheelAiming::CreateNewInstance("WheelMesh", &parent, {100.0f, 50.0f, 100.0f},
                                                        {0.0f, 0.0f, -90.0f}, true, false, material, true);
    if (!wheel) return;
    wheel3d = engine::Handle<WheelAiming>(wheel);
    wheel->GetObject().SetLocalPosition({0.0f, 0.0f, -100.0f});
    wheel->CreatePointsW(6, points, {0.0f, 0.0f, 0.0f, 0.99f}, 40.0f, false, {}, 1.0f, false);
    // The drum turns its texts with its tilt; the numbers stand upright to be read.
    for (engine::Object* point : wheel->Points())
        if (engine::Object* text = point ? point->FindChild("Text") : nullptr)
            text->SetLocalEulerAngles(engine::Vec3(0.0f));
    wheel->SetWheelFrameSize(wheel->WheelFrameSize() * 1.04f);
    // The wheel never starts on the answer.
    if (wheel->strSelected() == engine::Utf::ToUtf16(std::to_string(n)))
    {
        std::uniform_int_distribution<int> turns(1, 5);
        // The start moves one to five steps past the answer, but not past the last number. If the
        // answer is itself the last, as 7 is in the row 2 to 7, the minimum comes out as 7 again
        // and the first number, 2, is taken instead.
        const int target = std::min(first + 5, n + turns(TaskUtilsLetters::Rnd()));
        wheel->SetPoint(engine::Utf::ToUtf16(std::to_string(target == n ? first : target)));
    }
    // The starting number counts as already seen, so a release without a turn is no answer.
    // strPointSelV is not set here; OnWheelReleased or LoadResult does that.
    strPointSelVlast = wheel->strSelected();
}

// Takes the wheel's number as the child's count if it has changed since the last release, and
// checks the answer at once. The result true tells OnFrame that the check has already run.
bool TaskMarkWordsScript::OnWheelReleased()
{
    const WheelAiming* wheel = wheel3d.Get();
    if (!wheel) return false;
    strPointSelV = wheel->strSelected();
    if (strPointSelV.empty() || strPointSelV == strPointSelVlast) return false;
    strPointSelVlast = strPointSelV;
    CheckAllCorrect(false);
    return true;
}

bool TaskMarkWordsScript::WheelRight() const
{
    return !wheel3d || strPointSelV == engine::Utf::ToUtf16(std::to_string(AnswerGroups()));
}

void TaskMarkWordsScript::SetPause(bool value)
{
    WordsTaskScript::SetPause(value);
    if (WheelAiming* wheel = wheel3d.Get()) wheel->SetPauseWheel(value);
}

DrawPanel* TaskMarkWordsScript::DrawMenu() const
{
    return sctDrawMenu.Get();
}

CustomParticles* TaskMarkWordsScript::Trail() const
{
    return pEmitter.Get();
}

void TaskMarkWordsScript::AddDrawMenuOfView()
{
    if (!task || !task->isDrawMenu) return;
    AddDrawMenu(task->strikeOut ? DrawPanel::PanelMode::markWordsStrikeOut : DrawPanel::PanelMode::markWords,
                particleTail);
}

// Creates the paint menu and, if asked, the particle trail of the stroke. Without the prefab
// sctDrawMenu and pEmitter stay empty: marks then take the highlight colour, and OnFrame draws no
// trail.
void TaskMarkWordsScript::AddDrawMenu(DrawPanel::PanelMode mode, bool createParticles)
{
    const auto* templates = GetWorld().GetSystem<engine::Templates>();
    const std::string path =
        std::string("Prefabs/Tasks/Common/") + (PelluviaController::IsNewNavi ? "DrawPanelNew" : "DrawPanel");
    engine::Object* panelObject =
        templates && templates->Has(path) ? templates->Instantiate(path, &GetObject()) : nullptr;
    DrawPanel* panel = panelObject ? panelObject->GetComponent<DrawPanel>() : nullptr;
    if (!panel)
    {
        Dbg::LogWarning("No DrawPanel prefab!");
        return;
    }
    panelObject->SetName("DrawMenu");
    panel->Init(mode, "");
    sctDrawMenu = engine::Handle<DrawPanel>(panel);
    selColor = panel->selectedColor;
    if (!createParticles) return;
    CustomParticles* trail = CustomParticles::CreateInstance(&GetObject(), "Textures/Particle_spot");
    if (!trail) return;
    pEmitter = engine::Handle<CustomParticles>(trail);
    trail->Stop();
    trail->SetProperties(2.0f, 45, 10.0f, engine::Vec3{0.0f, -10.0f, 0.0f}, 15);
    const bool strike = task && task->strikeOut;
    if (engine::ParticleEmitter* emitter = trail->Emitter())
    {
        // A marker stroke: still, short-lived, large soft spots laid down only as the finger
        // moves, the newest over the older ones.
        emitter->rotationSpeed = 0.0f;
        emitter->startRotation = {0.0f, 0.0f};
        emitter->startSpeed = {0.0f, 0.0f};
        emitter->startLifetime = {0.55f, 0.55f};
        emitter->radius = 0.0f;
        const float size = strike ? 8.0f : 52.0f;
        emitter->startSize = {size, size};
        emitter->duration = 1.0f;
        emitter->velocity = engine::Vec3(0.0f);
        emitter->oldestInFront = false;
        // Both rates start at zero, so the playing emitter lays down nothing until OnFrame raises
        // rateOverDistance for a stroke.
        emitter->rateOverTime = 0.0f;
        emitter->rateOverDistance = 0.0f;
        emitter->startColor = TrailColor();
    }
    trail->Play();
}

// Moves the area's lower edge to the top of the draw menu, or to 90 units above the navigation bar
// without one, but only if the edge already lies in the lowest quarter of the screen, whose middle
// is y = 0. With a screen height of 1000, a bar of 60 and a menu of 100, an area from 100 down to
// -300 passes the limit of -250 and then ends at -340. The menu must exist before this call, or
// its height is missed.
engine::Vec2 TaskMarkWordsScript::ExtendWorkAreaSizeToBottom(engine::Object& area)
{
    auto* collider = area.GetComponent<engine::BoxCollider>();
    if (!collider)
    {
        // SetAreaBottom resizes through the collider and does nothing without one, so an area that
        // lacks it gets one of its sprite's size.
        collider = &area.AddComponent<engine::BoxCollider>();
        if (const auto* sprite = area.GetComponent<engine::SlicedSprite>())
            collider->size = {sprite->dimensions.x, sprite->dimensions.y, 1.0f};
    }
    const float H = PelluviaController::ScreenHeight;
    const engine::Vec3 centre = area.Position();
    const float height = collider->size.y;
    if (centre.y - height / 2.0f >= -H / 4.0f) return SizeOf(&area);
    const DrawPanel* menu = sctDrawMenu.Get();
    SetAreaBottom(area,
                  -H / 2.0f + PelluviaController::NaviBarHeight() + (menu ? menu->PanelHeight() : 90.0f));
    return SizeOf(&area);
}

// Keeps the top edge and moves the bottom, so height and centre change together: top 100 and
// bottom -340 give height 440 and centre -120. A bottom above the top gives height 0 rather than a
// negative size.
void TaskMarkWordsScript::SetAreaBottom(engine::Object& area, float bottom)
{
    auto* collider = area.GetComponent<engine::BoxCollider>();
    if (!collider) return;
    const engine::Vec3 centre = area.Position();
    const float top = centre.y + collider->size.y / 2.0f;
    const float grown = std::max(0.0f, top - bottom);
    collider->size.y = grown;
    if (auto* sprite = area.GetComponent<engine::SlicedSprite>()) sprite->dimensions.y = grown;
    area.SetPosition({centre.x, top - grown / 2.0f, centre.z});
}

// The colour a new mark takes. TapPiece and ToggleSingle store it in the piece, so choosing
// another paint later leaves the marks already made as they are.
engine::Color TaskMarkWordsScript::InkColor() const
{
    if (task && task->strikeOut) return verseTextColor;
    const DrawPanel* menu = sctDrawMenu.Get();
    if (!menu || menu->isMagicColor) return hilightedVerseTextColor;
    return {menu->selectedColor.r, menu->selectedColor.g, menu->selectedColor.b, 0.6f};
}

// A chosen paint ends at alpha 0.65 * 0.2 = 0.13 for one spot. The strike-out trail has much
// smaller spots and keeps 0.9 of the black's own alpha.
engine::Color TaskMarkWordsScript::TrailColor() const
{
    if (task && task->strikeOut)
    {
        engine::Color black = ColorUtils::pelluviaColors[PelluviaColors::Black];
        black.a *= 0.9f;
        return black;
    }
    const DrawPanel* menu = sctDrawMenu.Get();
    engine::Color ink =
        !menu || menu->isMagicColor
            ? hilightedVerseTextColor
            : engine::Color{menu->selectedColor.r, menu->selectedColor.g, menu->selectedColor.b, 0.65f};
    // The spots overlap many times along a stroke; each is faint.
    ink.a *= 0.2f;
    return ink;
}

void TaskMarkWordsScript::StartScratching()
{
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && sound->scratchingClip)
        sound->PlayAudio(sound->scratchingClip, true, AudioControlBase::AudioKind::Sound, -1.0f);
}

// Makes the same test as StartScratching: where there is no clip to start, StopAudio is not called
// either, and other sounds play on.
void TaskMarkWordsScript::StopScratching()
{
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && sound->scratchingClip)
        sound->StopAudio();
}

// The order matters: the draw menu gives the height at which the areas end, and the areas give the
// verse its room. Returns false when the verse cannot be laid, or when a count is asked for and
// there is no second area to hold the wheel.
bool TaskMarkWordsScript::Build(std::vector<Task::Area>& areas)
{
    AddDrawMenuOfView();
    // The verse reaches down to the draw menu unless the wheel's area lies below it; without a
    // wheel the default second area's room is the verse's.
    const bool wheel = countMode == CountMode::ask && !SplitLetters();
    const bool merged = !wheel && TaskAreasLayout::MergeDefaultWorkAreas(task->areas, areas);
    if (work2 && !merged && !SplitLetters())
    {
        if (ExtendWorkAreaSizeToBottom(*work2).y < 100.0f)
            Dbg::LogWarning("Warning! WorkArea2 to small to place the wheel counter!");
        // The verse's room reaches down to just above the wheel in the middle of "work2": the
        // counter stands under the verse it counts, not alone in an empty half of the screen.
        if (wheel && work->GetComponent<engine::BoxCollider>())
        {
            const float low = work->Position().y - SizeOf(work).y / 2.0f;
            const float wheelTop = work2->Position().y + wheelRoom;
            // The verse's area is only ever extended downwards here; if the wheel's room begins
            // above its lower edge, the area stays as it is.
            if (wheelTop < low) SetAreaBottom(*work, wheelTop);
        }
    }
    else
        ExtendWorkAreaSizeToBottom(*work);
    const Task::Area* area = FindArea(areas, "work");
    if (area)
    {
        verseTextColor = WordTiles::Or(area->fontColor, ColorUtils::pelluviaColors[PelluviaColors::Black]);
        verseTextBackgrounColor = area->bgColor;
        hilightedVerseTextColor =
            WordTiles::Or(area->selectedItemsBgColor, ColorUtils::pelluviaColors[PelluviaColors::Yellow]);
    }
    if (!CreateVerseTextMeshAndMark(area)) return false;
    BuildExtras(areas);
    if (countMode == CountMode::ask)
    {
        // Without the wheel the count could never be given.
        if (!work2)
        {
            Dbg::LogWarning("The Task is impassable!!! Add a second workspace for the counter!");
            return false;
        }
        AddWheel(*work2);
    }
    return true;
}

// Lays the verse first and then places panel, verse, marks and reference from the measured height.
// Positions in scrollContent start at the middle of the area's top edge, so y runs from 0 down to
// -h within the area. Returns false when the flow does not give exactly one tile per piece.
bool TaskMarkWordsScript::CreateVerseTextMeshAndMark(const Task::Area* area)
{
    engine::World& world = GetWorld();
    const engine::Vec2 size = SizeOf(work);
    const float w = size.x, h = size.y;
    sVerceNum = task->verseNum;
    const float r = sVerceNum.empty() ? 0.0f : 60.0f;
    // The panel takes the place of the area's own picture.
    if (auto* sprite = work->GetComponent<PelSprite>())
    {
        if (auto* renderer = sprite->SprRenderer()) renderer->SetEnabled(false);
        if (auto* renderer = sprite->QuadRenderer()) renderer->SetEnabled(false);
    }
    scrollObj = &world.CreateObject("scrollObj", work);
    scrollObj->SetLocalPosition({0.0f, h / 2.0f, -0.5f});
    // What scrolls: the panel, the verse and the reference.
    scrollContent = &world.CreateObject("content", scrollObj);

    const float given = area && area->itemsFontSize > 0.0f ? area->itemsFontSize : task->fontSizeFromHeight;
    const bool scrollable = area && area->isScrollable;
    // A fixed size may make the verse taller than its area, so it is used only where the area
    // scrolls.
    const bool fixedFont = given > 0.0f && scrollable;
    // The size is given in percent of the screen height and cut to a whole number: 5 on a height
    // of 750 is 37.5 and becomes 37.
    const float fixedSize = std::trunc(given * PelluviaController::ScreenHeight / 100.0f);
    std::vector<WordFlow::Item> items;
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        items.push_back(FlowItem(i));
    // The panel keeps its margins and the reference inside the area.
    const float room = std::max(h - r - 2.0f * PanelMargin(), h * 0.5f);
    const float textWidth = std::min(w * 0.93f, w * 0.95f - 2.0f * sideMargins * PelluviaController::padding);
    engine::Object* verse = nullptr;
    float top = -1e9f, bottom = 1e9f;
    // Replaces the verse laid before, if any, and measures the new one into top and bottom in the
    // verse's own coordinates. RimVerse has to run before PieceSpan, because a view may count the
    // rims as part of a piece's height.
    const auto lay = [&](float height)
    {
        if (verse) world.DestroyImmediate(*verse);
        pieceObjs = WordFlow::Lay(*scrollContent, {textWidth, height}, items, verseTextColor,
                                  {fixedFont ? fixedSize : FlowFontSize(),
                                   fixedFont ? fixedSize : FlowLeastFontSize(), FlowReadableFontSize(),
                                   FlowLeastShare(), FlowLineShare()});
        // The rest of the class uses one index for both a piece and its tile, so a differing count
        // ends the build.
        if (pieceObjs.size() != pieces.size() || pieceObjs.empty()) return false;
        RimVerse();
        verse = pieceObjs.front()->Parent();
        verse->SetName("Verse");
        top = -1e9f;
        bottom = 1e9f;
        for (int i = 0; i < static_cast<int>(pieceObjs.size()); ++i)
        {
            const auto [low, high] = PieceSpan(i);
            top = std::max(top, high);
            bottom = std::min(bottom, low);
        }
        return true;
    };
    if (!lay(room)) return false;
    // The flow fits its lines, whose tiles (or ink) may reach past them or stop short of them: the
    // verse is laid once more in its room less the excess or plus the room left, and back in the
    // first room when that came out too tall.
    if (const float height = top - bottom; !fixedFont && std::abs(height - room) > 1.0f)
    {
        // In a room of 400, a verse 430 high is laid again in 370, and one 360 high in 440; half
        // the room is the least. The first layout comes back only if it was lower than the room
        // and the second came out more than one unit too tall.
        if (!lay(std::max(2.0f * room - height, room / 2.0f))) return false;
        if (top - bottom > room + 1.0f && height < room && !lay(room)) return false;
    }
    const float textHeight = top - bottom;
    const engine::Object* letters = pieceObjs.front()->FindChild("letterT");
    const IPelText* text = letters ? letters->GetComponent<IPelText>() : nullptr;
    // Read back from the first tile, because the flow may have laid the text at another size than
    // asked. VerseLinkFormat sizes the reference by it.
    verseFontSize = text ? static_cast<int>(text->GetFontSize()) : 0;

    // The panel under the text and its reference, hung from the area's top or standing in it
    // with twice as much room above as below: nearer the draw menu, which the area reaches down
    // to, the two read as one group.
    const float versePanel = r + textHeight + 2.0f * PanelMargin();
    // It hangs from the top when the verse keeps one fixed size in a scrolling area, or when it is
    // taller than the area.
    const bool fromTop = fixedFont || versePanel > h;
    const float panelHeight = fromTop ? versePanel : std::max(versePanel, LeastPanelShare() * h);
    // One third of the free height stays below the panel and two thirds above. With h = 600 and a
    // panel of 300, below is 100 and panelY is -600 + 100 + 150 = -350, so the panel spans -200 to
    // -500.
    const float below = std::max(0.0f, h - panelHeight) / 3.0f;
    const float panelY = fromTop ? -panelHeight / 2.0f : -h + below + panelHeight / 2.0f;
    // Where the panel was stretched to its least height, the spare height is split evenly, so the
    // verse and its reference stand in the panel's middle.
    const float textY =
        panelY + panelHeight / 2.0f - (panelHeight - versePanel) / 2.0f - PanelMargin() - textHeight / 2.0f;
    // The tiles need not lie centred on the verse's origin, so the middle of the measured span is
    // taken off: with top 180 and bottom -200 that middle is -10, and the verse moves up by 10.
    verse->SetLocalPosition({0.0f, textY - (top + bottom) / 2.0f, -1.0f});
    if (engine::Object* panel =
            TaskUtils::CreatePanel(scrollContent, {0.0f, panelY, 0.0f}, {w * 0.95f, panelHeight}))
        if (auto* sprite = panel->GetComponent<PelSprite>())
            sprite->SetColor(verseTextBackgrounColor.a <= 0.0f ? plateColor : verseTextBackgrounColor);

    if (!SplitLetters())
    {
        const std::u16string shown = Shown(task->verse);
        int charAt = 0;
        markOf.assign(pieces.size(), -1);
        for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        {
            if (pieces[static_cast<std::size_t>(i)].kind == 0) continue;
            // Taken before the push, so it is the index the new mark will have. Plain words keep
            // -1: "God [is] love." gives -1, 0, -1.
            markOf[static_cast<std::size_t>(i)] = static_cast<int>(wordMarkObjs.size());
            wordMarkObjs.push_back(MakeInkMark(i, static_cast<int>(wordMarkObjs.size()), charAt, shown));
        }
        for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
            Paint(i);
    }
    if (!sVerceNum.empty())
        VerseLinkFormat(static_cast<float>(verseFontSize), panelHeight, textY - textHeight / 2.0f);
    if (Scrolls(scrollable, panelHeight, h))
    {
        auto& helper = scrollObj->AddComponent<ScrollingHelper>();
        helper.SetScrollController(scrollContent,
                                   {w * 0.95f, panelHeight + 3.0f * PelluviaController::padding},
                                   DirectionMode::Vertical, {w, h}, true, true);
        helper.DemonstrateScrolling();
        scroller = engine::Handle<ScrollingHelper>(&helper);
    }
    return true;
}

// Gives the tile's lower and upper edge in the verse's coordinates. The extremes over all pieces
// become the verse's height, so a view whose drawing differs from its tiles has to override this.
std::pair<float, float> TaskMarkWordsScript::PieceSpan(int piece) const
{
    const engine::Object* tile = pieceObjs[static_cast<std::size_t>(piece)];
    const float y = tile->LocalPosition().y, half = SizeOf(tile).y / 2.0f;
    return {y - half, y + half};
}

WordFlow::Item TaskMarkWordsScript::FlowItem(int piece) const
{
    const Piece& p = pieces[static_cast<std::size_t>(piece)];
    return {p.text, p.glue, engine::Color{0.0f, 0.0f, 0.0f, 0.0f}, p.lineStart};
}

engine::Color TaskMarkWordsScript::VerseRim() const
{
    // Without a panel colour the verse lies on the lesson's own picture, which may be as dark or
    // as bright as the text: a rim away from the text's colour keeps every word readable.
    const engine::Color& panel = verseTextBackgrounColor;
    // Below this luminance a text reads better on white than on black.
    constexpr float midLuminance = 0.18f;
    const bool darkText = ColorUtils::RelativeLuminance(verseTextColor) < midLuminance;
    // The rim is chosen against the colour behind the text. Without a panel colour, white is
    // assumed behind dark text and black behind light text.
    const engine::Color body = !ColorUtils::IsClear(panel) ? panel
                               : darkText                  ? ColorUtils::white
                                                           : engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    return ColorUtils::RimOf(verseTextColor, body);
}

void TaskMarkWordsScript::RimVerse()
{
    const engine::Color rim = VerseRim();
    for (engine::Object* tile : pieceObjs)
        if (engine::Object* text = tile ? tile->FindChild("letterT") : nullptr)
            if (IPelText* label = text->GetComponent<IPelText>()) label->SetOutline(rim);
}

// Drops the brackets and keeps everything else, spaces and breaks included, so that the character
// positions stored in the marks count the text without its markup: "God [is]" gives "God is".
std::u16string TaskMarkWordsScript::Shown(std::u16string_view verse)
{
    std::u16string shown;
    for (const char16_t c : verse)
        if (c != u'[' && c != u']' && c != u'{' && c != u'}') shown.push_back(c);
    return shown;
}

// Removes everything from a "<" to the next ">" and keeps a "<" that is never closed: "a <b>c</b>
// < d" becomes "a c < d".
std::u16string TaskMarkWordsScript::ReplaceRichTags(std::u16string_view text)
{
    std::u16string plain;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const std::size_t close = text[i] == u'<' ? text.find(u'>', i + 1) : std::u16string_view::npos;
        if (close == std::u16string_view::npos)
            plain.push_back(text[i]);
        else
            i = close;
    }
    return plain;
}

// Builds the mark of one answer or option: the ink behind the word, the strike line in front of
// it, and a WordMark record. index must be the place the caller gives the mark in wordMarkObjs,
// since the records refer to each other by it. Paint decides later which picture shows.
engine::Object* TaskMarkWordsScript::MakeInkMark(int piece, int index, int& charAt,
                                                 const std::u16string& shown)
{
    engine::Object* tile = PieceObj(piece);
    const Piece& p = pieces[static_cast<std::size_t>(piece)];
    engine::Object& mark = GetWorld().CreateObject("ink_" + std::to_string(index), tile->Parent());
    // The glyphs' box: the tile keeps a margin round its text.
    const engine::Vec2 tileSize = SizeOf(tile);
    const engine::Vec2 glyphs{tileSize.x * 0.88f, tileSize.y / (0.95f * WordFlow::lineShare)};
    const engine::Vec2 inkSize{glyphs.x + 6.0f, glyphs.y * 1.3f};
    const engine::Vec3 at = tile->LocalPosition();
    // Behind the word's text, in front of the panel.
    mark.SetLocalPosition({at.x, at.y, 0.5f});
    engine::Object& ink = GetWorld().CreateObject("inkMark", &mark);
    // The ink blob fills the middle 70 % of its picture.
    ToolkitSprites::AddFace(ink, "FrameCollection", "inkMark", inkSize / 0.7f, hilightedVerseTextColor);
    // The stroke crosses the word in front of its letters.
    engine::Object& strike = GetWorld().CreateObject("strike-out", &mark);
    strike.SetLocalPosition({0.0f, 0.0f, -3.0f});
    ToolkitSprites::AddFace(strike, "ButtonIconCollection", "circleR40", {inkSize.x, glyphs.y * 0.12f},
                            verseTextColor);
    mark.AddComponent<engine::BoxCollider>().size = {inkSize.x, inkSize.y, 1.0f};
    auto& record = mark.AddComponent<WordMark>();
    record.bMark = true;
    // The first line of a group carries the text, the correctness and the segment; a further line
    // only links to it. parent is a piece index while the records use mark indices, so markOf
    // translates. The first line's mark exists by now, as a parent comes earlier in the verse.
    if (p.parent < 0)
    {
        record.Text = ReplaceRichTags(p.text);
        record.isCorrect = p.kind == 1;
        record.segmentIdx = p.segment;
    }
    else
    {
        const int first = markOf[static_cast<std::size_t>(p.parent)];
        record.parentIdx = first;
        if (auto* head = wordMarkObjs[static_cast<std::size_t>(first)]->GetComponent<WordMark>())
            head->childIdxs.push_back(index);
    }
    // The search starts where the last mark ended, so that equal words get positions of their own:
    // with both words marked in "ye and ye", the first is found at 0 and the second, searched from
    // 2, at 7.
    const std::size_t found = shown.find(p.text, static_cast<std::size_t>(charAt));
    record.firstCharacterIndex = found == std::u16string::npos ? charAt : static_cast<int>(found);
    const int end = record.firstCharacterIndex + static_cast<int>(p.text.size());
    // This is the index just after the piece, or the piece's last character when it ends the text.
    // In "God is love" the word "is" gets 4 and 6, and "love" gets 7 and 10.
    record.lastCharacterIndex = end < static_cast<int>(shown.size()) ? end : end - 1;
    charAt = end;
    return &mark;
}

// Decides whether words still open to choice show a white patch: not when highlightColorPresent is
// set, nor when the feature flag turns it off.
bool TaskMarkWordsScript::WhiteBackground() const
{
    return task && !task->highlightColorPresent && !Features::HasFlag("markWordsDisableWhite");
}

// Gives a mark one of its looks: a white patch or nothing while it is open, else the strike line
// or the ink; the two pictures are never switched on together. The ink takes the paint chosen at
// this moment, so Paint sets a mark's own colour afterwards. Returns whether one of the pictures
// is meant to show.
bool TaskMarkWordsScript::EnableWhiteBackground(engine::Object& mark, bool enableHighlight, bool strikeOut,
                                                bool bMark)
{
    engine::Object* ink = mark.FindChild("inkMark");
    engine::Object* strike = mark.FindChild("strike-out");
    bool inkShown = false, strikeShown = false;
    engine::Color color{1.0f, 1.0f, 1.0f, 0.75f};
    if (!enableHighlight)
        inkShown = WhiteBackground() && bMark;
    else if (strikeOut)
    {
        strikeShown = true;
        color = verseTextColor;
    }
    else
    {
        // The marker's ink, also in a strike-out task: the highlight colour with the magic paint
        // or without draw menu, else the chosen paint at alpha 0.6.
        inkShown = true;
        const DrawPanel* menu = sctDrawMenu.Get();
        color = !menu || menu->isMagicColor ? hilightedVerseTextColor
                                            : engine::Color{menu->selectedColor.r, menu->selectedColor.g,
                                                            menu->selectedColor.b, 0.6f};
    }
    if (ink)
    {
        ink->SetActive(inkShown);
        if (auto* sprite = ink->GetComponent<engine::SlicedSprite>(); sprite && inkShown)
            sprite->SetColor(color);
    }
    if (strike)
    {
        strike->SetActive(strikeShown);
        if (auto* sprite = strike->GetComponent<engine::SlicedSprite>(); sprite && strikeShown)
            sprite->SetColor(color);
    }
    return inkShown || strikeShown;
}

// The text gets a box two link sizes high, placed one link size under the verse's bottom. At the
// least size of 30 that is the 60 units CreateVerseTextMeshAndMark keeps free for it.
void TaskMarkWordsScript::VerseLinkFormat(float fontSize, float, float textBottom)
{
    IPelText* link = UTextCreate::CreateUiTextGO(scrollContent, "verseLink", false);
    if (!link) return;
    // The reference grows with a large verse, so that it does not stand tiny under it.
    const float linkSize = std::max(30.0f, linkShare * fontSize);
    link->SetTextContainerSize({0.9f * SizeOf(work).x, 2.0f * linkSize});
    link->SetAlignment(5);
    link->FontSize(linkSize, 15.0f);
    link->SetColor(verseTextColor);
    link->SetOutline(VerseRim());
    link->SetText(sVerceNum);
    link->Object().SetLocalPosition({0.0f, textBottom - linkSize, -1.0f});
    verseLink = &link->Object();
}

bool TaskMarkWordsScript::Scrolls(bool scrollable, float, float) const
{
    return scrollable;
}

// Null for an index out of range, for a plain word, and in a view that splits letters, where
// markOf is not filled. Paint then does nothing.
engine::Object* TaskMarkWordsScript::InkMark(int piece) const
{
    if (piece < 0 || piece >= static_cast<int>(markOf.size())) return nullptr;
    const int mark = markOf[static_cast<std::size_t>(piece)];
    return mark < 0 ? nullptr : wordMarkObjs[static_cast<std::size_t>(mark)];
}

engine::Object* TaskMarkWordsScript::VerseLink() const
{
    return verseLink;
}

ScrollingHelper* TaskMarkWordsScript::Scroller() const
{
    return scroller.Get();
}

// Accepts -1 and returns null for it, so HandStep can pass on a search that found nothing.
engine::Object* TaskMarkWordsScript::PieceObj(int piece) const
{
    if (piece < 0 || piece >= static_cast<int>(pieceObjs.size())) return nullptr;
    return pieceObjs[static_cast<std::size_t>(piece)];
}

// Brings the picture and the record in line with the piece and changes no piece state. After a
// change the final Paint must follow SyncContinuations, or the further lines of an answer show
// their old state.
void TaskMarkWordsScript::Paint(int piece)
{
    engine::Object* mark = InkMark(piece);
    if (!mark) return;
    const Piece& p = pieces[static_cast<std::size_t>(piece)];
    // The child's marks take the task's own look, the single-choice rule's the other one: a
    // marker task crosses them out, a strike-out task highlights them.
    const bool strikeOut = task && task->strikeOut;
    EnableWhiteBackground(*mark, p.marked || p.crossed, p.marked ? strikeOut : !strikeOut, true);
    // The look above uses the paint chosen now, but a mark keeps the ink it was made with. Without
    // this step a tap would recolour the other marks of the segment, since TapPiece repaints them
    // all.
    if (p.marked && !strikeOut)
        if (engine::Object* ink = mark->FindChild("inkMark"))
            if (auto* sprite = ink->GetComponent<engine::SlicedSprite>()) sprite->SetColor(p.ink);
    if (auto* record = mark->GetComponent<WordMark>())
    {
        record->isMarked = p.marked || p.crossed;
        record->isAutoMarked = p.crossed;
    }
}

// Tests the point in each tile's own coordinates, so a scrolled verse needs no extra step. Where
// tiles overlap, the one earlier in the verse wins; -1 means that none was hit.
int TaskMarkWordsScript::PieceAt(engine::Vec3 world) const
{
    for (int i = 0; i < static_cast<int>(pieceObjs.size()); ++i)
    {
        const engine::Object* tile = pieceObjs[static_cast<std::size_t>(i)];
        if (!tile) continue;
        const engine::Vec2 size = SizeOf(tile);
        const engine::Vec3 local = tile->InverseTransformPoint(world);
        if (std::abs(local.x) <= size.x / 2.0f && std::abs(local.y) <= size.y / 2.0f) return i;
    }
    return -1;
}

// Leads from any line of an answer to the piece that holds its state. An index out of range, such
// as the -1 of PieceAt, comes back unchanged.
int TaskMarkWordsScript::FirstPiece(int piece) const
{
    if (piece < 0 || piece >= static_cast<int>(pieces.size())) return piece;
    const int parent = pieces[static_cast<std::size_t>(piece)].parent;
    return parent >= 0 ? parent : piece;
}

// AnswersIn, MarkedIn and ToggleSingle look at first lines only, while AllRight, CheckAllCorrect
// and SaveResult read all pieces. This copy keeps the two in step and has to run after a change
// and before they are read.
void TaskMarkWordsScript::SyncContinuations()
{
    for (Piece& q : pieces)
        if (q.parent >= 0)
        {
            const Piece& first = pieces[static_cast<std::size_t>(q.parent)];
            q.marked = first.marked;
            q.crossed = first.crossed;
            q.ink = first.ink;
        }
}

// Toggles the group under the finger. Returns false, with nothing changed, for a plain word or an
// index out of range.
bool TaskMarkWordsScript::TapPiece(int piece)
{
    // A line of a group stands for the whole group.
    piece = FirstPiece(piece);
    if (piece < 0 || piece >= static_cast<int>(pieces.size())) return false;
    Piece& p = pieces[static_cast<std::size_t>(piece)];
    if (p.kind == 0) return false;
    if (isSingleSelMode)
        ToggleSingle(piece);
    else
    {
        p.marked = !p.marked;
        p.ink = InkColor();
    }
    SyncContinuations();
    // The single-choice rule can change any option of the segment, so all of them are repainted,
    // and with them the further lines of the tapped answer.
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        if (pieces[static_cast<std::size_t>(i)].segment == p.segment) Paint(i);
    if (!p.marked) ClickSounds::Play(ClickSound::ButtonClickUp);
    // Remembered until the finger is lifted: OnFrame then checks the answer and EndStroke saves
    // it, once for the whole stroke rather than for each piece.
    isClickOnObj = true;
    return true;
}

// Counts answers, not lines: an answer over two lines counts once, because its second line has a
// parent.
int TaskMarkWordsScript::AnswersIn(int segment) const
{
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(),
                                          [segment](const Piece& p)
                                          { return p.kind == 1 && p.parent < 0 && p.segment == segment; }));
}

// Wrong options count as well, since the rule asks how many choices have been used and not how
// many are right.
int TaskMarkWordsScript::MarkedIn(int segment) const
{
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(),
                                          [segment](const Piece& p) {
                                              return p.kind != 0 && p.parent < 0 && p.marked &&
                                                     p.segment == segment;
                                          }));
}

// Keeps a segment to as many marks as it has answers. With one answer among A, B and C, a tap on A
// marks it and crosses out B and C; a tap on B moves the mark there and crosses out A; a second
// tap on B opens all three. Copying to further lines and painting are left to the caller.
void TaskMarkWordsScript::ToggleSingle(int piece)
{
    Piece& p = pieces[static_cast<std::size_t>(piece)];
    const int segment = p.segment;
    const int answers = AnswersIn(segment);
    // Applies a change to the other answers and options of the segment, in their first lines only.
    const auto others = [&](auto&& change)
    {
        for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        {
            Piece& q = pieces[static_cast<std::size_t>(i)];
            if (i != piece && q.kind != 0 && q.parent < 0 && q.segment == segment) change(q);
        }
    };
    // Here a choice is taken back. With two answers among A, B and C, marks on A and B cross out
    // C; a tap on A then frees A and C and keeps B, while a tap on the crossed C clears all three
    // and leaves C unmarked. With a single answer a crossed option skips this branch and becomes
    // the new mark.
    if (p.marked || (p.crossed && answers > 1))
    {
        const bool wasCrossed = p.crossed;
        p.marked = false;
        p.crossed = false;
        // The choice is open again: what the rule crossed out comes back.
        if (wasCrossed || MarkedIn(segment) < answers)
            others(
                [&](Piece& q)
                {
                    q.crossed = false;
                    if (wasCrossed) q.marked = false;
                });
        return;
    }
    p.marked = true;
    p.crossed = false;
    p.ink = InkColor();
    if (MarkedIn(segment) < answers) return;
    others(
        [&](Piece& q)
        {
            // With several answers the other marks belong to the choice and stay. With one, the
            // former mark gives way and is crossed out.
            if (q.marked && answers > 1) return;
            q.marked = false;
            q.crossed = true;
        });
}

// Only marks are saved, so the crosses are worked out again after a restore. The test for more
// than 0 is needed for a segment with wrong options but no answer: with no mark in it, 0 >= 0
// would cross them all out.
void TaskMarkWordsScript::CrossCompletedSegments()
{
    for (Piece& q : pieces)
        if (q.kind != 0 && q.parent < 0 && !q.marked && MarkedIn(q.segment) > 0 &&
            MarkedIn(q.segment) >= AnswersIn(q.segment))
            q.crossed = true;
}

// An answer piece must be marked and a wrong option must not be; plain words are passed over.
bool TaskMarkWordsScript::AllRight() const
{
    for (const Piece& p : pieces)
        if ((p.kind == 1) != p.marked && p.kind != 0) return false;
    return true;
}

// Reports how many answers are finished, then ends the task if both the marks and the count are
// right. A marked wrong option does not lower the reported number, but it keeps AllRight false.
bool TaskMarkWordsScript::CheckAllCorrect(bool loading)
{
    // Answer groups whose pieces are all marked.
    std::vector<bool> groupDone;
    for (const Piece& p : pieces)
        if (p.kind == 1)
        {
            // A new group starts as done and drops out at its first unmarked piece, so an answer
            // of several pieces counts only when it is whole.
            if (static_cast<int>(groupDone.size()) <= p.group)
                groupDone.resize(static_cast<std::size_t>(p.group) + 1, true);
            groupDone[static_cast<std::size_t>(p.group)] =
                groupDone[static_cast<std::size_t>(p.group)] && p.marked;
        }
    SetSelectedAnswCount(static_cast<int>(std::count(groupDone.begin(), groupDone.end(), true)));
    const bool all = AllRight() && WheelRight();
    if (all)
        Finish(loading);
    else
        NotifyOnNewAnswerGiven(false, loading);
    return all;
}

// Handles press, drag and release. hiddenObj holds the piece pressed or toggled last: resting on
// it, or crossing a plain word and coming back, does not toggle it again, while going on to
// another option and back does.
void TaskMarkWordsScript::OnFrame()
{
    const engine::Vec3 at = PointerWorld();
    CustomParticles* trail = pEmitter.Get();
    engine::ParticleEmitter* emitter = trail ? trail->Emitter() : nullptr;
    if (particleTail && emitter)
    {
        trail->GetObject().SetPosition({at.x, at.y, -100.0f});
        emitter->startColor = TrailColor();
    }
    if (InputS::GetMouseButtonDown(0))
    {
        prevMousePos = at;
        hiddenObj = FirstPiece(PieceAt(at));
        if (hiddenObj >= 0 && pieces[static_cast<std::size_t>(hiddenObj)].kind != 0)
            TapPiece(hiddenObj);
        else
            OnPressElsewhere(at);
        if (hiddenObj >= 0) StartScratching();
    }
    else if (InputS::GetMouseButton(0) && !markOnlyOnTap)
    {
        // A mostly sideways move starts a stroke; a hand demonstration draws no trail.
        const engine::Vec3 move = at - prevMousePos;
        if (particleTail && emitter && !HandHelper::isAnimation())
        {
            // prevMousePos is renewed with each frame of the drag, so the limits of 10 and 30
            // units apply to the move of a single frame, not to the whole stroke.
            if (!isDrawing && !isScrolling && std::abs(move.x) > 10.0f && std::abs(move.y) < 30.0f)
            {
                isDrawing = true;
                StartScratching();
            }
            emitter->rateOverDistance =
                isDrawing ? emmissionRate * (task && task->strikeOut ? 1.5f : 1.0f) : 0.0f;
        }
        // The lines of one group count as one piece: moving between them toggles nothing.
        const int piece = FirstPiece(PieceAt(at));
        if (piece >= 0 && piece != hiddenObj && pieces[static_cast<std::size_t>(piece)].kind != 0)
        {
            TapPiece(piece);
            hiddenObj = piece;
        }
        prevMousePos = at;
    }
    if (!InputS::GetMouseButtonUp(0)) return;
    // A changed wheel number has already been checked inside OnWheelReleased, so a release runs
    // the check once at most. It has to come before EndStroke, which clears isClickOnObj.
    if (!OnWheelReleased() && isClickOnObj) CheckAllCorrect(false);
    EndStroke();
}

void TaskMarkWordsScript::Update()
{
    // The verse scrolls under the finger unless a stroke is on.
    if (ScrollingHelper* helper = scroller.Get(); helper && !IsPaused() && IsLoaded() && !StrokeOn())
        isScrolling = helper->UpdateScrolling();
    WordsTaskScript::Update();
    // The stroke that completes the task still ends with the finger's release.
    if (IsDone() && InputS::GetMouseButtonUp(0)) EndStroke();
}

// Stops the trail and the sound, and saves if a piece was toggled. One release can reach this
// twice, through OnFrame and through Update; the second call finds nothing pending and returns at
// once.
void TaskMarkWordsScript::EndStroke()
{
    if (!isDrawing && hiddenObj < 0 && !isClickOnObj) return;
    isDrawing = false;
    if (CustomParticles* trail = pEmitter.Get())
        if (engine::ParticleEmitter* emitter = trail->Emitter()) emitter->rateOverDistance = 0.0f;
    StopScratching();
    hiddenObj = -1;
    if (isClickOnObj && !isLoadingResult) SaveResult();
    isClickOnObj = false;
}

// Shows what to do next: the open answers in verse order, then the wheel. When nothing is left to
// show, the hand is stopped.
bool TaskMarkWordsScript::HandStep()
{
    HandHelper* hand = HandHelper::Instance();
    // The first answer the child has not marked; a wrongly chosen option gives way when the
    // answer is chosen in its place.
    int target = -1;
    for (int i = 0; i < static_cast<int>(pieces.size()) && target < 0; ++i)
        if (pieces[static_cast<std::size_t>(i)].kind == 1 && pieces[static_cast<std::size_t>(i)].parent < 0 &&
            !pieces[static_cast<std::size_t>(i)].marked)
            target = i;
    const engine::Object* tile = PieceObj(target);
    WheelAiming* wheel = wheel3d.Get();
    // isWheelDone is set once the hand has turned the wheel, so the hand does not turn it a second
    // time.
    if (!tile && wheel && !WheelRight() && !isWheelDone)
    {
        // The hand turns the wheel to the count; its press and release then check the answer.
        if (hand)
        {
            const engine::Vec3 at = wheel->GetObject().Position();
            const engine::Handle<WheelAiming> target3d(wheel);
            hand->AnimHelper(at, at + engine::Vec3{0.0f, 50.0f, 0.0f}, engine::Vec3(0.0f),
                             "move1(1.0);call(count);move2(0.5);move1(0.5);dor(0.1);upr(0.1);pause(1.0)",
                             false,
                             [this, target3d](const std::string& name)
                             {
                                 // The call comes later, in the middle of the hand's movement, so
                                 // the handle is read again in case the wheel is gone by then.
                                 WheelAiming* turned = target3d.Get();
                                 if (name != "count" || !turned) return;
                                 // The number before the turn is stored as the last one seen. The
                                 // release the hand plays afterwards then finds a changed number,
                                 // and OnWheelReleased checks the count.
                                 strPointSelVlast = turned->strSelected();
                                 turned->SetPoint(engine::Utf::ToUtf16(std::to_string(AnswerGroups())));
                                 isWheelDone = true;
                             });
        }
        return true;
    }
    if (!tile)
    {
        if (hand) hand->AnimHelperStop(false);
        return true;
    }
    // A marker stroke across the middle half of the piece.
    if (hand)
    {
        const engine::Vec2 size = SizeOf(tile);
        // On a tile 200 wide the stroke runs from 50 left of its middle to 50 right of it, so the
        // hand stays inside the word.
        const engine::Vec3 move1 = tile->Position() - engine::Vec3{size.x / 4.0f, 0.0f, 0.0f};
        hand->AnimHelper(move1, move1 + engine::Vec3{size.x / 2.0f, 0.0f, 0.0f}, engine::Vec3(0.0f),
                         "move1(1.0);down(0.2);move2(0.2);move1(0.2);up(0);clfake(0.1)", true);
    }
    return true;
}

// Writes red, green, blue and alpha as two digits each; the clamp holds a part to 255, so the text
// fits the nine characters with its end mark. {1, 0.5, 0, 1} gives "FF8000FF", as 127.5 rounds to
// 128.
std::string TaskMarkWordsScript::Hex(const engine::Color& color)
{
    const auto byte = [](float v)
    { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[9];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b),
                  byte(color.a));
    return text;
}

// Reverses Hex to within rounding: "80" comes back as 128 / 255, about 0.502. Text of another
// length or with other characters gives a clear colour, which LoadResult treats as no colour; the
// test also keeps stoul from throwing.
engine::Color TaskMarkWordsScript::FromHex(std::string_view hex)
{
    if (hex.size() != 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    const auto part = [&](std::size_t at)
    { return static_cast<float>(std::stoul(std::string(hex.substr(at, 2)), nullptr, 16)) / 255.0f; };
    return {part(0), part(2), part(4), part(6)};
}

// Stores one entry for each answer or option piece in verse order, further lines included, and
// LoadResult counts through the pieces the same way. Crosses are not stored. Nothing is saved in a
// preview or before the task has loaded.
void TaskMarkWordsScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskMarkWordsResult>(task->taskId);
    for (const Piece& p : pieces)
    {
        if (p.kind == 0) continue;
        saved->selects.push_back(p.marked);
        saved->selectsColors.push_back(Hex(p.marked ? p.ink : engine::Color{0.0f, 0.0f, 0.0f, 0.0f}));
    }
    SaveCurrentResult(std::move(saved));
}

// Restores the marks first, then derives the crosses, copies the state to further lines and
// paints, and checks last, when the states are complete. Without a stored result the verse stays
// as built.
void TaskMarkWordsScript::LoadResult()
{
    const auto* stored = dynamic_cast<const TaskMarkWordsResult*>(LessonResult::GetTaskResult(task));
    if (!stored || stored->selects.empty()) return;
    // A marker verse restores all its pieces or none: a shorter list belongs to another verse.
    if (!SplitLetters() && stored->selects.size() < wordMarkObjs.size())
    {
        const std::size_t index = stored->selects.size();
        const auto* record = wordMarkObjs[index] ? wordMarkObjs[index]->GetComponent<WordMark>() : nullptr;
        Dbg::LogWarning("MarkWords: word #" + std::to_string(index) + " = " +
                            engine::Utf::ToUtf8(record && record->Text ? *record->Text : std::u16string()) +
                            "  select=False is out of order in results",
                        ColorUtils::pelluviaColors[PelluviaColors::Yellow]);
        return;
    }
    // Index into the stored lists, which skip plain words. With piece kinds 0, 1, 0, -1 the entry
    // 0 belongs to piece 1 and the entry 1 to piece 3.
    std::size_t k = 0;
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
    {
        Piece& p = pieces[static_cast<std::size_t>(i)];
        if (p.kind == 0) continue;
        // A continuation piece's entry is skipped: it follows its first piece.
        if (p.parent < 0 && k < stored->selects.size() && stored->selects[k])
        {
            // Each group is restored once, whatever its segment.
            p.marked = true;
            const engine::Color ink = k < stored->selectsColors.size() ? FromHex(stored->selectsColors[k])
                                                                       : hilightedVerseTextColor;
            // A stored colour that is clear or unreadable would make the mark invisible, so the
            // current ink takes its place.
            p.ink = ink.a > 0.0f ? ink : InkColor();
            Paint(i);
        }
        ++k;
    }
    if (isSingleSelMode) CrossCompletedSegments();
    SyncContinuations();
    // Painted again as a whole, because the crosses and the further lines got their state only
    // after the loop above.
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        Paint(i);
    if (stored->IsDone())
        if (WheelAiming* wheel = wheel3d.Get())
        {
            // A finished task must pass WheelRight in the check below, so the wheel is set to the
            // count. Storing it as the last number seen keeps the next release from taking it as a
            // new answer. An unfinished task leaves the wheel where AddWheel put it.
            wheel->SetPoint(engine::Utf::ToUtf16(std::to_string(AnswerGroups())));
            strPointSelV = engine::Utf::ToUtf16(std::to_string(AnswerGroups()));
            strPointSelVlast = strPointSelV;
        }
    CheckAllCorrect(true);
}

} // namespace pelluvia
