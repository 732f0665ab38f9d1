#include "tasks/letters/TaskInputTextScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "content/TaskInputTextResult.h"
#include "content/tasks/TaskInputText.h"
#include "platform/DesktopActivity.h"
#include "platform/SoftKeyboard.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "tasks/toolkit/animInkpot.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteCollection.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace pelluvia
{

namespace
{

// A text of `box`, aligned by `alignment` (IPelText's), whose point `pivot` (0..1 across and up
// the box) lies on the holder's origin; it shrinks to fit, down to 28 units.
IPelText* AddLabel(engine::Object& parent, std::string name, std::u16string_view text, engine::Vec2 box,
                   const engine::Color& color, int alignment, engine::Vec2 pivot)
{
    engine::Object& holder = parent.GetWorld().CreateObject(std::move(name), &parent);
    IPelText* label = UTextCreate::CreateUiTextGO(&holder, "tMesh", false);
    if (label) label->Init(box, 28.0f, 48.0f, color, text, alignment, pivot);
    return label;
}

// A rounded plate of `size` whose point `anchor` lies on `parent`'s origin at local depth z, in
// `color`: the field's own corner shape, so that a plate a little larger than a box rims it evenly.
PelSprite* AddPlate(engine::Object& parent, std::string name, engine::Vec2 size, const engine::Color& color,
                    float z, engine::Anchor anchor = engine::Anchor::MiddleCenter)
{
    PelSprite* plate =
        PelSprite::CreateSpriteFromCollection(std::move(name), &parent, size, "ButtonIconCollection",
                                              "circleR40", false, false, 0.125f, 1.0f, anchor);
    if (!plate) return nullptr;
    plate->SetColor(color);
    plate->GetObject().SetLocalPosition({0.0f, 0.0f, z});
    return plate;
}

} // namespace

void TaskInputTextScript::CreateScreen()
{
    task = dynamic_cast<TaskInputText*>(InitCurrentTask());
    if (!task) return;
    CreateInputTextView();
    LoadResult();
    SetTask();
}

namespace
{

// Depths of the header and the field: the header's question stands in front of all.
constexpr float headerDepth = -50.0f;
constexpr float fieldDepth = -1.0f;

// The field keeps two paddings from each window edge, so that its rounded box and its first
// letters stand clear of the edges; the header's band is as wide, so the two read as one card.
float FieldWidth()
{
    return PelluviaController::ScreenWidth - 4.0f * PelluviaController::padding;
}

// Room the hint takes under the field: its box, a tenth of the screen high, two paddings below
// the field so that its first line does not touch the field's rim. None without a hint.
float HintRoom(bool hasHint)
{
    return hasHint ? 2.0f * PelluviaController::padding + 0.1f * PelluviaController::ScreenHeight : 0.0f;
}

// The field's resting height under a top edge at fieldTop: the writing page reaches down to two
// paddings above the navigation bar, less the hint's room, so that the screen holds one whole
// card instead of a strip over bare scenery; never less than 29 % of the screen's height.
float RestingFieldHeight(float fieldTop, bool hasHint)
{
    const float bottom =
        PelluviaController::NaviBarTopYPos() + 2.0f * PelluviaController::padding + HintRoom(hasHint);
    return std::max(fieldTop - bottom, 0.29f * PelluviaController::ScreenHeight);
}

// The footer's centre under a field whose bottom edge is at fieldBottom: the hint's box starts
// two paddings below the field.
float FooterCentreUnder(float fieldBottom)
{
    return fieldBottom - 2.0f * PelluviaController::padding - 0.05f * PelluviaController::ScreenHeight;
}

// The soft violet of the rims round the header and the page, the ink's own hue, and the paler
// one of the inkpot's plate.
constexpr engine::Color rimColor{0.58f, 0.5f, 0.82f, 1.0f};
constexpr engine::Color plateColor{0.9f, 0.87f, 1.0f, 1.0f};
// Width of a rim, scene units.
constexpr float rimWidth = 3.0f;

} // namespace

void TaskInputTextScript::CreateInputTextView()
{
    const float H = PelluviaController::ScreenHeight;
    const float W = PelluviaController::ScreenWidth;
    engine::World& world = GetWorld();
    headerHeight = 0.2f * H;
    // The band's top edge: under the answer stars, or raised just above the screen.
    headerAreaYPosDef = H / 2.0f - answerAreaHeight;
    headerAreaYPosTop = H / 2.0f + headerHeight;
    const float fieldTop = headerAreaYPosDef - headerHeight;
    windowScrollAreaHeightDefault = RestingFieldHeight(fieldTop, !HintText().empty());

    // The header: the question on the left, the inkpot on the right.
    bgHeaderArea = &world.CreateObject("headerArea", &GetObject());
    bgHeaderArea->SetLocalPosition({0.0f, headerAreaYPosDef - headerHeight / 2.0f, headerDepth});
    // The question and the inkpot stand on a light band as wide as the page under it, rimmed
    // as the page is, so that the two read as one card; a padding is left between them. The band
    // lies in front of the field's scroll masks (half a padding in front of the field), which
    // would hide it, and behind the pen resting on the inkpot (two units in front of the masks).
    const engine::Color bandColor = ColorUtils::IsClear(task->headerBgColor)
                                        ? engine::Color{1.0f, 0.98f, 0.93f, 1.0f}
                                        : task->headerBgColor;
    const float bandHeight = headerHeight - PelluviaController::padding;
    const float bandDepth = fieldDepth - 1.0f - PelluviaController::padding / 2.0f;
    engine::Object& bandHolder = world.CreateObject("headerBand", bgHeaderArea);
    bandHolder.SetLocalPosition({0.0f, PelluviaController::padding / 2.0f, bandDepth - headerDepth});
    AddPlate(bandHolder, "bandRim", {FieldWidth() + 2.0f * rimWidth, bandHeight + 2.0f * rimWidth}, rimColor,
             0.2f);
    AddPlate(bandHolder, "band", {FieldWidth(), bandHeight}, bandColor, 0.0f);
    // The inkpot stands at the band's right end on a round plate a padding taller than the
    // picture's room, a badge round the pot rather than a square of its own beside the question;
    // the plate keeps within the band and a padding inside its end that a tall window brings close.
    const float inkX = 0.37f * W;
    // The picture fits its area (28 % wide, the header's height) less the paddings, whose top
    // one holds the pen resting on the inkpot.
    const engine::Vec2 inkRoom{std::max(0.28f * W - 2.0f * inkpotPadding, 1.0f),
                               std::max(headerHeight - 2.0f * inkpotPadding, 1.0f)};
    const float plateSide =
        std::min({inkRoom.y + PelluviaController::padding, bandHeight - PelluviaController::padding,
                  2.0f * (0.5f * W - inkX - 3.0f * PelluviaController::padding)});
    // The title's room: the band from a padding inside its left end to a padding short of the
    // plate.
    const float roomLeft = -0.5f * FieldWidth() + PelluviaController::padding;
    const float roomRight = inkX - plateSide / 2.0f - PelluviaController::padding;
    engine::Object& title = world.CreateObject("titleArea1", bgHeaderArea);
    title.SetLocalPosition({(roomLeft + roomRight) / 2.0f, PelluviaController::padding / 2.0f, -1.0f});
    const engine::Color titleColor = ColorUtils::IsClear(task->headerTextColor)
                                         ? engine::Color{0.16f, 0.12f, 0.1f, 1.0f}
                                         : task->headerTextColor;
    // The title stands in the middle of its room, both ways, however many lines it takes.
    AddLabel(title, "Title", task->title, {std::max(roomRight - roomLeft, 1.0f), 0.8f * bandHeight},
             titleColor, IPelText::alignMiddleCenter, {0.5f, 0.5f});

    bgInkArea = &world.CreateObject("inkpotArea", &GetObject());
    float inkSide = inkRoom.y;
    inkpotAreaPosDef = {inkX, H / 2.5f - answerAreaHeight, -5.0f};
    bgInkArea->SetLocalPosition(inkpotAreaPosDef);
    // The plate lies between the band and the pen resting on the inkpot.
    AddPlate(*bgInkArea, "inkpotPlate", {plateSide, plateSide}, plateColor, -2.0f);
    // The picture lies in front of its area, and so in front of the field's scroll masks.
    engine::Object& inkpot = world.CreateObject("inkpot", bgInkArea);
    inkpot.SetLocalPosition({0.0f, 0.0f, -5.0f});
    auto& inkSprite = inkpot.AddComponent<engine::SlicedSprite>();
    inkSprite.anchor = engine::Anchor::MiddleCenter;
    inkSprite.dimensions = {inkSide, inkSide};
    // The inkpot's frames, by name, so that its animation can step through them.
    auto frames = std::make_shared<engine::SpriteCollection>("Icon1Collection");
    for (int k = 1; k <= 5; ++k)
        if (auto picture =
                ToolkitSprites::UnitSprite(world, "Icon1Collection", "inkpot_0" + std::to_string(k)))
            frames->Add(std::move(picture));
    inkSprite.collection = std::move(frames);
    sctInkpot = &inkpot.AddComponent<animInkpot>();
    sctInkpot->animStart();
    if (const auto& picture = inkSprite.GetSprite())
    {
        const engine::Vec2 size = picture->Size();
        inkSprite.border = ToolkitSprites::BorderFraction(*picture);
        if (size.y > 0.0f && size.x > 0.0f)
        {
            inkSide = std::min(inkRoom.y, inkRoom.x * size.y / size.x);
            inkSprite.dimensions = {inkSide * size.x / size.y, inkSide};
        }
    }
    // The pen, standing on its lower left corner, turns up to the mouth where its top is at the
    // band's lower edge, under the question; right of the title's room it then rises clear of it.
    penTurnDepth =
        inkpotAreaPosDef.y + inkSide / 2.0f - (fieldTop + PelluviaController::padding - fieldFontSize);

    // The field under the header; it hangs below its position, on a rim of the band's colour.
    engine::Object& rimHolder = world.CreateObject("fieldRim", &GetObject());
    fieldRim = AddPlate(rimHolder, "rim", {FieldWidth(), windowScrollAreaHeightDefault}, rimColor, 0.0f,
                        engine::Anchor::UpperCenter);
    if (fieldRim) fieldRim->GetObject().SetLocalPosition({0.0f, rimWidth, 0.0f});
    PlaceRim(fieldTop, windowScrollAreaHeightDefault, 0.0f);
    pelInputText = PelInputText::CreateNewObj("PelInputText", &GetObject(),
                                              {FieldWidth(), windowScrollAreaHeightDefault},
                                              {0.0f, fieldTop, fieldDepth},
                                              // Upper left: texts count their alignment rows from the top.
                                              0, true, fieldFontSize, PelInputText::Multiline);
    if (pelInputText)
    {
        pelInputText->SubscribeOnAnimNextEvent(*this, [this] { sctInkpot->animNext(); });
        pelInputText->SubscribeOnAnimStartEvent(*this, [this] { sctInkpot->animStart(); });
        pelInputText->SubscribeOnKeybStatusEvent(*this, [this](float pos, bool isClose)
                                                 { OnKeybStatus(pos, isClose); });
        pelInputText->SetColorScheme(
            ColorUtils::IsClear(task->inputTextColor) ? engine::Color{0.1f, 0.1f, 0.2f, 1.0f}
                                                      : task->inputTextColor,
            ColorUtils::IsClear(task->inputBgColor) ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f}
                                                    : task->inputBgColor,
            {0.0f, 0.0f, 0.0f, 0.0f});
        pelInputText->SetSideInset(fieldSideInset);
        PlacePenRest();
    }

    // The hint below the field.
    footerAreaYposDef = fieldTop - windowScrollAreaHeightDefault;
    oFooterArea = &world.CreateObject("footerArea", &GetObject());
    oFooterArea->SetLocalPosition({0.0f, FooterCentreUnder(footerAreaYposDef), -50.0f});
    // The hint's area, 10 % high, lies at the footer's top; the footer object stands at its centre.
    AddLabel(*oFooterArea, "HintText", HintText(), {0.9f * 0.95f * W, 0.1f * H}, {0.1f, 0.1f, 0.1f, 1.0f},
             IPelText::alignUpperCenter, {0.5f, 0.5f});
}

