#include "tasks/letters/TaskUnjumbleCodelockScript.h"

#include "app/AppConstants.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "audio/AudioSoundControl.h"
#include "content/LessonResult.h"
#include "content/TaskUnjumbleResult.h"
#include "content/tasks/TaskUnjumble.h"
#include "tasks/framework/BestResult.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace pelluvia
{

namespace
{

// The answers card's rim: scene units wide, and how far its colour goes from the card's towards
// the list's ink.
constexpr float answersRimWidth = 3.0f;
constexpr float answersRimShade = 0.35f;

std::u16string Cleaned(std::u16string text)
{
    std::erase(text, u'\u00AD');
    std::erase(text, u'\n');
    const auto last = text.find_last_not_of(u" \t\r");
    return last == std::u16string::npos ? std::u16string() : text.substr(0, last + 1);
}

// A drum that opens on an empty item reads as a wheel without letters: a wheel whose front
// (place 0) is empty swaps it with a block that does not come from line 0. The empty item, when
// that brings it back to its own line's place, swaps once more with another place: ids are
// unique line numbers, so neither then stands on its own place.
void OpenOnABlock(std::vector<CodeLock::ItemPoint>& wheel)
{
    if (wheel.empty() || !TextUtils::Trim(wheel[0].text).empty()) return;
    const auto own = [&wheel](std::size_t place) { return wheel[place].id == static_cast<int>(place); };
    for (std::size_t j = 1; j < wheel.size(); ++j)
    {
        if (TextUtils::Trim(wheel[j].text).empty() || wheel[j].id == 0) continue;
        std::swap(wheel[0], wheel[j]);
        if (own(j) && wheel.size() > 2) std::swap(wheel[j], wheel[j == 1 ? 2 : 1]);
        return;
    }
}

} // namespace

// ---- text ----

std::vector<std::u16string> TaskUnjumbleCodelockScript::Blocks(std::u16string_view line)
{
    std::u16string text = TextUtils::Trim(line);
    TextUtils::ReplaceAll(text, u"] [", u"][");
    std::vector<std::u16string> blocks;
    for (const std::u16string& piece : TextUtils::Split(text, u"]}", false))
    {
        const std::size_t open = piece.find(u'[');
        std::u16string block = open == std::u16string::npos ? piece : piece.substr(open + 1);
        // A decoy's block written without brackets ("[HA]{TE}") keeps its brace before it: the
        // brace marks the decoy and is no letter of the block, which would read "{TE" on its
        // wheel (and turn into a link of the text there).
        if (open == std::u16string::npos) std::erase(block, u'{');
        if (open == std::u16string::npos && TextUtils::Trim(block).empty()) continue;
        if (block.size() > 1) block = TextUtils::Trim(block);
        blocks.push_back(std::move(block));
    }
    return blocks;
}

std::u16string TaskUnjumbleCodelockScript::AnswerOf(const std::vector<std::u16string>& blocks,
                                                    std::u16string_view joiner)
{
    std::u16string answer;
    for (const std::u16string& block : blocks)
        answer += block + std::u16string(joiner);
    return Cleaned(answer);
}

// ---- creation ----

void TaskUnjumbleCodelockScript::CreateScreen()
{
    task = dynamic_cast<TaskUnjumble*>(InitCurrentTask());
    if (!task) return;
    if (task->text.empty())
    {
        Refuse("TaskUnjumble - codelock - No text!");
        return;
    }
    keepAnswersOrder = task->keepAnswersOrder;
    connector = task->view == TaskUnjumble::View::Words ? u" " : u"";
    // On a tall window the default areas stack the answers list and the lock down to 74 % of the
    // height, the lock at the bottom under a band of empty sky: the lock keeps its share but
    // stands in the middle of the room down to the bar, the list in the band above it.
    if (task->areas.empty() && PelluviaController::ScreenHeight > PelluviaController::ScreenWidth)
    {
        const float room = tallFilledPercent - tallBubblePercent;
        const float list = (room - tallLockPercent) / 2.0f;
        task->areas = TaskAreasLayout::WithDefaultSplit(*task, PelluviaController::safeAspect,
                                                        tallBubblePercent + list + tallLockPercent, list);
    }
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetAreas(areas); });
}

void TaskUnjumbleCodelockScript::SetAreas(std::vector<Task::Area>& areas)
{
    Task::Area* work = nullptr;
    Task::Area* work2 = nullptr;
    for (Task::Area& area : areas)
    {
        if (area.name == "work") work = &area;
        if (area.name == "work2") work2 = &area;
    }
    if (!work || !work2 || !work->oArea || !work2->oArea)
    {
        Refuse("TaskUnjumble - codelock - WorkArea2 is NULL!");
        return;
    }
    workArea = static_cast<engine::Object*>(work->oArea);
    CreateAnswersTextContainer(*workArea, work->fontColor, work->itemsAlignment, work->itemsFontSize);
    const engine::Vec3 at = workArea->LocalPosition();
    workArea->SetLocalPosition({at.x, at.y, at.z - 5.0f});
    const engine::Color frame = ColorUtils::IsClear(work2->bgColor)
                                    ? ColorUtils::pelluviaColors[PelluviaColors::Brown]
                                    : work2->bgColor;
    if (!CreateUnjumble(*static_cast<engine::Object*>(work2->oArea), work2->itemsFontColor, frame)) return;
    if (task->gameMode) CreateCounter(frame, work2->itemsFontColor);
    SetTask();
}

