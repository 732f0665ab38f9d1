#include "tasks/stories/TaskMapScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/EngineExtension.h"
#include "app/LetterForms.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "audio/AudioSoundControl.h"
#include "content/LessonResult.h"
#include "content/TaskAnimatedStoryResult.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "settings/Settings.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/AnimStoryProgress.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/CustomKeyboard.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/MKVLetterScript.h"
#include "ui/widgets/TextByLetters.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pelluvia
{

namespace
{

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// How far across, in `host`'s units, a text `shownWidth` wide on the window and centred on `host`
// moves to stand inside `span` (world x, left and right); none where it is wider than the span.
float InsideSpanShift(const engine::Object& host, float shownWidth, engine::Vec2 span)
{
    const float scale = std::abs(host.LossyScale().x);
    if (!(scale > 0.0f) || span.y - span.x < shownWidth) return 0.0f;
    const float x = host.Position().x;
    return (std::clamp(x, span.x + shownWidth / 2.0f, span.y - shownWidth / 2.0f) - x) / scale;
}

// The strip at the bottom of the screen that holds a "_bottom" keyboard: its size and its
// centre, screen units; a narrow screen gives it more room.
engine::Vec2 BottomStripSize()
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const bool narrow = camera && camera->Aspect() < 0.57f;
    return {PelluviaController::ScreenWidth * (narrow ? 0.95f : 0.9f),
            PelluviaController::ScreenHeight * (narrow ? 0.13f : 0.10f)};
}

// The map's keys are its texts' distinct letters, each once, in the alphabet's order.
constexpr bool keysFitExactly = true;

// The keys' paddings, scene units.
float KeyPadding()
{
    return 0.9f * PelluviaController::padding;
}

// A keyboard's rows: the side of each key and the box the rows take, screen units.
struct KeyRows
{
    float side = 0.0f;
    engine::Vec2 size{0.0f};
};

// The rows of a keyboard of `cells` keys across a strip of `strip` size: the side of each key
// and the box the rows take, screen units. The fewest rows whose keys reach
// TaskMapScript::minKeySide, a row reaching past the strip's sides as far as the window's less a
// padding where one row of such keys needs it; the keys as large as the strip's height allows
// past that, and no larger than the width allows.
KeyRows FitKeyRows(int cells, engine::Vec2 strip)
{
    if (cells < 1) return {};
    // The paddings grow and shrink with the keys.
    const float q = KeyPadding() / CustomKeyboard::TileSide();
    const auto across = [q](int cols) { return static_cast<float>(cols) * (1.0f + q) + q; };
    const auto down = [q](int rows) { return static_cast<float>(rows) * (1.0f + q) + q; };
    const float widest =
        std::max(strip.x, PelluviaController::ScreenWidth - 2.0f * PelluviaController::padding);
    int rows = 1;
    int cols = cells;
    while (cols > 1 && widest / across(cols) < TaskMapScript::minKeySide)
    {
        ++rows;
        cols = (cells + rows - 1) / rows;
    }
    const float width = std::min(widest, std::max(strip.x, TaskMapScript::minKeySide * across(cols)));
    const float side =
        std::min(width / across(cols), std::max(TaskMapScript::minKeySide, strip.y / down(rows)));
    return {side, {side * across(cols), side * down(rows)}};
}

// How far the keyboard's plate reaches past its strip, up and down.
float KeyboardPlateMargin()
{
    return PelluviaController::padding / 2.0f;
}

// Where a bubble's tail from `base` towards the middle of an object (at `centre`, `half` its box's
// half size, all in one space) ends: a little past the box's edge, so that it points at the object
// instead of running over it to its middle. The middle itself when the base lies in the box.
engine::Vec2 TailTipAtEdge(engine::Vec2 base, engine::Vec2 centre, engine::Vec2 half)
{
    const engine::Vec2 d = centre - base;
    float enter = 0.0f;
    for (int axis = 0; axis < 2; ++axis)
        if (d[axis] != 0.0f)
            enter =
                std::max(enter, (centre[axis] - std::copysign(half[axis], d[axis]) - base[axis]) / d[axis]);
    if (!(enter > 0.0f) || enter >= 1.0f) return centre;
    return base + d * (enter + 0.15f * (1.0f - enter));
}

// The sub-task id of an answer object: that of its "answ" entry wherever it stands among the
// object's entries (a sound entry may come first), else of its whole data read as one entry.
std::string AnswerId(const storyImage& image)
{
    std::string type;
    std::string id;
    std::string group;
    for (const std::string& entry : image.dataArr)
    {
        TaskAnimatedStory::GetSubTaskData(entry, type, id, group);
        if (type == "answ") return id;
    }
    TaskAnimatedStory::GetSubTaskData(image.data, type, id, group);
    return id;
}

} // namespace