void TaskInputTextScript::LoadResult()
{
    const auto* stored = dynamic_cast<const TaskInputTextResult*>(LessonResult::GetTaskResult(task));
    if (!pelInputText) return;
    if (!stored || !stored->text || stored->text->empty())
    {
        pelInputText->SetCursorStatus(false, 0.0f, -1);
        // With the keyboard closed the pen stays on the inkpot: placing the cursor set it off
        // towards the empty page, to fly back once the field saw the keyboard closed.
        pelInputText->AnimCursorToIdlePos();
        return;
    }
    pelInputText->SetText(*stored->text);
    pelInputText->SetCursorStatus(true, 0.0f, -1);
    if (stored->status() == TaskResult::Status::Done)
    {
        answered = true;
        SetSelectedAnswCount(1);
        NotifyOnNewAnswerGiven(true, true);
    }
}

void TaskInputTextScript::RunTask(bool isNavigationEnable)
{
    TaskScript::RunTask(isNavigationEnable);
    const TaskResult* stored = LessonResult::GetTaskResult(task);
    if (stored && stored->status() != TaskResult::Status::Opened) return;
    // The forward button counts down; then the task has been viewed.
    TaskScreenEvents::forwardTimerChanged.Raise(5.0f, false);
    viewedCo.Stop();
    viewedCo = StartRoutine(ViewedAfter(5.0f));
}