void TaskUnjumbleCodelockScript::CreateCounter(const engine::Color& frame, const engine::Color& lockText)
{
    counter = BestResult::Init("0", "", BestResult::CounterDefault);
    if (!counter) return;
    // The disc is drawn opaque, as the lock's frame is: the default areas' faint white would
    // leave the number on whatever lies behind, the white title bar. The number keeps the lock's
    // text colour where it reads on the disc, else turns black or white.
    const engine::Color disc{frame.r, frame.g, frame.b, 1.0f};
    counter->SetBackColor(disc);
    const engine::Color text = ColorUtils::ReadableOn(
        ColorUtils::IsClear(lockText) ? ColorUtils::pelluviaColors[PelluviaColors::TextInverse] : lockText,
        disc);
    counter->SetCounterColor(text);
    counter->SetBestResultColor({text.r, text.g, text.b, 0.8f * text.a});
    engine::Object& widget = counter->GetObject();
    widget.SetParent(workArea, false);
    widget.SetLocalPosition({0.0f, 0.0f, -10.0f});
    // Between the top of the work area and the title's lowest text.
    const auto* box = workArea->GetComponent<engine::BoxCollider>();
    const float top = workArea->Position().y + (box ? box->size.y / 2.0f : 0.0f);
    const BubbleUI_Script* bubble = TitleBubble();
    const IPelText* title = !bubble ? nullptr
                            : bubble->SubTitleTextMesh() && !bubble->SubTitleText().empty()
                                ? bubble->SubTitleTextMesh()
                                : bubble->TitleTextMesh();
    const float gap = title ? title->Object().Position().y - title->TextContainerSize().y / 2.0f - top : 0.0f;
    const auto* counterBox = widget.GetComponentInChildren<engine::BoxCollider>();
    const engine::Vec2 shown =
        counterBox ? engine::Vec2(counterBox->size.x, counterBox->size.y) * brScale : engine::Vec2(0.0f);
    engine::Vec3 at = widget.Position();
    at.y = top + gap / 2.0f;
    if (title && counterBox && shown.y > gap)
    {
        Dbg::LogWarning("Warning: Not enough space for results counter!");
        // Grown in the middle of a gap this narrow it would stand under the title: it stands
        // beside the answers list's card instead, level with the card's top, where the screen
        // has room for it; the number gains digits as the bonus grows, so room for twice its width.
        const float p = PelluviaController::padding;
        const float side = LetterTiles::ReadingSide(task->text) < 0.0f ? 1.0f : -1.0f;
        const float x = workArea->Position().x + side * (AnswerLinesWidth() / 2.0f + 3.0f * p + shown.x);
        if (std::fabs(x) + shown.x <= PelluviaController::ScreenWidth / 2.0f - p)
            at = {x, top - 0.5f * p - shown.y / 2.0f, at.z};
    }
    widget.SetPosition(at);
    widget.SetLocalScale(AppConstants::nearZeroVector);
    const int tilt = std::uniform_int_distribution<int>(-2, 1)(TaskUtils::rnd());
    widget.SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(tilt)});
}