CustomKeyboard* TaskMapScript::Keyboard() const
{
    return customKeyboard.Get();
}

void TaskMapScript::Start()
{
    TaskAnimatedStory* model = dynamic_cast<TaskAnimatedStory*>(InitCurrentTask());
    if (!model) return;
    ListenToClicks();
    SetIsBackGrdImg(true);
    result = dynamic_cast<const TaskAnimatedStoryResult*>(LessonResult::GetTaskResult(model));
    OnStart(model);
    EnableSubTitles(true);
}

void TaskMapScript::CreateExObjs()
{
    TaskAnimatedStory* model = Model();
    if (!model) return;
    const auto& objects = Images();
    const std::size_t count = std::min(objects.size(), model->storyImages.size());
    for (std::size_t i = 0; i < count; ++i)
        if (const engine::Object* object = objects[i].Get())
            for (const std::string& entry : model->storyImages[i].dataArr)
                if (Contains(entry, "tail_"))
                {
                    tailList[entry] = {object->LocalPosition().x, object->LocalPosition().y};
                    tailBoxes[entry] = model->storyImages[i].size;
                }

    int textId = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        engine::Object* object = objects[i].Get();
        const storyImage& image = model->storyImages[i];
        for (const std::string& entry : image.dataArr)
        {
            std::string type;
            std::string id;
            std::string group;
            TaskAnimatedStory::GetSubTaskData(entry, type, id, group);
            std::vector<int>& groupIds = textsByLetersGroups[group];
            if (type == "answ" &&
                std::find(answerGroup.begin(), answerGroup.end(), "answ") == answerGroup.end())
                answerGroup.push_back("answ");
            if (type != "insert" || !Contains(id, "ltrs") || !object) continue;
            engine::Vec2 tail{0.0f};
            if (const auto found = tailList.find("tail_" + id); found != tailList.end())
            {
                // The bubble's tail is drawn in the text object's own space.
                tail = found->second - engine::Vec2{object->LocalPosition().x, object->LocalPosition().y};
                if (const auto box = tailBoxes.find(found->first); box != tailBoxes.end())
                    tail = TailTipAtEdge({0.0f, -image.size.y / 2.0f}, tail, box->second / 2.0f);
            }
            if (TextByLetters* text = CreateTextByLettersObj(*object, image, textId, tail))
            {
                allTextsByLetters.emplace_back(text);
                groupIds.push_back(textId);
                ++textId;
            }
        }
    }
    SelectNextText();

    if (!HasKeysToType()) return;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& entries = model->storyImages[i].dataArr;
        const auto keyb = std::find_if(entries.begin(), entries.end(),
                                       [](const std::string& e) { return Contains(e, "keyb_"); });
        if (keyb == entries.end()) continue;
        engine::Object* host = objects[i].Get();
        const bool atBottom = Contains(*keyb, "_bottom");
        engine::Object* strip = nullptr;
        if (atBottom)
        {
            strip = &GetWorld().CreateObject("keybObj", &GetObject());
            strip->AddComponent<engine::BoxCollider2D>().size = BottomStripSize();
            strip->SetLocalPosition({0.0f, BottomBandCentreY(), -PelluviaController::padding});
            // The keys are laid out in a box just as large as their rows, so that the grid takes
            // those rows; their tiles never grow past their own side, which on a wide screen is
            // under a fingertip, so the box is that much smaller and then scaled up.
            host = strip;
            const KeyRows keys = FitKeyRows(
                CustomKeyboard::LetterGridCells(KeyboardLetters(), keysFitExactly), BottomStripSize());
            if (keys.side > 0.0f)
            {
                const float grow = std::max(1.0f, keys.side / CustomKeyboard::TileSide());
                engine::Object& area = GetWorld().CreateObject("keybKeys", strip);
                // A hair of room, so that keys of exactly the box's size are not shrunk a step.
                area.AddComponent<engine::BoxCollider2D>().size = keys.size * (1.001f / grow);
                area.SetLocalScale({grow, grow, 1.0f});
                host = &area;
            }
        }
        if (!host) continue;
        CreateButtonsByLettersObj(*host, *keyb, KeyboardLetters());
        if (strip) PlaceKeyboardPlate(*strip);
    }
}