engine::Routine TaskInputTextScript::ViewedAfter(float seconds)
{
    co_await engine::WaitSeconds(seconds);
    viewedCo = {};
    SetViewed();
}

void TaskInputTextScript::Update()
{
    if (IsPaused() || !IsLoaded() || !pelInputText) return;
    // The pen rests on the inkpot's mouth wherever the screen has moved since the resting point
    // was taken (a task slides into its place): a move still on its way to the old point is
    // dropped, and the field's next move of the pen goes to the new one.
    const engine::Vec3 mouth = InkpotMouth();
    const engine::Vec3 rest = pelInputText->cursorIdelPos;
    if (!isKeybOpen && (std::abs(mouth.x - rest.x) > 0.5f || std::abs(mouth.y - rest.y) > 0.5f))
    {
        if (engine::Object* pen = pelInputText->CursorObject())
            engine::TweenManager::Of(GetWorld()).Kill(*pen);
        PlacePenRest();
    }
    pelInputText->UpdateInputText();
    // F5 on a desktop keyboard stands for the device keyboard.
    if (GetWorld().GetInput().GetKeyDown(engine::Key::F5))
    {
        if (isScrAreaUp)
            OnKeybStatus(footerAreaYposDef - PelluviaController::padding, true);
        else
            OnKeybStatus(0.1f * PelluviaController::ScreenHeight, false);
    }
    if (isKeybOpen) return;
    UpdateHelper(true);
    if (!answered && pelInputText->allText1.size() > doneMinimum)
    {
        answered = true;
        SetSelectedAnswCount(1);
        isCorrectAllAnswers = true;
        forceHideDonePanelForOldNav = true;
        NotifyOnNewAnswerGiven(true, false);
    }
}