void TaskUnjumbleCodelockScript::CreateAnswersTextContainer(engine::Object& area, const engine::Color& color,
                                                            int alignment, float fontSize)
{
    const auto* box = area.GetComponent<engine::BoxCollider>();
    const engine::Vec2 size = box ? engine::Vec2(box->size.x, box->size.y) : engine::Vec2(0.0f);
    workAreaHeight = size.y;
    listFontGiven = fontSize > 0.0f;
    const float width = size.x > 0.95f * PelluviaController::ScreenWidth ? 0.95f * size.x : size.x;
    const float p = PelluviaController::padding;
    engine::Object& holder = GetWorld().CreateObject("AnswerTexts", &area);
    // Three quarters of a padding down, inside the top of its card.
    holder.SetLocalPosition({0.0f, -0.75f * p, -0.1f});
    // The view is centred on the holder: at scroll position 0 the content's origin is the view's
    // centre, so the text box of the view's height starts at the view's top and runs down.
    auto& helper = holder.AddComponent<ScrollingHelper>();
    helper.SetScrollController(DirectionMode::Vertical, {width, size.y}, true, false);
    scroller = engine::Handle<ScrollingHelper>(&helper);
    answersTextContainer = UTextCreate::CreateUiTextGO(helper.ContentObject(), "AnswersTextContainer", false);
    if (!answersTextContainer) return;
    const engine::Color shown =
        ColorUtils::IsClear(color) ? ColorUtils::pelluviaColors[PelluviaColors::TextDefault] : color;
    // The upper row of the area's alignment column, mirrored where the answers read right to left
    // so that the numbered lines start from the right.
    const int column = LetterTiles::ReadingSide(task->text) < 0.0f ? 2 - alignment % 3 : alignment % 3;
    // A padding inside the card's sides.
    answersTextContainer->Init({std::max(width - 2.0f * p, 0.5f * width), size.y},
                               fontSize > 0.0f ? static_cast<float>(static_cast<int>(fontSize)) : 30.0f,
                               shown, u"", column, {0.5f, 0.5f});
    answersTextContainer->SetVerticalOverflow(1);
    // The list stands on the lesson's own picture, light or dark: a rim of its own reads there.
    answersTextContainer->SetOutline(ColorUtils::RimOf(shown, ColorUtils::white));
    // The list stands on a card of its own: its numbered lines, empty until their answers are
    // found, read as places to fill instead of stray numbers over the picture. A light list
    // takes a dark card.
    if (engine::Object* plate = TaskUtils::CreatePanel(&area, {0.0f, 0.0f, -0.05f}, {width, size.y}, 0.4f))
    {
        plate->SetName("AnswersPlate");
        if (auto* sprite = plate->GetComponent<PelSprite>())
        {
            const bool darkCard = ColorUtils::RelativeLuminance(shown) > 0.5f;
            const engine::Color card =
                darkCard ? engine::Color{0.1f, 0.08f, 0.06f, 0.55f} : engine::Color{1.0f, 0.98f, 0.94f, 0.9f};
            sprite->SetColor(card);
            answersPlate = engine::Handle<PelSprite>(sprite);
            // A rim in a shade of the list's ink: a cream card on a pale sky otherwise hardly
            // shows where it ends. The dark card, fainter, keeps none: a light rim would show
            // through it behind the light letters.
            if (engine::Object* rim =
                    darkCard ? nullptr
                             : TaskUtils::CreatePanel(plate, {0.0f, 0.0f, 0.01f}, {width, size.y}, 0.4f))
            {
                rim->SetName("AnswersPlateRim");
                if (auto* rimSprite = rim->GetComponent<PelSprite>())
                {
                    engine::Color ink = engine::Color::Lerp(card, shown, answersRimShade);
                    ink.a = 1.0f;
                    rimSprite->SetColor(ink);
                }
            }
        }
        plate->SetActive(false);
    }
}

void TaskUnjumbleCodelockScript::FitAnswersPlate()
{
    PelSprite* plate = answersPlate.Get();
    if (!plate || !answersTextContainer) return;
    const bool shown = !answersTextContainer->Text().empty();
    plate->GetObject().SetActive(shown);
    if (!shown) return;
    const float p = PelluviaController::padding;
    // The lines with ink: a list whose last entry is still empty ends with a line feed, which
    // lays out one more, empty line.
    const std::u16string text = answersTextContainer->Text();
    const auto rows = static_cast<float>(std::count(text.begin(), text.end(), u'\n') + 1);
    const float inked = text.back() == u'\n' ? rows - 1.0f : rows;
    const float lines =
        std::min(answersTextContainer->PreferredHeight() * inked / std::max(rows, 1.0f), workAreaHeight);
    const float height = lines + 0.75f * p;
    // From half a padding under the area's top, or round the middle row of a single answer.
    const bool middleRow = answersTextContainer->Alignment() / 3 == 1;
    const float y = middleRow ? -0.75f * p : workAreaHeight / 2.0f - 0.5f * p - height / 2.0f;
    // As wide as the widest line it will hold, a padding either side: the card keeps its width
    // as answers arrive, and the lines stand in its middle.
    const float width = std::min(AnswerLinesWidth(), answersTextContainer->TextContainerSize().x) + 2.0f * p;
    plate->SetSize({width, height});
    if (engine::Object* rim = plate->GetObject().FindChild("AnswersPlateRim"))
        if (auto* rimSprite = rim->GetComponent<PelSprite>())
            rimSprite->SetSize({width + 2.0f * answersRimWidth, height + 2.0f * answersRimWidth});
    const engine::Vec3 at = plate->GetObject().LocalPosition();
    plate->GetObject().SetLocalPosition({0.0f, y, at.z});
}

std::u16string TaskUnjumbleCodelockScript::ListText(const std::vector<std::u16string>& entries) const
{
    if (allAnswers.size() <= 1) return entries.empty() ? std::u16string() : entries.front();
    // A line waiting for its answer holds only its number, and with no letter to take its
    // direction from it would run left to right, its colon after the number on the right: a
    // right-to-left mark starts each line of answers read from the right, so that the colon
    // stands on the number's left, between it and the answer, as on the answered lines.
    const std::u16string start = LetterTiles::ReadingSide(task->text) < 0.0f ? u"\u200F" : u"";
    std::u16string text;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const std::u16string& entry = entries[i];
        text += start + LineNumber(i + 1) + u" " + entry;
        // The list closes with a full stop after its last answer.
        if (i + 1 == entries.size() && !entry.empty())
            text += u".";
        else
            text += entry.empty() ? u"\n" : u";\n";
    }
    return text;
}