void TaskMapScript::PlaceKeyboardPlate(engine::Object& strip)
{
    const CustomKeyboard* keyboard = customKeyboard.Get();
    if (!keyboard) return;
    // The keys' extent in the strip: the plate hugs them, so a short word's few keys do not
    // stand in the middle of a long empty band.
    engine::Vec2 low{1e9f}, high{-1e9f};
    std::vector<engine::Object*> keys = keyboard->GetButtonsObjs();
    keys.push_back(keyboard->BackspaceButton());
    for (const engine::Object* key : keys)
    {
        const auto* box = key ? key->GetComponent<engine::BoxCollider>() : nullptr;
        if (!box) continue;
        const engine::Vec3 scale = key->LossyScale();
        const engine::Vec3 centre = strip.InverseTransformPoint(
            key->Position() + engine::Vec3{box->center.x * scale.x, box->center.y * scale.y, 0.0f});
        const engine::Vec2 half{std::abs(box->size.x * scale.x) / 2.0f,
                                std::abs(box->size.y * scale.y) / 2.0f};
        low = glm::min(low, engine::Vec2{centre.x, centre.y} - half);
        high = glm::max(high, engine::Vec2{centre.x, centre.y} + half);
    }
    const auto* area = strip.GetComponent<engine::BoxCollider2D>();
    if (!area || high.x < low.x) return;
    // A cream plate behind the keys keeps their pale faces legible over the map and the
    // lesson's picture below it: a padding round the keys across, and the strip's height (or the
    // keys' rows and a padding, where they are taller) and a margin each side up and down.
    const float p = PelluviaController::padding;
    const float margin = KeyboardPlateMargin();
    const float width = std::min(high.x - low.x + 2.0f * p, PelluviaController::ScreenWidth);
    const float height = std::max(area->size.y, high.y - low.y + p) + 2.0f * margin;
    engine::Object* plate = TaskUtils::CreateSpriteQuadRounded(nullptr, {width, height}, nullptr, {}, 0.4f);
    if (!plate) return;
    plate->SetName("keybPlate");
    plate->SetParent(&strip, false);
    plate->SetLocalPosition({(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f, margin});
    if (auto* renderer = plate->GetComponent<engine::MeshRenderer>(); renderer && renderer->material)
        renderer->material->color = {1.0f, 0.98f, 0.94f, 1.0f};
}

std::u16string TaskMapScript::KeyboardLetters() const
{
    std::u16string letters;
    const TaskAnimatedStory* model = Model();
    if (!model) return letters;
    for (const storyImage& image : model->storyImages)
        for (const std::string& entry : image.dataArr)
        {
            std::string type;
            std::string id;
            std::string group;
            TaskAnimatedStory::GetSubTaskData(entry, type, id, group);
            // In the letters' forms the cells hold (an Arabic letter alone), so a key types its cell.
            if (type == "insert" && Contains(id, "ltrs"))
                letters += LetterForms::Apart(EngineExtension::ToUpperS(image.textContent));
        }
    return letters;
}

float TaskMapScript::BottomBandHeight() const
{
    const engine::Vec2 strip = BottomStripSize();
    return std::max(
        strip.y,
        FitKeyRows(CustomKeyboard::LetterGridCells(KeyboardLetters(), keysFitExactly), strip).size.y);
}

float TaskMapScript::BottomBandCentreY() const
{
    // The keys' plate, which reaches a margin below the band, keeps a padding above the bar.
    return PelluviaController::NaviBarTopYPos() + PelluviaController::padding + KeyboardPlateMargin() +
           BottomBandHeight() / 2.0f;
}

bool TaskMapScript::HasKeysToType() const
{
    return !TextUtils::GetNotDuplicateLetters(KeyboardLetters()).empty();
}

bool TaskMapScript::HasBottomKeyboard() const
{
    const TaskAnimatedStory* model = Model();
    if (!model || !HasKeysToType()) return false;
    for (const storyImage& image : model->storyImages)
    {
        const auto keyb = std::find_if(image.dataArr.begin(), image.dataArr.end(),
                                       [](const std::string& e) { return Contains(e, "keyb_"); });
        if (keyb != image.dataArr.end() && Contains(*keyb, "_bottom")) return true;
    }
    return false;
}

void TaskMapScript::FitFraming(engine::Vec2 viewSize, engine::Vec2 viewAt, float& scale,
                               engine::Vec3& lpos) const
{
    engine::Vec2 low, high;
    if (!(scale > 0.0f) || !FiguresBox(viewSize, viewAt, false, low, high)) return;
    const float p = PelluviaController::padding;
    const float roomTop = HeaderLowerEdge() - p;
    const float roomBottom = LowestFreeY() + p;
    const engine::Vec2 room{PelluviaController::ScreenWidth - 2.0f * p, roomTop - roomBottom};
    if (!(room.x > 0.0f) || !(room.y > 0.0f)) return;
    const float k =
        std::min({1.0f, room.x / (scale * (high.x - low.x)), room.y / (scale * (high.y - low.y))});
    // The viewport stays centred at the smaller scale, then moves as little as brings the figures in.
    scale *= k;
    lpos.x *= k;
    lpos.y *= k;
    MoveIntoRoom(low, high, roomTop, roomBottom, scale, lpos);
}

float TaskMapScript::LowestFreeY() const
{
    float lowest = HasBottomKeyboard()
                       ? BottomBandCentreY() + BottomBandHeight() / 2.0f + KeyboardPlateMargin()
                       : PelluviaController::NaviBarTopYPos();
    // A map with a timeline shows it raised over the bar, which the map always shows.
    return std::max(lowest, BarsTopY());
}

engine::Vec2 TaskMapScript::LetterTextSpan(const engine::Object& host, engine::Vec2 size) const
{
    const float p = PelluviaController::padding;
    // The viewport's masks hide what passes the canvas's sides where the window is the wider.
    const engine::Vec2 seen = UnmaskedSpanX();
    engine::Vec2 span{std::max(seen.x, -PelluviaController::ScreenWidth / 2.0f + p),
                      std::min(seen.y, PelluviaController::ScreenWidth / 2.0f - p)};
    const TaskAnimatedStory* model = Model();
    if (!model) return span;
    const engine::Vec3 scale = host.LossyScale();
    const float x = host.Position().x;
    const float halfWidth = size.x * std::abs(scale.x) / 2.0f;
    const float low = host.Position().y - size.y * std::abs(scale.y) / 2.0f;
    const float high = host.Position().y + size.y * std::abs(scale.y) / 2.0f;
    // Each neighbouring text beside this one keeps the half of the gap between their boxes on
    // its side, so that two grown texts do not run into each other.
    const auto& objects = Images();
    const std::size_t count = std::min(objects.size(), model->storyImages.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const engine::Object* other = objects[i].Get();
        if (!other || other == &host || !IsLetterTextHost(model->storyImages[i])) continue;
        const auto* box = other->GetComponent<engine::BoxCollider2D>();
        const engine::Vec2 otherSize = box ? box->size : model->storyImages[i].size;
        const engine::Vec3 otherScale = other->LossyScale();
        const engine::Vec2 half{otherSize.x * std::abs(otherScale.x) / 2.0f,
                                otherSize.y * std::abs(otherScale.y) / 2.0f};
        const engine::Vec3 at = other->Position();
        if (at.y + half.y <= low || at.y - half.y >= high || at.x == x) continue;
        if (at.x < x)
            span.x = std::max(span.x, (at.x + half.x + x - halfWidth) / 2.0f);
        else
            span.y = std::min(span.y, (at.x - half.x + x + halfWidth) / 2.0f);
    }
    return span;
}

bool TaskMapScript::IsLetterTextHost(const storyImage& image)
{
    return std::any_of(image.dataArr.begin(), image.dataArr.end(),
                       [](const std::string& entry)
                       {
                           std::string type;
                           std::string id;
                           std::string group;
                           TaskAnimatedStory::GetSubTaskData(entry, type, id, group);
                           return type == "insert" && Contains(id, "ltrs");
                       });
}

void TaskMapScript::GrowLetterText(TextByLetters& text, const engine::Object& host, engine::Vec2 size,
                                   engine::Vec3 tail) const
{
    engine::Object& board = text.GetObject();
    const float hostScale = std::abs(host.LossyScale().y);
    const engine::Object* first =
        text.verseLettersObjs.empty() ? nullptr : text.verseLettersObjs.front().Get();
    const float shownCell =
        first ? TextByLetters::cellHeight * std::abs(first->LocalScale().y) * hostScale : 0.0f;
    if (!(shownCell > 0.0f) || !(size.x > 0.0f) || !(size.y > 0.0f)) return;
    const float p = PelluviaController::padding;
    // The board's lower edge and tail tip in the screen's space: the board hangs from its upper
    // edge at the host's top.
    const engine::Object& screen = GetObject();
    const float lower = screen.InverseTransformPoint(host.TransformPoint({0.0f, -size.y / 2.0f, 0.0f})).y;
    const float tip = screen.InverseTransformPoint(host.TransformPoint(tail)).y;
    const engine::Vec2 shown = size * hostScale;
    const float top = HeaderLowerEdge() - p;
    // The lowest the board may reach: above the keyboard or the bar, at most a little below the
    // edge the lesson drew it to (over the figures under it), and above the figure its tail
    // points at, so that the tail still reaches out of it.
    float bottom = std::max(LowestFreeY() + p, lower - 4.0f * p);
    if (tail != engine::Vec3(0.0f) && tip < lower) bottom = std::max(bottom, std::min(lower, tip + 3.0f * p));
    // The cells grow to a size a child reads at a glance, as far as the window's width and the
    // room between the header and that lowest line allow, the bubble taking at most a little
    // under half the window's height; never smaller than the lesson drew them.
    const float room = std::min(top - bottom, 0.45f * PelluviaController::ScreenHeight);
    const engine::Vec2 span = LetterTextSpan(host, size);
    const float grow =
        std::max(1.0f, std::min({shownLetterCell / shownCell, (span.y - span.x) / shown.x, room / shown.y}));
    if (!(grow > 1.0f)) return;
    // Up from its lower edge, into the sky rather than over the figures below; down as far as
    // it must to stay under the header; across as far as it must to stay inside its span.
    const float down = std::max(0.0f, lower + grow * shown.y - top);
    const float across = InsideSpanShift(host, shown.x * grow, span);
    board.SetLocalScale({grow, grow, 1.0f});
    board.SetLocalPosition(board.LocalPosition() +
                           engine::Vec3{across, (grow - 1.0f) * size.y - down / hostScale, 0.0f});
    text.AimTail(tail);
}

TextByLetters* TaskMapScript::CreateTextByLettersObj(engine::Object& host, const storyImage& image,
                                                     int textId, engine::Vec2 tail)
{
    TextByLetters::VColors colors;
    colors.textPhCorrectHex = ColorUtils::HexToColor(image.textPhCorrectHex, "map text");
    colors.textPhIncorrectHex = ColorUtils::HexToColor(image.textPhIncorrectHex, "map text");
    const engine::Color highlight = ColorUtils::HexToColor(image.textPhHighlightHex, "map text");
    colors.verseHighlightedColor = highlight == engine::Color{0.0f, 0.0f, 0.0f, 0.0f}
                                       ? engine::Color{0.0f, 1.0f, 1.0f, 1.0f}
                                       : highlight;
    colors.verseTextColor = ColorUtils::HexToColor(image.textColorHex, "map text");
    colors.verseHighlightedTextColor = highlight;
    colors.bubbleColor = ColorUtils::HexToColor(image.textBubbleColorHex, "map text");
    const auto* box = host.GetComponent<engine::BoxCollider2D>();
    const engine::Vec2 lessonBox = box ? box->size : image.size;
    // The letters take the lesson's box; their bubble reaches a margin past its sides, so that
    // the first and last letters of a row do not touch its edge.
    const float margin = bubbleMargin * lessonBox.y;
    const engine::Vec2 size = lessonBox + engine::Vec2{2.0f * margin, 0.0f};
    TextByLetters* text = TextByLetters::CreateInstance(
        &host, image.textContent, false, size, {margin, 0.0f}, 4, colors, {}, {}, TextByLetters::viewDefault,
        [this](int idx, int id) { OnClickLetter(idx, id); }, {tail.x, tail.y, 0.0f});
    if (!text) return nullptr;
    text->id = textId;
    text->InitLettersObjs({}, false, {3.0f, 3.0f}, 5.0f, true);
    // Bold letters stay legible on their pale cells when a map stands small on a phone.
    for (const auto& cell : text->verseLettersObjs)
        if (engine::Object* letter = cell.Get() ? cell.Get()->FindChild("letterText") : nullptr)
            if (IPelText* glyphs = letter->GetComponent<IPelText>())
                glyphs->SetFontStyle(engine::FontStyle::Bold);
    GrowLetterText(*text, host, size, {tail.x, tail.y, 0.0f});
    text->resultChars = LoadTextByLettersResult(textId);
    text->PreProcessingLetterObjects();
    text->SubscribeOnCheckAllCorrect(*this, [this](bool, bool isLoad, int) { CheckAllCorrect(isLoad); });
    return text;
}

void TaskMapScript::CreateButtonsByLettersObj(engine::Object& host, const std::string& entry,
                                              const std::u16string& letters)
{
    CustomKeyboard* keyboard =
        CustomKeyboard::CreateInstance(&host,
                                       Contains(entry, "_circle") ? CustomKeyboard::KeybType::ColoredCircle
                                                                  : CustomKeyboard::KeybType::WoodenSquare,
                                       letters, true, engine::Vec2(0.0f), CustomKeyboard::BackSpcPos::Default,
                                       keysFitExactly, {KeyPadding(), KeyPadding()}, -1);
    if (!keyboard) return;
    customKeyboard = keyboard;
    keyboard->SupscribeOnInputEvents(
        *this, [] {}, [this] { OnMouseUpBackSpBtn(); },
        [this](const std::u16string& text, int idx) { OnMouseUpButton(text, idx); });
}

void TaskMapScript::OnClickLetter(int, int id)
{
    selectedTextByLetter = id;
    for (const auto& handle : allTextsByLetters)
        if (TextByLetters* text = handle.Get(); text && text->id != id) text->EnableCursor(false);
}

void TaskMapScript::SelectNextText()
{
    for (const auto& handle : allTextsByLetters)
        if (TextByLetters* text = handle.Get(); text && text->SelectNextLetter(-1))
        {
            OnClickLetter(0, text->id);
            return;
        }
}

void TaskMapScript::OnMouseUpBackSpBtn()
{
    if (selectedTextByLetter < 0 || selectedTextByLetter >= static_cast<int>(allTextsByLetters.size()))
        return;
    if (TextByLetters* text = allTextsByLetters[static_cast<std::size_t>(selectedTextByLetter)].Get())
        text->OnMouseUpBackSpBtn();
}

void TaskMapScript::OnMouseUpButton(const std::u16string& btnText, int)
{
    if (btnText.empty()) return;
    if (selectedTextByLetter < 0 || selectedTextByLetter >= static_cast<int>(allTextsByLetters.size()))
        return;
    if (TextByLetters* text = allTextsByLetters[static_cast<std::size_t>(selectedTextByLetter)].Get())
        text->OnMouseUpButton(btnText, -1);
}

void TaskMapScript::OnRunTask()
{
    RunAnimOnStart();
}

void TaskMapScript::Update()
{
    if (IsPaused() || !Model()) return;
    if (!isResultWasLoaded && (endPlay || _PauseMoving))
    {
        isResultWasLoaded = true;
        LoadAnswersResult();
    }
    for (const auto& handle : allTextsByLetters)
        if (TextByLetters* text = handle.Get()) text->UpdateThis();
    if (CustomKeyboard* keyboard = customKeyboard.Get()) keyboard->UpdateThis(InputS::mousePosition());
    UpdateHelper(true);
}

void TaskMapScript::LoadAnswersResult()
{
    TaskAnimatedStory* model = Model();
    for (storyImage& image : model->storyImages)
        image.isSelected = false;
    if (result && result->selections && !result->selections->empty())
    {
        const std::string stored = engine::Utf::ToUtf8(*result->selections);
        for (storyImage& image : model->storyImages)
            if (!image.id.empty() && Contains(stored, image.id + ",") && image.animSpineId >= 0)
            {
                image.isSelected = true;
                PlaySelectAnim(image, true);
            }
    }
    // A map with nothing to tap or type is a story to watch: seen to its pause or end, it is
    // done, as a story without answers is, rather than left open with nothing that reacts.
    const bool nothingToAnswer = answerGroup.empty() && allTextsByLetters.empty();
    if (!answerGroup.empty() || textsByLetersGroups.size() > 1 || nothingToAnswer) CheckAllCorrect(true);
}

std::u16string TaskMapScript::LoadTextByLettersResult(int idx) const
{
    if (!result || !result->textByLettersRes || idx < 0 ||
        idx >= static_cast<int>(result->textByLettersRes->size()))
        return {};
    return (*result->textByLettersRes)[static_cast<std::size_t>(idx)];
}

bool TaskMapScript::OnClickVisibility(int itemIdx)
{
    TaskAnimatedStory* model = Model();
    if (!model || itemIdx < 0 || itemIdx >= static_cast<int>(model->storyImages.size())) return false;
    if (!OnClickVisibilityCo.IsRunning()) OnClickVisibilityCo = StartRoutine(OnClickVisibilityIe(itemIdx));
    return true;
}

engine::Routine TaskMapScript::OnClickVisibilityIe(int itemIdx)
{
    TaskAnimatedStory* model = Model();
    if ((endPlay || _PauseMoving) && !isAnswersCorrect)
    {
        storyImage& clicked = model->storyImages[static_cast<std::size_t>(itemIdx)];
        if (clicked.data.empty() || !Contains(clicked.data, "answ"))
            TaskAnimatedStoryScript::OnClickVisibility(itemIdx);
        else
        {
            if (model->isSingleAnswer)
            {
                std::string type;
                std::string id;
                std::string group;
                TaskAnimatedStory::GetSubTaskData(
                    clicked.dataArr.empty() ? std::string_view() : clicked.dataArr.front(), type, id, group);
                for (std::size_t i = 0; i < model->storyImages.size(); ++i)
                {
                    const storyImage& other = model->storyImages[i];
                    if (static_cast<int>(i) != itemIdx && other.isSelected && Contains(other.data, type))
                        PlaySelectAnim(other, false);
                }
            }
            if (clicked.isSelected)
                PlaySelectAnim(clicked, false);
            else
            {
                PlaySelectAnim(clicked, true);
                if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
                    sound->PlayRandomAudio(sound->notes, "xylophone_");
            }
            clicked.isSelected = !clicked.isSelected;
            CheckAllCorrect(false);
        }
    }
    co_await engine::WaitSeconds(clickGuard);
}

bool TaskMapScript::CheckAnswersCorrect()
{
    notAnswerSelectCount = 0;
    selectionRes.clear();
    bool correct = true;
    if (!answerGroup.empty())
        for (const storyImage& image : Model()->storyImages)
        {
            if (!Contains(image.data, "answ")) continue;
            const bool right = AnswerId(image) == "c";
            if (image.isSelected)
            {
                if (!Contains(selectionRes, image.id + ",")) selectionRes += image.id + ",";
                correct = correct && right;
            }
            else
            {
                ++notAnswerSelectCount;
                correct = correct && !right;
            }
        }
    isAnswersCorrect = correct;
    return correct;
}

bool TaskMapScript::CheckTextByLettersCorrect(bool isLoad)
{
    notInsertWordsCount = 0;
    for (const auto& [group, ids] : textsByLetersGroups)
    {
        if (ids.empty() ||
            std::find(groupDoneList.begin(), groupDoneList.end(), group) != groupDoneList.end())
            continue;
        const bool complete = std::all_of(ids.begin(), ids.end(),
                                          [this](int id)
                                          {
                                              const TextByLetters* text =
                                                  allTextsByLetters[static_cast<std::size_t>(id)].Get();
                                              return text && text->isAllCorrectDef;
                                          });
        if (!complete) continue;
        groupDoneList.push_back(group);
        OnAnswersCorrect(isLoad);
    }
    bool all = true;
    for (const auto& handle : allTextsByLetters)
    {
        const TextByLetters* text = handle.Get();
        if (text && text->isAllCorrectDef)
        {
            if (!isLoad && text->id == selectedTextByLetter) SelectNextText();
            continue;
        }
        ++notInsertWordsCount;
        all = false;
    }
    return all;
}

bool TaskMapScript::CheckAllCorrect(bool isLoad)
{
    const bool answers = CheckAnswersCorrect();
    if (answers && !answerGroup.empty()) OnAnswersCorrect(isLoad);
    const bool texts = CheckTextByLettersCorrect(isLoad);
    SetSelectedAnswCount(Model()->AnswerStarsCount() - notAnswerSelectCount - notInsertWordsCount);
    NotifyOnNewAnswerGiven(answers && texts, isLoad);
    return answers && texts;
}

void TaskMapScript::OnAnswersCorrect(bool isLoad)
{
    if (!isLoad) EffectStarsFly();
    DoPause(false, false);
}

int TaskMapScript::AnswerForTheHand() const
{
    const TaskAnimatedStory* model = Model();
    if (!model || isAnswersCorrect || !(endPlay || _PauseMoving)) return -1;
    int wrongChosen = -1;
    for (std::size_t i = 0; i < model->storyImages.size(); ++i)
    {
        const storyImage& image = model->storyImages[i];
        if (!Contains(image.data, "answ")) continue;
        const bool right = AnswerId(image) == "c";
        if (right && !image.isSelected) return static_cast<int>(i);
        if (!right && image.isSelected && wrongChosen < 0) wrongChosen = static_cast<int>(i);
    }
    return wrongChosen;
}

bool TaskMapScript::AnimHelper()
{
    if (!TaskAnimatedStoryScript::AnimHelper()) return false;
    HandHelper* hand = HandHelper::Instance();
    // The automatic test plays the answers as a child would, by pressing them (a story object
    // answers the press); a child gets no hint at the answers.
    if (const int answer = Settings::AutoTest() ? AnswerForTheHand() : -1; answer >= 0 && hand)
        if (const engine::Object* object = static_cast<std::size_t>(answer) < Images().size()
                                               ? Images()[static_cast<std::size_t>(answer)].Get()
                                               : nullptr)
        {
            const engine::Vec3 at = object->Position();
            hand->AnimHelper(at, at, at, "move1(1.0);doreal(0.3);upreal(0.3);", true);
            return true;
        }
    CustomKeyboard* keyboard = customKeyboard.Get();
    const TextByLetters* text =
        selectedTextByLetter >= 0 && selectedTextByLetter < static_cast<int>(allTextsByLetters.size())
            ? allTextsByLetters[static_cast<std::size_t>(selectedTextByLetter)].Get()
            : nullptr;
    std::u16string expected;
    if (text && text->currentLetterIndex >= 0 &&
        text->currentLetterIndex < static_cast<int>(text->verseLettersObjs.size()))
        if (const engine::Object* cell =
                text->verseLettersObjs[static_cast<std::size_t>(text->currentLetterIndex)].Get())
            if (const auto* letter = cell->GetComponent<MKVLetterScript>()) expected = letter->text;
    engine::Object* key = nullptr;
    if (keyboard && !expected.empty())
    {
        std::vector<engine::Object*> keys = keyboard->GetButtonsObjs();
        if (!isOdd) std::reverse(keys.begin(), keys.end());
        const auto found = std::find_if(keys.begin(), keys.end(),
                                        [&](const engine::Object* k)
                                        { return k && CustomKeyboard::KeyLetter(*k) == expected; });
        if (found != keys.end()) key = *found;
    }
    isOdd = !isOdd;
    if (!hand) return true;
    if (!key)
    {
        hand->AnimHelperStop(false);
        return true;
    }
    const std::vector<engine::Object*> keys = keyboard->GetButtonsObjs();
    const engine::Object* first = keys.empty() ? nullptr : keys.front();
    float keyHeight = 0.0f;
    if (first)
        if (const auto* box = first->GetComponent<engine::BoxCollider2D>())
            keyHeight = box->size.y * first->LocalScale().y;
    const engine::Vec3 at = key->Position();
    hand->AnimHelper(at, engine::Vec3(0.0f), {at.x, at.y - 0.7f * keyHeight, at.z},
                     "move1(1.0);down(0.5);upreal(0.5);move3(0.5);upfake(0.1);", true);
    return true;
}

void TaskMapScript::SaveResult()
{
    TaskAnimatedStory* model = Model();
    if (PreviewMode() || !IsLoaded()) return;
    if (!model)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskAnimatedStoryResult>(model->taskId);
    saved->selections = engine::Utf::ToUtf16(selectionRes);
    std::vector<std::u16string> texts;
    for (const auto& handle : allTextsByLetters)
        texts.push_back(handle.Get() ? handle.Get()->CreateResultStr() : std::u16string());
    saved->textByLettersRes = std::move(texts);
    SaveCurrentResult(std::move(saved));
    result = dynamic_cast<const TaskAnimatedStoryResult*>(LessonResult::GetTaskResult(model));
}

} // namespace pelluvia