void TaskInputTextScript::OnKeybStatus(float pos, bool isClose)
{
    isKeybOpen = !isClose;
    if (!pelInputText) return;
    engine::TweenManager& tweens = engine::TweenManager::Of(GetWorld());
    const bool raise = !isClose && pos > footerAreaYposDef;
    isScrAreaUp = raise;
    const float headerY = raise ? headerAreaYPosTop : headerAreaYPosDef;
    const float fieldHeight = raise ? headerAreaYPosDef - pos : windowScrollAreaHeightDefault;
    const float fieldTop = headerY - headerHeight;
    tweens.LocalMoveY(*bgHeaderArea, headerY - headerHeight / 2.0f, 0.3f);
    tweens.LocalMove(*bgInkArea,
                     raise ? engine::Vec3{inkpotAreaPosDef.x, inkpotAreaPosDef.y, 5.0f} : inkpotAreaPosDef,
                     0.3f);
    if (auto* ink = sctInkpot->GetObject().GetComponent<engine::SlicedSprite>())
    {
        engine::Color color = ink->color;
        color.a = raise ? 0.6f : 1.0f;
        ink->SetColor(color);
    }
    tweens.LocalMoveY(*oFooterArea, FooterCentreUnder(fieldTop - fieldHeight), 0.3f);
    // The field is its own scroll view, which a new size moves to half its height: it stays
    // where it was and moves from there.
    engine::Object& field = pelInputText->GetObject();
    const engine::Vec3 place = field.LocalPosition();
    pelInputText->SetSize({FieldWidth(), fieldHeight});
    field.SetLocalPosition(place);
    tweens.LocalMoveY(field, fieldTop, 0.3f);
    pelInputText->UpdateMask({FieldWidth(), fieldHeight});
    PlaceRim(fieldTop, fieldHeight, 0.3f);
    if (isClose)
        pelInputText->AnimCursorToIdlePos();
    else
    {
        pelInputText->SetCursorStatus(true, 0.0f, -1);
        StopCheckDoneWithDelayCo();
    }
}