std::u16string TaskUnjumbleCodelockScript::LineNumber(std::size_t number)
{
    return engine::Utf::ToUtf16(std::to_string(number)) + u":";
}

float TaskUnjumbleCodelockScript::AnswerLinesWidth()
{
    if (!answersTextContainer) return 0.0f;
    IPelText& list = *answersTextContainer;
    // Any answer may come to stand on the line of the largest number, with its closing mark.
    const std::u16string number = allAnswers.size() > 1 ? LineNumber(allAnswers.size()) + u" " : u"";
    const std::u16string mark = allAnswers.size() > 1 ? u";" : u"";
    float widest = 0.0f;
    for (const std::u16string& answer : allAnswers)
        widest = std::max(widest, list.GetPreferredValues(number + answer + mark).x);
    return std::min(widest, list.TextContainerSize().x);
}

float TaskUnjumbleCodelockScript::LinesSide() const
{
    const int column = answersTextContainer ? answersTextContainer->Alignment() % 3 : 1;
    return column == 0 ? -1.0f : column == 2 ? 1.0f : 0.0f;
}

void TaskUnjumbleCodelockScript::GrowDefaultListFont()
{
    if (listFontGiven || !answersTextContainer || allAnswers.empty()) return;
    IPelText& list = *answersTextContainer;
    const float start = list.GetFontSize();
    // The list as it stands once every answer is found.
    const std::u16string full = ListText(allAnswers);
    // The card round the lines takes a padding and more of the area, and the lock's frame under
    // it reaches two paddings above the lock's own area: the lines keep clear of both.
    const float room = workAreaHeight - 4.0f * PelluviaController::padding;
    for (float font = std::floor(listFontGrowth * start); font > start; font -= 2.0f)
    {
        list.FontSize(font);
        const engine::Vec2 size = list.GetPreferredValues(full);
        if (size.y <= room && AnswerLinesWidth() < list.TextContainerSize().x) return;
    }
    list.FontSize(start);
}

void TaskUnjumbleCodelockScript::CentreAnswerLines()
{
    if (!answersTextContainer) return;
    engine::Object& text = answersTextContainer->Object();
    // The lines start from their column's side of the box, which is shifted so that the block of
    // lines, as wide as the widest, stands in the middle of the view.
    const float side = LinesSide();
    const float room = answersTextContainer->TextContainerSize().x - AnswerLinesWidth();
    const engine::Vec3 at = text.LocalPosition();
    text.SetLocalPosition({-side * room / 2.0f, at.y, at.z});
}

bool TaskUnjumbleCodelockScript::CreateUnjumble(engine::Object& area, const engine::Color& textColor,
                                                const engine::Color& frameColor)
{
    std::vector<std::u16string> lines;
    for (const std::u16string& line : TextUtils::Split(task->text, u"\n", false))
        if (!TextUtils::Trim(line).empty()) lines.push_back(line);
    if (lines.size() < 4)
        Dbg::Log("TaskUnjumble - codelock - itemPointsCount = " + std::to_string(lines.size()));
    std::vector<std::vector<std::u16string>> blocks;
    std::size_t wheelsCount = 0;
    for (const std::u16string& line : lines)
    {
        blocks.push_back(Blocks(line));
        wheelsCount = std::max(wheelsCount, blocks.back().size());
    }
    if (wheelsCount < CodeLock::minWheels)
    {
        Refuse("TaskUnjumble - codelock - Not enought text blocks!");
        return false;
    }
    // A line of fewer blocks than the longest is only warned about: its missing items are empty.
    for (std::vector<std::u16string>& line : blocks)
        if (line.size() < wheelsCount)
        {
            Dbg::LogWarning("TaskUnjumble - codelock - a line has " + std::to_string(line.size()) +
                            " blocks of " + std::to_string(wheelsCount) + ": its missing items have no text");
            line.resize(wheelsCount);
        }
    if (wheelsCount > CodeLock::maxWheels)
        Dbg::LogWarning("TaskUnjumble - codelock - Too mush text blocks! count=" +
                        std::to_string(wheelsCount));
    wheelsCount = std::min<std::size_t>(wheelsCount, CodeLock::maxWheels);
    // A line of more blocks than the lock has wheels keeps its tail on the last wheel, joined as
    // its answer joins blocks, so that the whole line can still be spelled.
    for (std::vector<std::u16string>& line : blocks)
        if (line.size() > wheelsCount)
        {
            for (std::size_t k = wheelsCount; k < line.size(); ++k)
                line[wheelsCount - 1] += connector + line[k];
            line.resize(wheelsCount);
        }
    std::vector<std::vector<CodeLock::ItemPoint>> itemPoints(wheelsCount);
    answerBlocks.assign(wheelsCount, {});
    std::vector<bool> decoys(lines.size(), false);
    for (std::size_t l = 0; l < lines.size(); ++l)
    {
        const bool decoy = lines[l].find(u'{') != std::u16string::npos;
        decoys[l] = decoy;
        for (std::size_t k = 0; k < wheelsCount; ++k)
        {
            itemPoints[k].push_back({blocks[l][k], static_cast<int>(l)});
            if (!decoy) answerBlocks[k].push_back(blocks[l][k]);
        }
        if (!decoy) allAnswers.push_back(AnswerOf(blocks[l], connector));
    }
    answersTextList = allAnswers;
    for (auto& wheel : itemPoints)
    {
        TaskUtils::ShuffleArray(wheel);
        OpenOnABlock(wheel);
    }
    if (itemPoints[0].size() > 1 && itemPoints[0][0].id == itemPoints[1][0].id)
        std::swap(itemPoints[0][0], itemPoints[0][1]);
    if (task->cleanDuplicates)
        for (auto& wheel : itemPoints)
        {
            std::set<std::u16string> seen;
            std::vector<CodeLock::ItemPoint> distinct;
            for (const CodeLock::ItemPoint& item : wheel)
                if (seen.insert(item.text).second) distinct.push_back(item);
            if (distinct.size() >= 4) wheel = std::move(distinct);
        }
    const auto* box = area.GetComponent<engine::BoxCollider>();
    // The frame stands 1.4 padding units out on each side of the lock, moved 0.3 to the right,
    // and its shadow 0.75 further right: an area as wide as the screen is taken at 0.95 of the
    // screen, as the answers list takes it, and the lock keeps the shadow half a padding clear
    // of the screen's edge, which a tall screen's larger padding would otherwise cross. On a wide
    // screen the lock keeps to nine tenths of its width, so that the frame and its shadow stand
    // clear of the window's sides, as the title band above them does.
    const float p = PelluviaController::padding;
    const float areaWidth = box ? std::min(box->size.x, 0.95f * PelluviaController::ScreenWidth) : 0.0f;
    const float width = std::min({areaWidth - 1.8f * p, PelluviaController::ScreenWidth - 5.9f * p,
                                  lockWidthShare * PelluviaController::ScreenWidth});
    const engine::Vec2 size = box ? engine::Vec2(width, box->size.y) : engine::Vec2(0.0f);
    const auto build = [&](engine::Vec2 lockSize)
    {
        codeLock = CodeLock::Create(area, {0.0f, 0.0f, -1.5f}, itemPoints, lockSize, textColor, frameColor,
                                    task->verticalMode);
        if (codeLock) codeLock->SetEqualItemSizes(true);
    };
    build(size);
    if (!codeLock)
    {
        Refuse("TaskUnjumble - codelock - Not enought text blocks!");
        return false;
    }
    // Measured at the area's width, the lock is built again only as wide as its words need, in
    // the middle of its area: on wide drums the end wheels' words, leaning towards the middle
    // one, would leave an empty band at the lock's outer sides.
    if (const float fitted = codeLock->LengthForWords(); fitted < size.x - p)
    {
        GetWorld().DestroyImmediate(codeLock->GetObject());
        build({fitted, size.y});
        if (!codeLock) return false;
    }
    codeLock->selectionConnector = connector;
    codeLock->SubscribeOnSelection([this](int) { codeLockSelection = Cleaned(codeLock->Selection()); });
    codeLockSelection = Cleaned(codeLock->Selection());
    task->SetAnswerStarsCount(static_cast<int>(allAnswers.size()));
    // A single answer stands in the middle row of its column.
    if (allAnswers.size() == 1 && answersTextContainer)
        answersTextContainer->SetAlignment(answersTextContainer->Alignment() + 3);
    if (keepAnswersOrder) givenAnswersList.assign(allAnswers.size(), u"");
    GrowDefaultListFont();
    LoadResult();
    ShowAnswerText(u"", true);
    // A wheel with a single block across the lines is fixed on it, unless an answer line has an
    // empty item there (a shorter line, or empty brackets): fixed, it would keep that answer from
    // ever being spelled. Decoys' empty items do not count.
    for (int k = 0; k < codeLock->ItemsCount(); ++k)
    {
        int filled = 0;
        int id = 0;
        bool emptyItem = false;
        for (const CodeLock::ItemPoint& item : codeLock->Items(k))
            if (!TextUtils::Trim(item.text).empty())
            {
                ++filled;
                id = item.id;
            }
            else if (item.id >= 0 && static_cast<std::size_t>(item.id) < decoys.size() &&
                     !decoys[static_cast<std::size_t>(item.id)])
                emptyItem = true;
        if (filled > 1 || (filled == 1 && emptyItem)) continue;
        codeLock->SelectItemPointById(k, id);
        codeLock->EnableItem(k, false);
    }
    // The lock may stand on an answer from the start (a single line, every wheel fixed on it),
    // which no release would ever find: the wheels as they stand are checked once, a moment
    // after the lock shows.
    delayCo = StartRoutine(CheckDelayed(0.5f));
    return true;
}