engine::Vec3 TaskInputTextScript::InkpotMouth() const
{
    const engine::Object& inkpot = sctInkpot->GetObject();
    const auto* sprite = inkpot.GetComponent<engine::SlicedSprite>();
    const engine::Vec3 at = inkpot.Position();
    return {at.x, at.y + (sprite ? sprite->dimensions.y / 2.0f : 0.0f), at.z};
}

void TaskInputTextScript::PlacePenRest()
{
    const engine::Vec3 mouth = InkpotMouth();
    pelInputText->SetCursorIdlePos(mouth);
    pelInputText->SetCursorIdleVia(engine::Vec2{mouth.x, mouth.y - penTurnDepth});
}

void TaskInputTextScript::PlaceRim(float fieldTop, float fieldHeight, float seconds)
{
    if (!fieldRim) return;
    fieldRim->SetSize({FieldWidth() + 2.0f * rimWidth, fieldHeight + 2.0f * rimWidth});
    // Its holder stands at the field's top edge, just behind the field, and moves as the field
    // does, so that the two stay together while they move.
    engine::Object& holder = *fieldRim->GetObject().Parent();
    if (seconds <= 0.0f)
        holder.SetLocalPosition({0.0f, fieldTop, fieldDepth + 0.5f});
    else
        engine::TweenManager::Of(GetWorld()).LocalMoveY(holder, fieldTop, seconds);
}

bool TaskInputTextScript::AnimHelper()
{
    // The idle hint only points at the way forward: writing is the child's own.
    if (!TaskScript::AnimHelper()) return false;
    HandHelper* hand = HandHelper::Instance();
    if (!IsAutoTestingByHelper() || !hand || !pelInputText)
    {
        TaskScreenEvents::pointAtForwardRequested.Raise(0.0f, false);
        return true;
    }
    // An automatic test writes a sample answer the way a child does: a tap on the field, typing
    // on the keyboard, the keyboard closed.
    // The field hangs from its top edge: the hand taps its middle, well inside it.
    const engine::Vec3 top = pelInputText->GetObject().Position();
    const engine::Vec3 field{top.x, top.y - pelInputText->Size().y / 2.0f, top.z};
    const engine::Handle<TaskInputTextScript> self(this);
    hand->AnimHelper(field, field, field, "move1(0.5);click(0.3);call(type);pause(0.5);call(close)", true,
                     [self](const std::string& command)
                     {
                         TaskInputTextScript* screen = self.Get();
                         if (!screen || !screen->pelInputText) return;
                         if (command == "type")
                         {
                             if (DesktopActivity* activity = DesktopActivity::Current())
                                 if (SoftKeyboard* keyboard = activity->keyb())
                                     keyboard->Type(autoTestAnswer);
                         }
                         else if (command == "close")
                         {
                             screen->pelInputText->CloseKeyb();
                         }
                     });
    return true;
}

void TaskInputTextScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskInputTextResult>(task->taskId);
    saved->text = pelInputText ? pelInputText->allText1 : std::u16string();
    if (saved->text->size() > leaveMinimum && currStatus == TaskResult::Status::FullyViewed)
    {
        currStatus = TaskResult::Status::Done;
        if (task->points > 0) SetShowStarScoreOnExit(true);
    }
    SaveCurrentResult(std::move(saved));
}

} // namespace pelluvia