// ---- answers ----

void TaskUnjumbleCodelockScript::ShowAnswerText(const std::u16string& answer, bool isLoad)
{
    if (!answer.empty())
    {
        const auto found = std::find(answersTextList.begin(), answersTextList.end(), answer);
        if (found == answersTextList.end()) return;
        const auto index = static_cast<std::size_t>(found - answersTextList.begin());
        found->clear();
        if (keepAnswersOrder && index < givenAnswersList.size())
            givenAnswersList[index] = answer;
        else
            givenAnswersList.push_back(answer);
    }
    if (answersTextContainer)
    {
        answersTextContainer->SetText(ListText(givenAnswersList));
        // A new answer brings the list's end to the view's bottom.
        if (ScrollingHelper* helper = scroller.Get())
        {
            const float height = answersTextContainer->PreferredHeight();
            helper->UpdateContentSize({answersTextContainer->TextContainerSize().x, height});
            if (!answer.empty()) helper->SetPosition({0.0f, std::max(height - workAreaHeight, 0.0f)});
        }
        CentreAnswerLines();
        FitAnswersPlate();
        FitAnswerSlots();
    }
    if (!answer.empty()) CheckAllCorrect(isLoad);
}

void TaskUnjumbleCodelockScript::FitAnswerSlots()
{
    if (!keepAnswersOrder || allAnswers.size() < 2 || !answersTextContainer) return;
    IPelText& list = *answersTextContainer;
    engine::Object& text = list.Object();
    engine::Object* content = text.Parent();
    if (!content) return;
    const engine::Vec2 box = list.TextContainerSize();
    const float line = list.GetPreferredValues(u"1:").y;
    const float pitch = list.GetPreferredValues(u"1:\n2:").y - line;
    // The widest number with its colon, and a little room before the slot.
    const float number = list.GetPreferredValues(LineNumber(allAnswers.size())).x + 0.4f * line;
    if (line <= 0.0f || box.x <= number) return;
    // The lines start from the box's left, or from its right where the answers read right to
    // left, or stand round its middle.
    const float side = LinesSide();
    const engine::Vec3 at = text.LocalPosition();
    const PelSprite* plate = answersPlate.Get();
    const engine::Color ground = plate ? plate->Color() : ColorUtils::white;
    for (std::size_t i = 0; i < givenAnswersList.size(); ++i)
    {
        if (answerSlots.size() <= i && i < allAnswers.size())
        {
            // As wide as its answer will be, so the slots read as the answers' places.
            const float width =
                std::min(std::max(list.GetPreferredValues(allAnswers[i]).x, 1.5f * line), box.x - number);
            const float x = side == 0.0f ? number / 2.0f : side * (box.x / 2.0f - number - width / 2.0f);
            const float y = box.y / 2.0f - line / 2.0f - static_cast<float>(i) * pitch;
            // Just behind the list's letters, in front of its card.
            engine::Object* blank =
                CodeLock::CreateBlankSlot(*content, {at.x + x, at.y + y, at.z + 0.02f}, {width, 0.7f * line},
                                          ground, list.Color(), 1.0f);
            answerSlots.emplace_back(blank);
        }
        if (i >= answerSlots.size()) break;
        if (engine::Object* blank = answerSlots[i].Get()) blank->SetActive(givenAnswersList[i].empty());
    }
}

bool TaskUnjumbleCodelockScript::CheckAllCorrect(bool isLoad)
{
    const int found = static_cast<int>(std::count_if(answersTextList.begin(), answersTextList.end(),
                                                     [](const std::u16string& a) { return a.empty(); }));
    SetSelectedAnswCount(found);
    const bool done = found == static_cast<int>(answersTextList.size()) ||
                      (task->minAnswerCount > 0 && SelectedAnswCount() >= task->minAnswerCount);
    NotifyOnNewAnswerGiven(done, isLoad);
    return done;
}

void TaskUnjumbleCodelockScript::CheckSelection()
{
    if (codeLockSelection.empty()) return;
    const auto found = std::find(answersTextList.begin(), answersTextList.end(), codeLockSelection);
    if (found == answersTextList.end() || animateAnswer) return;
    answerCo.Stop();
    answerCo = StartRoutine(AnimateOnGivenAnswer(codeLockSelection));
}

engine::Routine TaskUnjumbleCodelockScript::AnimateOnGivenAnswer(std::u16string answer)
{
    animateAnswer = true;
    engine::World& world = GetWorld();
    engine::Object& holder = world.CreateObject("AnswersTextAnimation", &codeLock->GetObject());
    const float lockHeight = codeLock->Size().y;
    const float p = PelluviaController::padding;
    holder.SetLocalPosition({0.0f, 0.0f, -lockHeight});
    holder.SetLocalScale(engine::Vec3(0.01f));
    if (IPelText* text = UTextCreate::CreateUiTextGO(&holder, "tMesh", false))
    {
        text->Init({PelluviaController::ScreenWidth - 2.0f * p, lockHeight}, 25.0f, 70.0f,
                   {1.0f, 1.0f, 1.0f, 1.0f}, answer, 4, {0.5f, 0.5f});
        text->SetShadow({0.0f, 0.0f, 0.0f, 1.0f}, {0.5f * p, -0.6f * p});
        // The white letters fly over the sky and the frame, which may be as pale: a dark rim
        // keeps them readable wherever they pass.
        text->SetOutline(ColorUtils::DarkOutlineOf({1.0f, 1.0f, 1.0f, 1.0f}),
                         IPelText::ReadableRimShare(text->FontSizeUsedForBestFit()));
    }
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && sound->bubbleApear)
        sound->PlayNewAudioOnce(sound->bubbleApear);
    const engine::Handle<engine::Object> flying(&holder);
    RaiseAboveLock(holder, lockHeight);
    engine::TweenManager::Of(world).Scale(holder, 1.0f, 0.3f);
    co_await engine::WaitSeconds(0.3f);
    if (flying) engine::TweenManager::Of(world).LocalMoveY(holder, flightRise * lockHeight, 0.3f);
    co_await engine::WaitSeconds(0.3f);
    if (flying) engine::TweenManager::Of(world).Scale(holder, flightHoldScale, 0.8f);
    co_await engine::WaitSeconds(0.8f);
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && sound->dragSound)
        sound->PlayNewAudioOnce(sound->dragSound);
    if (flying && answersTextContainer)
    {
        // The phrase, raised in its holder, lands on the list's height.
        const engine::Vec3 target = answersTextContainer->Object().Position();
        const engine::Vec3 at = holder.Position();
        const engine::Object* phrase = holder.FindChild("tMesh");
        const float raised = phrase ? phrase->Position().y - at.y : 0.0f;
        engine::TweenManager::Of(world).Move(holder, {at.x, target.y - raised, at.z}, 0.3f);
    }
    co_await engine::WaitSeconds(0.3f);
    ShowAnswerText(answer, false);
    if (counter)
    {
        const int found = static_cast<int>(std::count_if(answersTextList.begin(), answersTextList.end(),
                                                         [](const std::u16string& a) { return a.empty(); }));
        const int k = std::max(0, std::min(found, 10) - answersCountAtStart);
        const int before = diamondsReward;
        diamondsReward += bonusTable[k];
        counter->IncreaseCounter(before, diamondsReward, static_cast<float>(diamondsReward - before) * 0.25f);
        engine::Object& widget = counter->GetObject();
        if (widget.LocalScale().x < 0.1f)
            engine::TweenManager::Of(world).Scale(widget, brScale, 0.3f).SetEase(engine::Ease::OutBounce);
        // The bonus on the counter is the task's and the language's diamonds too.
        AddTaskAdditionalScore(diamondsReward - before);
    }
    if (flying) engine::TweenManager::Of(world).Scale(holder, 0.01f, 0.3f);
    co_await engine::WaitSeconds(0.3f);
    if (flying) TaskUtils::DestroyTrf(flying.Get());
    animateAnswer = false;
    answerCo = {};
}

void TaskUnjumbleCodelockScript::RaiseAboveLock(engine::Object& holder, float lockHeight)
{
    engine::Object* phrase = holder.FindChild("tMesh");
    IPelText* text = IPelText::Of(phrase);
    if (!text) return;
    text->ForceMeshUpdate();
    const auto ink = IPelText::InkSpan(*text);
    if (!ink) return;
    // While it hangs over the lock the holder stands flightRise of the lock's height above the
    // lock's middle at flightHoldScale; the shadow falls below the ink.
    const float p = PelluviaController::padding;
    const float lowest = ink->first - 0.6f * p;
    const float clear = (lockHeight / 2.0f + p - flightRise * lockHeight) / flightHoldScale;
    const engine::Vec3 at = phrase->LocalPosition();
    phrase->SetLocalPosition({at.x, at.y + std::max(0.0f, clear - lowest), at.z});
}

engine::Routine TaskUnjumbleCodelockScript::CheckDelayed(float delay)
{
    co_await engine::WaitSeconds(delay);
    delayCo = {};
    CheckSelection();
}

// ---- pointer ----

void TaskUnjumbleCodelockScript::Update()
{
    if (IsPaused() || !IsLoaded() || !codeLock) return;
    if (ScrollingHelper* helper = scroller.Get();
        helper && answersTextContainer && answersTextContainer->PreferredHeight() > workAreaHeight)
        helper->UpdateScrolling();
    if (CurrStatusFromResult() == TaskResult::Status::Done) return;
    UpdateHelper(!hitToTarget);
    if (InputS::GetMouseButtonDown(0))
        if (const engine::Object* hit = HitUnderPointer())
            hitToTarget = hitToTarget || hit->Name().find("CodeLockItem") != std::string::npos;
    if (InputS::GetMouseButtonUp(0) && hitToTarget)
    {
        hitToTarget = false;
        delayCo.Stop();
        delayCo = StartRoutine(CheckDelayed(0.2f));
    }
}

// ---- the hand ----

bool TaskUnjumbleCodelockScript::AnimHelper()
{
    if (!TaskScript::AnimHelper() || !codeLock) return false;
    answerIdx = -1;
    for (std::size_t a = 0; a < answersTextList.size() && answerIdx < 0; ++a)
        if (!answersTextList[a].empty()) answerIdx = static_cast<int>(a);
    if (answerIdx < 0) return false;
    for (int k = 0; k < codeLock->ItemsCount(); ++k)
    {
        std::u16string block = answerBlocks[static_cast<std::size_t>(k)][static_cast<std::size_t>(answerIdx)];
        std::erase(block, u'\u00AD');
        if (Cleaned(codeLock->GetItemSelectedText(k).value_or(u"")) != Cleaned(block))
        {
            itemIdx = k;
            break;
        }
    }
    HandHelper* hand = HandHelper::Instance();
    if (itemIdx < 0 || !hand) return itemIdx >= 0;
    const engine::Vec3 centre = codeLock->GetObject().Position();
    const engine::Vec2 size = codeLock->Size();
    const float n = static_cast<float>(codeLock->ItemsCount());
    const float m = static_cast<float>(codeLock->Items(0).size());
    const float i = static_cast<float>(itemIdx);
    engine::Vec3 move1{0.0f};
    engine::Vec3 move2{0.0f};
    if (codeLock->VerticalMode())
    {
        move1 = {centre.x - 0.4f * size.x, centre.y + size.y / 2.0f - (i + 0.5f) * size.y / n, centre.z};
        move2 = {move1.x + (size.x / 2.0f) / (m * 0.25f), move1.y, move1.z};
    }
    else
    {
        // At the wheel itself: a lock of right-to-left words stands its first wheel at the right.
        const engine::Object* wheel = codeLock->WheelObject(itemIdx);
        move1 = {wheel ? wheel->Position().x : centre.x - size.x / 2.0f + (i + 0.5f) * size.x / n,
                 centre.y - 0.4f * size.y, centre.z};
        move2 = {move1.x, move1.y + (size.y / 2.0f) / (m * 0.25f), move1.z};
    }
    const engine::Handle<TaskUnjumbleCodelockScript> self(this);
    hand->AnimHelper(move1, move2, move2,
                     "move1(0.5);down(0.1);move2(0.3);up(0.1);call(select);up(0.1);call(check);", true,
                     [self](const std::string& command)
                     {
                         TaskUnjumbleCodelockScript* screen = self.Get();
                         if (!screen || screen->answerIdx < 0 || screen->itemIdx < 0) return;
                         if (command == "select")
                             screen->OnInterruptHelper();
                         else if (command == "check")
                             screen->CheckSelection();
                     });
    return true;
}

void TaskUnjumbleCodelockScript::OnInterruptHelper()
{
    if (!codeLock || itemIdx < 0 || answerIdx < 0) return;
    codeLock->SelectItemPointByText(
        itemIdx, answerBlocks[static_cast<std::size_t>(itemIdx)][static_cast<std::size_t>(answerIdx)]);
}

// ---- result ----

void TaskUnjumbleCodelockScript::LoadResult()
{
    const auto* stored = dynamic_cast<const TaskUnjumbleResult*>(LessonResult::GetTaskResult(task));
    if (stored && stored->verse && !stored->verse->empty())
    {
        currStatus = stored->status();
        for (const std::u16string& part : TextUtils::Split(*stored->verse, u";", false))
        {
            const std::string digits = engine::Utf::ToUtf8(part);
            if (digits.empty() ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            if (digits.size() > 6) continue;
            const std::size_t index = std::stoul(digits);
            if (index < allAnswers.size()) ShowAnswerText(allAnswers[index], true);
        }
    }
    answersCountAtStart = stored ? SelectedAnswCount() : 0;
}

void TaskUnjumbleCodelockScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskUnjumbleResult>(task->taskId, static_cast<int>(task->unjumble));
    std::u16string verse;
    for (std::size_t a = 0; a < answersTextList.size(); ++a)
        if (answersTextList[a].empty()) verse += engine::Utf::ToUtf16(std::to_string(a)) + u";";
    saved->verse = verse;
    SaveCurrentResult(std::move(saved));
}

} // namespace pelluvia
