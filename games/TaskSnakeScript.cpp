#include "games/TaskSnakeScript.h"

#include "games/GameShapes.h"
#include "app/AppConstants.h"
#include "app/ColorUtils.h"
#include "app/EngineExtension.h"
#include "app/LetterForms.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "audio/AudioSoundControl.h"
#include "content/LessonResult.h"
#include "content/TaskChooseAnswersResult.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "scores/DiamondScorePanel.h"
#include "scores/Scores.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/framework/BestResult.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/CustomParticles.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/drawing/TaskUtilsAreas.h"
#include "ui/text/TextMarkup.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <queue>

namespace pelluvia
{

namespace
{

IPelText* Label(engine::Object& parent, std::string name, engine::Vec2 box, float minSize, float maxSize,
                const engine::Color& color, std::u16string_view text)
{
    IPelText* label = UTextCreate::CreateUiTextGO(&parent, std::move(name), false);
    if (!label) return nullptr;
    label->Init(box, minSize, maxSize, color, text, 4, {0.5f, 0.5f});
    // The board's letters are its game pieces: bold, so they read at a glance while the snake runs.
    label->SetFontStyle(engine::FontStyle::Bold);
    return label;
}

// The stones' three pale greys ("letterStone0" to "letterStone2"), light enough that the
// stones' dark brown letters read on each of them.
engine::Color StoneColor(int variant)
{
    static constexpr std::string_view colors[] = {"E6DCCA", "E1D5C1", "EFE8DC"};
    return ColorUtils::HexToColor(colors[std::clamp(variant, 0, 2)]);
}

} // namespace

// ---- creation ----

void TaskSnakeScript::InitOnAwake()
{
    TaskScript::InitOnAwake();
    if (!DeferCreationUntilUnderTask()) CreateScreen();
}

void TaskSnakeScript::Start()
{
    if (TakePendingCreation()) CreateScreen();
}

void TaskSnakeScript::CreateScreen()
{
    task = dynamic_cast<TaskChooseAnswers*>(InitCurrentTask());
    if (!task) return;
    if (task->answers.empty())
    {
        Dbg::LogWarning("No Answers! , quiting");
        Quit();
        return;
    }
    if (task->alphabet.empty())
    {
        Dbg::LogWarning("No alphabet! , quiting");
        Quit();
        return;
    }
    pEmitter = CustomParticles::CreateInstance(&GetObject(), "Textures/Particle_smoke");
    if (CustomParticles* smoke = pEmitter.Get())
    {
        smoke->PresetSmoke();
        smoke->SetColors(ColorUtils::HexToColor("F5CA6B35"), ColorUtils::HexToColor("F4AB3700"));
    }
    // A task without areas of its own gives the record the strip it needs and the board the
    // rest, as the lesson documents' own snakes do (the general defaults' even halves left a
    // small board of tiny stones between empty bands). The strip is as high on a tall window as
    // on a wide one: a share of the height left an empty band over a short board there.
    if (task->areas.empty() || (task->areas.size() == 1 && task->areas.front().name == "bubble"))
        task->areas =
            TaskAreasLayout::WithDefaultSplit(*task, PelluviaController::safeAspect, 88.0f,
                                              100.0f * recordStrip / PelluviaController::ScreenHeight);
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetAreas(areas); });
}

void TaskSnakeScript::SetAreas(std::vector<Task::Area>& areas)
{
    if (areas.empty()) return;
    const float p = PelluviaController::padding;
    colorOpenTag = std::string(UTextCreate::ColorOpenTag()) + "#E22100>";
    colorCloseTag = std::string(UTextCreate::ColorCloseTag());
    snakeBodyColor = ColorUtils::HexToColor("9D5593");
    snakeBodySdwColor = ColorUtils::HexToColor("CF8A27");
    snakeBodyTextColor = ColorUtils::HexToColor("FFB8F6");
    bool built = false;
    for (Task::Area& area : areas)
    {
        auto* object = static_cast<engine::Object*>(area.oArea);
        if (!object) continue;
        const engine::Vec2 size = TaskUtils::AreaSize(*object);
        // The title stands in front of the waiting veil on a light bar, where the veil would
        // otherwise dim the backdrop behind its letters.
        if (area.areaType == Task::AreaType::Title) GameShapes::TitleBar(*object, area.bgColor);
        if (area.name == "work")
        {
            // The caption reads on one line beside the number where the area is wide enough for
            // it, and breaks at its spaces only where it is not.
            std::string oneLine = Localization::Translate("BestResult");
            std::string broken = oneLine;
            std::replace(broken.begin(), broken.end(), ' ', '\n');
            std::replace(broken.begin(), broken.end(), '_', ' ');
            std::replace(oneLine.begin(), oneLine.end(), '_', ' ');
            bestResult = BestResult::Init("0", oneLine, 15, {});
            if (BestResult* counter = bestResult.Get())
            {
                counter->GetObject().SetParent(object, false);
                counter->SetBackColor(ColorUtils::HexToColor("5B3727"));
                // Light letters: on the dark plate the default grey hardly reads.
                counter->SetCounterColor(ColorUtils::Theme(PelluviaColors::White));
                counter->SetBestResultColor(ColorUtils::Theme(PelluviaColors::White));
                // Bold, as the board's letters: the light face's thin strokes blur on the small
                // plate; the plate is laid out again for the wider letters.
                if (IPelText* number = counter->Counter()) number->SetFontStyle(engine::FontStyle::Bold);
                if (engine::Object* holder = counter->BestResultHolder())
                    if (engine::Object* text = holder->FindChild("BestResultString"))
                        if (IPelText* captionText = text->GetComponent<IPelText>())
                        {
                            captionText->SetFontStyle(engine::FontStyle::Bold);
                            counter->SetBestResultFontSize(BestResult::brFontSize);
                        }
                // Measured with a record of two digits, as the caption reads once loaded.
                counter->SetBestResultText(oneLine + ": 00");
                bestResString = counter->Size().x <= size.x - 4.0f * p ? oneLine : broken;
                counter->SetBestResultText(bestResString);
                // Half a padding under the area's top, clear of the title's bar above, and in
                // front of the board's grass and word frame, which reach up into a short work
                // area: the record shown at the end stays readable.
                counter->GetObject().SetLocalPosition(
                    {0.0f, size.y / 2.0f - counter->Size().y / 2.0f - 0.5f * p, -8.0f});
            }
        }
        else if (area.name == "work2")
        {
            if (PelSprite* sprite = object->GetComponent<PelSprite>())
            {
                engine::Color c = sprite->Color();
                c.a = 0.0f;
                sprite->SetColor(c);
            }
            int columns = task->colNum;
            int rows = task->rowNum;
            if (size.y > 0.0f) SnakeBoard::FitToAspect(columns, rows, size.x / size.y);
            std::vector<std::u16string> words;
            for (const Answer& answer : task->answers)
                words.push_back(EngineExtension::ToUpperS(TextUtils::Trim(answer.text)));
            std::vector<std::size_t> order(words.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            if (task->shuffleAnswers) TaskUtils::ShuffleArray(order);
            std::vector<std::u16string> shuffled;
            for (std::size_t i : order)
                shuffled.push_back(words[i]);
            board = std::make_unique<SnakeBoard>(columns, rows, EngineExtension::ToUpperS(task->alphabet),
                                                 std::move(shuffled), TaskUtils::rnd());
            task->SetAnswerStarsCount(static_cast<int>(board->Words().size()));
            // The board's border stands a padding out of the grid on every side: the grid
            // keeps two paddings from the area's edges, so that border and stones stay clear of
            // the window's edges where the area fills the width.
            CreateGrid(columns, rows, *object,
                       {std::max(size.x - 4.0f * p, 0.0f), std::max(size.y - 4.0f * p, 0.0f)});
            CreateSnake();
            std::u16string first;
            if (!board->Words().front().empty()) first.push_back(board->Words().front().front());
            for (int i = 0; i < 4; ++i)
                first.push_back(board->RandomLetter());
            UpdateGridContent(first);
            // The word to collect stands on its frame while "Play" waits, so that the child knows
            // what to look for before the snake starts; its voice-over comes with the start.
            ShowWord(board->Words().front());
            CreatePlayButton(*object);
            buttonOverlay = TaskUtils::CreatePanel(
                object, {0.0f, 0.0f, -49.0f},
                {1.1f * PelluviaController::ScreenWidth, 2.0f * PelluviaController::ScreenHeight}, 1.0f,
                PelluviaColors::BlackTransp);
            if (engine::Object* overlay = buttonOverlay.Get()) overlay->SetName("buttonOverlay");
            built = true;
        }
    }
    if (!built)
    {
        Dbg::LogWarning("TaskSnakeScript: no work2 area, quiting");
        Quit();
        return;
    }
    if (engine::Object* overlay = buttonOverlay.Get()) LiftOverVeil(overlay->Position().z);
    delay = 1.2f - 0.1f * static_cast<float>(Settings::LevelOfDifficulty());
    std::erase_if(task->hintsProp,
                  [](const HintsPanel::HintProp& hint)
                  {
                      return hint.name != HintsPanel::HintButtonName::HelpText &&
                             hint.name != HintsPanel::HintButtonName::BibleHint;
                  });
    storedResult = dynamic_cast<TaskChooseAnswersResult*>(LessonResult::GetTaskResult(task));
    LoadResult();
    SetTask();
}

void TaskSnakeScript::LiftOverVeil(float veilZ)
{
    // The veil dims the board under "Play"; the title, the record and the board's pieces are
    // what the child reads before starting, so they stand in front of it in their full colours.
    BestResult* counter = bestResult.Get();
    for (engine::Object* object : {HeaderArea(), counter ? &counter->GetObject() : nullptr})
    {
        if (!object) continue;
        const engine::Vec3 at = object->Position();
        if (at.z > veilZ - overVeil) object->SetPosition({at.x, at.y, veilZ - overVeil});
    }
    // The pieces move by one depth, so that the head stays in front of its neighbours' stones.
    std::vector<engine::Object*> pieces{head.Get()};
    for (const auto& column : gridItems)
        for (const auto& stone : column)
            pieces.push_back(stone.Get());
    const engine::Object* anyStone = pieces.size() > 1 ? pieces[1] : nullptr;
    if (!anyStone) return;
    const float lift = std::min(veilZ - overVeil - anyStone->Position().z, 0.0f);
    float nearest = veilZ;
    for (engine::Object* piece : pieces)
    {
        if (!piece) continue;
        const engine::Vec3 at = piece->Position();
        piece->SetPosition({at.x, at.y, at.z + lift});
        nearest = std::min(nearest, at.z + lift);
    }
    // "Play" stays in front of the stones and the head next to it.
    if (engine::Object* play = StartButtonObject())
    {
        const engine::Vec3 at = play->Position();
        play->SetPosition({at.x, at.y, std::min(at.z, nearest - overVeil)});
    }
}

void TaskSnakeScript::LowerPieces()
{
    // The word frame goes back behind the record, which a short work area stands over the frame.
    if (engine::Object* frame = wordBorder.Get())
    {
        const engine::Vec3 at = frame->LocalPosition();
        frame->SetLocalPosition({at.x, at.y, wordFramePlayZ});
    }
    if (engine::Object* headObj = head.Get())
    {
        const engine::Vec3 at = headObj->LocalPosition();
        headObj->SetLocalPosition({at.x, at.y, headZ});
    }
    for (const auto& column : gridItems)
        for (const auto& stone : column)
            if (engine::Object* piece = stone.Get())
            {
                const engine::Vec3 at = piece->LocalPosition();
                piece->SetLocalPosition({at.x, at.y, stoneZ});
            }
}

engine::Vec3 TaskSnakeScript::CellLocal(SnakeBoard::Cell cell, float z) const
{
    const float c = cellSize.x;
    const float w = c * static_cast<float>(board->Columns());
    const float h = c * static_cast<float>(board->Rows());
    return {c * static_cast<float>(cell.x) + c / 2.0f - w / 2.0f,
            h / 2.0f - c / 2.0f - c * static_cast<float>(cell.y), z};
}

engine::Vec3 TaskSnakeScript::CellWorld(SnakeBoard::Cell cell) const
{
    const engine::Object* board_ = grid.Get();
    if (!board_ || !board) return engine::Vec3(0.0f);
    return board_->TransformPoint(CellLocal(cell, stoneZ));
}

engine::Object* TaskSnakeScript::Stone(SnakeBoard::Cell cell) const
{
    if (!board || !board->InBoard(cell)) return nullptr;
    return gridItems[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)].Get();
}

engine::Object* TaskSnakeScript::GridObject() const
{
    return grid.Get();
}

engine::Object* TaskSnakeScript::HeadObject() const
{
    return head.Get();
}

engine::Object* TaskSnakeScript::StartButtonObject() const
{
    ButtonS_UI* button = startButton.Get();
    return button ? &button->GetObject() : nullptr;
}

void TaskSnakeScript::CreateGrid(int columns, int rows, engine::Object& parent, engine::Vec2 size)
{
    const float p = PelluviaController::padding;
    // The ground reaches a padding past the cells on every side, so that a stone in an outer row
    // stands on the ground, not on its edge; the cells give that margin up from the area.
    const float c = std::min((size.x - 2.0f * p) / static_cast<float>(columns),
                             (size.y - 2.0f * p) / static_cast<float>(rows));
    cellSize = {c, c};
    const float w = c * static_cast<float>(columns);
    const float h = c * static_cast<float>(rows);
    engine::Object& board_ = GetWorld().CreateObject("snakeGameGrid", &parent);
    grid = &board_;
    // The frame: a wooden border with a strip of grass on top holding the word label. The border
    // and the ground are solid panels, so they lie behind the stones (z -1) and the snake.
    const engine::Vec2 border{4.0f * p + w, 4.0f * p + h + 52.0f};
    GameShapes::Panel(board_, "border", {0.0f, 26.0f, 0.0f}, border, ColorUtils::HexToColor("7A4A2A"), 0.6f);
    GameShapes::Panel(board_, "grass", {0.0f, border.y / 2.0f + 1.65f * p, -5.5f}, {border.x, 6.0f * p},
                      ColorUtils::HexToColor("6BA539"), 0.6f);
    // While "Play" waits the word frame stands in front of the veil that dims the board: the
    // word to collect is what the child reads before starting, so it keeps its full colours.
    if (engine::Object* frame =
            GameShapes::Panel(board_, "wordBorder", {0.0f, border.y / 2.0f, wordFrameWaitZ}, {200.0f, 60.0f},
                              ColorUtils::HexToColor("5B3727"), 0.8f))
    {
        wordBorder = frame;
        wordForCollect = Label(*frame, "Word", {0.75f * size.x, 60.0f}, 30.0f, 50.0f,
                               ColorUtils::pelluviaColors[PelluviaColors::White], u"");
        if (wordForCollect)
        {
            wordForCollect->Object().SetLocalPosition({0.0f, 0.0f, -0.5f});
            // A word longer than its frame runs onto the grass: the white letters stand on a dark
            // outline of the frame's colour.
            wordForCollect->SetOutline(ColorUtils::DarkOutlineOf(ColorUtils::HexToColor("5B3727")));
        }
    }
    GameShapes::Panel(board_, "stones", {0.0f, 0.0f, -0.5f}, {w + 2.0f * p, h + 2.0f * p},
                      ColorUtils::HexToColor(groundHex), 0.0f);
    gridItems.assign(static_cast<std::size_t>(columns), {});
    for (auto& column : gridItems)
        column.resize(static_cast<std::size_t>(rows));
    const float stoneSize = 80.0f * (c * 0.9f / 80.0f);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
        {
            engine::Object* stone =
                GameShapes::Panel(board_, "item" + std::to_string(y * columns + x), CellLocal({x, y}, stoneZ),
                                  {stoneSize, stoneSize}, StoneColor(0), 1.0f);
            if (!stone) continue;
            auto& box = stone->AddComponent<engine::BoxCollider>();
            box.size = {stoneSize, stoneSize, 1.0f};
            if (IPelText* letter = Label(*stone, "letter", {0.72f * c, 0.72f * c}, 18.0f, 40.0f,
                                         ColorUtils::pelluviaColors[PelluviaColors::DarkBrown],
                                         LetterForms::Isolated(board->RandomLetter())))
            {
                letter->Object().SetLocalPosition({0.0f, 0.0f, -0.5f});
                letter->SetOutline(StoneColor(0));
            }
            stone->SetLocalScale(AppConstants::nearZeroVector);
            gridItems[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = stone;
        }
}

void TaskSnakeScript::CreateSnake()
{
    board->CreateSnake();
    bodySegments.clear();
    const SnakeBoard::Cell at = board->snake.headIdx;
    headSize = {0.9f * cellSize.x * 1.04f, 0.9f * cellSize.y * 1.04f};
    engine::Object* board_ = grid.Get();
    if (!board_) return;
    engine::Object& headObj = GetWorld().CreateObject("Head", board_);
    headObj.SetLocalPosition(CellLocal(at, headZ));
    // The head is drawn facing west: the eyes on its left half. A pale rim lifts the dark face
    // off the brown ground, where the face alone hardly showed (least of all under the veil).
    GameShapes::Panel(headObj, "rim", {0.0f, 0.0f, 0.05f}, headSize + engine::Vec2(headRim),
                      ColorUtils::HexToColor(headRimHex), 1.0f);
    GameShapes::Panel(headObj, "face", {0.0f, 0.0f, 0.0f}, headSize, ColorUtils::HexToColor("7E3C75"), 1.0f);
    for (float dy : {-0.2f, 0.2f})
    {
        engine::Object* eye =
            GameShapes::Panel(headObj, "eye", {-0.2f * headSize.x, dy * headSize.y, -0.1f}, 0.24f * headSize,
                              ColorUtils::pelluviaColors[PelluviaColors::White], 1.0f);
        if (eye)
            GameShapes::Panel(*eye, "pupil", {-0.25f * 0.24f * headSize.x, 0.0f, -0.1f}, 0.12f * headSize,
                              ColorUtils::HexToColor("1E1E1E"), 1.0f);
    }
    head = &headObj;
    TurnHead();
    engine::Object& bombObj = GetWorld().CreateObject("Bomb", board_);
    GameShapes::Panel(bombObj, "ball", {0.0f, 0.0f, 0.0f}, 0.8f * headSize, ColorUtils::HexToColor("2B2B33"),
                      1.0f);
    GameShapes::Panel(bombObj, "fuse", {0.25f * headSize.x, 0.35f * headSize.y, -0.1f}, 0.22f * headSize,
                      ColorUtils::HexToColor("F05A28"), 1.0f);
    bombObj.SetLocalScale(AppConstants::nearZeroVector);
    bombObj.SetActive(false);
    bomb = &bombObj;
}

void TaskSnakeScript::CreatePlayButton(engine::Object& area)
{
    const std::string caption = Localization::Translate("Play");
    const auto make = [&](float width)
    {
        startButton = ButtonS_UI::CreateButtonS(&area, {0.0f, 0.0f, -50.0f}, ButtonTypes::NoIcon,
                                                {width, 100.0f}, ButtonColors::Red, caption, 15.0f, 45);
        return startButton.Get();
    };
    // A bold caption without the buttons' usual dark rim: the white word reads on the red body
    // by itself, and a thin rim round it on the veiled board only made its letters look ragged.
    const auto plain = [](IPelText& label)
    {
        label.SetFontStyle(engine::FontStyle::Bold);
        label.SetOutline(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    };
    ButtonS_UI* button = make(100.0f);
    IPelText* text = button ? button->ButtonTextObj() : nullptr;
    if (!text) return;
    plain(*text);
    // The caption keeps its size and a margin inside the button's rounded body: a word fitted
    // to a box as wide as the body touched its edges, and a long one shrank to a size hard to
    // read. A word too wide for the 100-unit button gets a wider one, its white rim drawn round
    // the wider body (a little slack: the fit steps down at the very width of the word).
    text->SetTextContainerSize({playButtonMaxWidth, 2.0f * playCaptionFont});
    text->FontSize(playCaptionFont);
    const float width =
        std::clamp(text->PreferredWidth() + 2.0f + 2.0f * playCaptionMargin, 100.0f, playButtonMaxWidth);
    if (width > 100.0f)
    {
        GetWorld().DestroyImmediate(button->GetObject());
        button = make(width);
        text = button ? button->ButtonTextObj() : nullptr;
        if (!text) return;
        plain(*text);
    }
    text->SetTextContainerSize({width - 2.0f * playCaptionMargin, 1.6f * playCaptionFont});
    text->FontSize(playCaptionFont, playCaptionMinFont);
}

void TaskSnakeScript::PlaySound(engine::AudioClip* clip) const
{
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && clip)
        sound->PlayNewAudioOnce(clip);
}

void TaskSnakeScript::UpdateGridContent(std::u16string_view lettersToShow)
{
    const SnakeBoard::Placements placements = board->UpdateGridContent(lettersToShow);
    AudioSoundControl* sound = PelluviaController::soundControl.Get();
    for (const SnakeBoard::Placement& placed : placements.placed)
    {
        if (placed.bomb)
        {
            if (engine::Object* bombObj = bomb.Get())
            {
                const engine::Vec3 at = CellLocal(placed.cell, -10.0f);
                bombObj->SetLocalPosition({at.x + 2.0f, at.y + 2.0f, at.z});
                bombObj->SetActive(true);
                bombObj->SetLocalScale(AppConstants::nearZeroVector);
                engine::TweenManager::Of(GetWorld())
                    .Scale(*bombObj, 1.0f, 0.3f)
                    .SetEase(engine::Ease::OutBounce);
            }
        }
        else if (engine::Object* stone = Stone(placed.cell))
        {
            if (IPelText* letter = stone->FindChild("letter")
                                       ? stone->FindChild("letter")->GetComponent<IPelText>()
                                       : nullptr)
            {
                letter->SetText(LetterForms::Isolated(placed.letter));
                // The letter's outline is its stone's colour: unseen on the stone, it keeps the
                // letter readable while the stone grows in over the dark board.
                letter->SetOutline(StoneColor(placed.variant));
            }
            if (PelSprite* sprite = stone->GetComponent<PelSprite>())
                sprite->SetColor(StoneColor(placed.variant));
            stone->SetLocalScale(AppConstants::nearZeroVector);
            engine::TweenManager::Of(GetWorld()).Scale(*stone, 1.0f, 0.3f).SetEase(engine::Ease::OutBounce);
        }
        if (sound) PlaySound(sound->bubbleApear);
    }
    if (placements.boardFull) StopPlay();
}

// ---- the step and the input ----

void TaskSnakeScript::Update()
{
    if (IsPaused() || !IsLoaded() || !board) return;
    UpdateHelper(true);
    if (!userCanPlay)
    {
        if (ButtonS_UI* button = startButton.Get(); button && !isEnded && button->IsUpCheckOnce())
            StartPlay();
        return;
    }
    time += GetWorld().GetTime().deltaTime;
    if (time > delay / board->snake.speed)
    {
        time = 0.0f;
        MoveSnake();
        if (userCanPlay && board->Random(1000) >= 996)
            UpdateGridContent(std::u16string(1, board->RandomLetter()));
        if (haveTap)
        {
            const engine::Vec3 pointer = InputS::mousePosition();
            firstPos = {pointer.x, pointer.y};
        }
        canSpeedUp = false;
        return;
    }
    StepInput();
    if (!userCanPlay) return;
    if (board->CanEat()) EatStone();
    if (engine::Object* bombObj = bomb.Get(); bombObj && bombObj->ActiveSelf() && board->TakeBomb())
    {
        bombObj->SetActive(false);
        CutWorm(0.5f);
    }
}

void TaskSnakeScript::StepInput()
{
    const engine::Vec3 pointer = InputS::mousePosition();
    const engine::Vec2 at{pointer.x, pointer.y};
    const auto lengthSq = [](engine::Vec2 v) { return v.x * v.x + v.y * v.y; };
    if (InputS::GetMouseButtonDown(0))
    {
        haveTap = true;
        canSpeedUp = true;
        firstPos = at;
    }
    else if (InputS::GetMouseButtonUp(0))
    {
        haveTap = false;
        if (lengthSq(deltaPos) > moveTreshold && canSpeedUp) time = 10.0f;
    }
    else if (haveTap)
    {
        deltaPos = at - firstPos;
        if (lengthSq(deltaPos) > moveTreshold) UpdateDirection(deltaPos.x, deltaPos.y, false);
    }
    else
    {
        const engine::Input& input = GetWorld().GetInput();
        if (input.GetKeyDown(engine::Key::UpArrow))
            UpdateDirection(0.0f, 1.0f, true);
        else if (input.GetKeyDown(engine::Key::DownArrow))
            UpdateDirection(0.0f, -1.0f, true);
        else if (input.GetKeyDown(engine::Key::LeftArrow))
            UpdateDirection(-1.0f, 0.0f, true);
        else if (input.GetKeyDown(engine::Key::RightArrow))
            UpdateDirection(1.0f, 0.0f, true);
    }
}

bool TaskSnakeScript::UpdateDirection(float dx, float dy, bool doMove)
{
    if (!board || !board->UpdateDirection(dx, dy)) return false;
    TurnHead();
    if (doMove) time = 10.0f;
    return true;
}

void TaskSnakeScript::TurnHead()
{
    engine::Object* headObj = head.Get();
    if (!headObj || !board) return;
    engine::Vec3 scale = headObj->LocalScale();
    const Direction d = board->snake.direction;
    if (d == Direction::E) scale.x = -1.0f;
    if (d == Direction::W) scale.x = 1.0f;
    headObj->SetLocalScale(scale);
    const float rotation = d == Direction::N   ? -(60.0f * scale.x)
                           : d == Direction::S ? 60.0f * scale.x
                                               : 0.0f;
    headObj->SetLocalEulerAngles({0.0f, 0.0f, rotation});
}

void TaskSnakeScript::MoveSnake()
{
    const SnakeBoard::Step step = board->MoveSnake();
    if (step.cantMove)
    {
        Dbg::Log("SNAKE CAN'T MOVE!!!");
        StopPlay();
        return;
    }
    if (engine::Object* headObj = head.Get())
    {
        headObj->SetLocalPosition(CellLocal(step.to, headZ));
        if (CustomParticles* smoke = pEmitter.Get())
        {
            const engine::Vec3 at = headObj->Position();
            smoke->GetObject().SetPosition({at.x, at.y, at.z - 3.0f});
        }
    }
    if (step.segmentAdded) CreateSnakeSegment(step.from, step.to);
    if (step.tailRemoved && !bodySegments.empty())
    {
        if (engine::Object* tail = bodySegments.front().Get()) GetWorld().Destroy(*tail, 0.001f);
        bodySegments.pop_front();
    }
    RelabelSegments();
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get()) PlaySound(sound->toggling);
    if (step.bitten) StopPlay();
}

void TaskSnakeScript::CreateSnakeSegment(SnakeBoard::Cell from, SnakeBoard::Cell to)
{
    engine::Object* board_ = grid.Get();
    if (!board_) return;
    const engine::Vec3 a = CellLocal(from, -3.0f);
    const engine::Vec3 b = CellLocal(to, -3.0f);
    const bool vertical = from.x == to.x;
    const engine::Vec2 size = vertical ? engine::Vec2{headSize.x, 2.0f * headSize.y - 4.0f}
                                       : engine::Vec2{2.0f * headSize.x - 4.0f, headSize.y};
    engine::Object* segment =
        GameShapes::Panel(*board_, "segment", {(a.x + b.x) / 2.0f - 2.0f, (a.y + b.y) / 2.0f + 2.0f, -3.0f},
                          size, snakeBodyColor, 1.0f);
    if (!segment) return;
    GameShapes::Panel(*segment, "shadow", {4.0f, -5.0f, 1.0f}, size, snakeBodySdwColor, 1.0f);
    if (IPelText* letter = Label(*board_, "letter", {0.72f * cellSize.x, 0.72f * cellSize.y}, 18.0f, 40.0f,
                                 snakeBodyTextColor, u""))
    {
        // The pale pink letter on the purple body stands on a dark outline of the body's colour.
        letter->SetOutline(ColorUtils::DarkOutlineOf(snakeBodyColor));
        const engine::Vec3 at = CellLocal(from, -4.0f);
        letter->Object().SetLocalPosition({at.x - 1.0f, at.y + 1.0f, -4.0f});
        letter->Object().SetParent(segment, true);
    }
    bodySegments.push_back(segment);
}

void TaskSnakeScript::RelabelSegments()
{
    const std::u16string& eaten = board->snake.eatenLetters;
    for (std::size_t i = 0; i < bodySegments.size(); ++i)
    {
        engine::Object* segment = bodySegments[i].Get();
        engine::Object* letterObj = segment ? segment->FindChild("letter") : nullptr;
        IPelText* letter = letterObj ? letterObj->GetComponent<IPelText>() : nullptr;
        if (letter) letter->SetText(i < eaten.size() ? LetterForms::Isolated(eaten[i]) : u"");
    }
}

void TaskSnakeScript::EatStone()
{
    engine::Object* stone = Stone(board->snake.headIdx);
    const SnakeBoard::Eaten eaten = board->Eat();
    AudioSoundControl* sound = PelluviaController::soundControl.Get();
    if (eaten.wordBroken && sound) PlaySound(sound->failureClip);
    HighlightCurrentWord();
    if (eaten.wordCompleted)
    {
        if (sound) PlaySound(sound->successClip);
        UpdateCurrentWord(board->currentWordIdx);
        SetSelectedAnswCount(board->currentWordIdx);
        NotifyOnNewAnswerGiven(false, false);
    }
    ScoreCount(eaten.points, 0.5f);
    smokeCo.Stop();
    smokeCo = StartRoutine(SmokeStart());
    if (stone)
    {
        // A stone eaten while it still grows in would otherwise grow back under the snake.
        engine::TweenManager::Of(GetWorld()).Kill(*stone);
        stone->SetLocalScale(AppConstants::nearZeroVector);
    }
    UpdateGridContent(eaten.newLetters);
}

void TaskSnakeScript::CutWorm(float percent)
{
    const int n = board->CutWorm(percent);
    for (int i = 0; i < n && !bodySegments.empty(); ++i)
    {
        if (engine::Object* tail = bodySegments.front().Get()) GetWorld().Destroy(*tail, 0.001f);
        bodySegments.pop_front();
    }
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get()) PlaySound(sound->magicMallet);
}

// ---- the word and the counter ----

void TaskSnakeScript::UpdateCurrentWord(int wordIdx)
{
    board->UpdateCurrentWord(wordIdx);
    if (wordIdx >= 0 && wordIdx < static_cast<int>(task->answers.size()))
    {
        const std::string& voice = task->answers[static_cast<std::size_t>(wordIdx)].imageSoundPath;
        if (!voice.empty()) playVoiceover4Answer(voice);
    }
    ShowWord(board->currentWord);
}

void TaskSnakeScript::ShowWord(std::u16string_view word)
{
    if (!wordForCollect) return;
    wordForCollect->SetText(engine::Utf::ToUtf16(colorOpenTag + colorCloseTag) + std::u16string(word));
    if (engine::Object* frame = wordBorder.Get())
        if (PelSprite* sprite = frame->GetComponent<PelSprite>())
        {
            const engine::Vec2 now = sprite->Size();
            const float target = std::max(150.0f, wordForCollect->PreferredWidth()) + now.y;
            GetWorld().GetOrAddSystem<engine::TweenManager>().To<float>(
                *this, [sprite] { return sprite->Size().x; },
                [sprite, now](float w) {
                    sprite->SetSize({w, now.y});
                },
                target, 0.3f);
        }
}

void TaskSnakeScript::HighlightCurrentWord()
{
    if (!wordForCollect || board->snake.eatenLetters.empty()) return;
    std::u16string plain = TextMarkup::RemoveTags(wordForCollect->Text());
    if (plain.empty()) return;
    const std::size_t rest = std::min(plain.size(), board->currentWord.size());
    plain.insert(plain.size() - rest, engine::Utf::ToUtf16(colorCloseTag));
    wordForCollect->SetText(engine::Utf::ToUtf16(colorOpenTag) + plain);
}

void TaskSnakeScript::ScoreCount(int addScore, float duration)
{
    const int before = diamondsReward;
    diamondsReward += addScore;
    if (BestResult* counter = bestResult.Get()) counter->IncreaseCounter(before, diamondsReward, duration);
}

engine::Routine TaskSnakeScript::SmokeStart()
{
    if (CustomParticles* smoke = pEmitter.Get()) smoke->Play();
    co_await engine::WaitSeconds(0.1f);
    if (CustomParticles* smoke = pEmitter.Get()) smoke->Stop();
    smokeCo = {};
}

// ---- start and end ----

void TaskSnakeScript::StartPlay()
{
    if (userCanPlay || isEnded) return;
    auto& tweens = engine::TweenManager::Of(GetWorld());
    if (ButtonS_UI* button = startButton.Get())
    {
        engine::Object& object = button->GetObject();
        tweens.Scale(object, AppConstants::nearZeroVector, 0.3f)
            .OnComplete([&object] { object.SetActive(false); });
    }
    userCanPlay = true;
    UpdateCurrentWord(board->currentWordIdx);
    // The word and the pieces stay in front of the veil while it fades, and go back to their
    // depths once it is gone: the first step comes only after that.
    engine::Object* overlay = buttonOverlay.Get();
    PelSprite* veil = overlay ? overlay->GetComponent<PelSprite>() : nullptr;
    if (veil)
    {
        const engine::Handle<TaskSnakeScript> self(this);
        veil->DoFade(0.0f, 0.3f,
                     [overlay, self]
                     {
                         overlay->SetActive(false);
                         if (TaskSnakeScript* screen = self.Get()) screen->LowerPieces();
                     });
    }
    else
        LowerPieces();
    TaskScreenEvents::Scene scene;
    TaskScreenEvents::sceneAsked.Raise(scene);
    if (scene.donePanelShown) TaskScreenEvents::donePanelHideRequested.Raise(0.2f, false);
    if (HandHelper* hand = HandHelper::isGameObject(); hand && !IsAutoTestingByHelper())
        hand->Show({-2.0f * PelluviaController::ScreenWidth, 0.0f, PelluviaController::handPosZ}, {0, 0, 0});
    // A replay from the done panel: the bar's row returns to the task's.
    TaskScreenEvents::naviBarDoneModeRequested.Raise(false);
}

void TaskSnakeScript::StopPlay()
{
    if (isEnded) return;
    userCanPlay = false;
    isEnded = true;
    const int best = LessonResult::currentLessonResult && task
                         ? LessonResult::currentLessonResult->GetTaskBestResult(task->taskId)
                         : 0;
    if (BestResult* counter = bestResult.Get(); counter && diamondsReward > best)
    {
        engine::Object& widget = counter->GetObject();
        widget.SetLocalScale(AppConstants::nearZeroVector);
        engine::TweenManager::Of(GetWorld()).Scale(widget, 0.65f, 0.3f);
        // The count of the last letter would write its number over the record.
        counter->StopCounting();
        counter->SetFlags(BestResult::CounterDefault);
        counter->SetCounterText(Localization::Translate("newrecord") + "! " + std::to_string(diamondsReward));
    }
    StartRoutine(RewardIE());
}

engine::Routine TaskSnakeScript::RewardIE()
{
    co_await engine::WaitSeconds(0.1f);
    // A game's diamonds reach the language total once per task result: a replay of a task
    // already done shows its count and best value but grants nothing more.
    if (CurrStatusFromResult() != TaskResult::Status::Done && currStatus != TaskResult::Status::Done)
    {
        if (Scores* scores = Scores::currLangScores)
            scores->SetCurrentLangTotalAdditionalScore(scores->CurrentLangTotalAdditionalScore() +
                                                       diamondsReward);
        if (DiamondScorePanel* panel = DiamondScorePanel::Instance())
            panel->AddAdditionalScore(diamondsReward);
    }
    co_await engine::WaitSeconds(1.5f);
    SetSelectedAnswCount(currentTask ? currentTask->AnswerStarsCount() : 0);
    NotifyOnNewAnswerGiven(true, false);
}

// ---- result ----

void TaskSnakeScript::LoadResult()
{
    if (storedResult) currStatus = storedResult->status();
    const int best = LessonResult::currentLessonResult && task
                         ? LessonResult::currentLessonResult->GetTaskBestResult(task->taskId)
                         : 0;
    if (BestResult* counter = bestResult.Get())
        counter->SetBestResultText(bestResString + ": " + std::to_string(best));
}

void TaskSnakeScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    if (task->answers.empty()) return;
    auto saved = std::make_unique<TaskChooseAnswersResult>(task->taskId);
    if (storedResult && storedResult->answerIds) saved->answerIds = storedResult->answerIds;
    if (board && board->currentWordIdx == 0) SetViewed();
    saved->currentBestResult = diamondsReward;
    SaveCurrentResult(std::move(saved));
}

// ---- the automatic test ----

bool TaskSnakeScript::AnimHelper()
{
    if (!TaskScript::AnimHelper()) return false;
    // The game has no hand demonstration; the automatic test plays it by scripted input.
    if (HandHelper::IsInAutoTest() && IsAutoTestingByHelper() && !autoPlayCo.IsRunning() && !isEnded)
        autoPlayCo = StartRoutine(AutoPlayIe());
    return true;
}

SnakeBoard::Direction TaskSnakeScript::PlanDirection() const
{
    // Breadth-first from the head to the nearest stone with the next letter of the word (any
    // letter once the words are done), around the body and the bomb.
    const SnakeBoard& b = *board;
    const char16_t wanted = b.currentWord.empty() ? 0 : b.currentWord.front();
    const int n = b.GridItemsCount();
    std::vector<int> first(static_cast<std::size_t>(n), -1);
    std::queue<SnakeBoard::Cell> open;
    const auto index = [&b](SnakeBoard::Cell c) { return c.y * b.Columns() + c.x; };
    const auto passable = [&b](SnakeBoard::Cell c)
    {
        if (!b.InBoard(c) || c == b.bombIdx) return false;
        return !b.IsBody(c) ||
               (!b.snake.bodyIdxs.empty() && c == b.snake.bodyIdxs.front() && !b.eatSomething);
    };
    const Direction all[] = {Direction::N, Direction::E, Direction::S, Direction::W};
    std::vector<bool> seen(static_cast<std::size_t>(n), false);
    seen[static_cast<std::size_t>(index(b.snake.headIdx))] = true;
    for (Direction d : all)
    {
        if (b.snake.prevDirection != Direction::Z && d == SnakeBoard::Opposite(b.snake.prevDirection))
            continue;
        const SnakeBoard::Cell c = SnakeBoard::Neighbour(b.snake.headIdx, d);
        if (!passable(c)) continue;
        seen[static_cast<std::size_t>(index(c))] = true;
        first[static_cast<std::size_t>(index(c))] = static_cast<int>(d);
        open.push(c);
    }
    while (!open.empty())
    {
        const SnakeBoard::Cell c = open.front();
        open.pop();
        const char16_t letter = b.LetterAt(c);
        if (letter != 0 && (wanted == 0 || SnakeBoard::SameLetter(letter, wanted)))
            return static_cast<Direction>(first[static_cast<std::size_t>(index(c))]);
        for (Direction d : all)
        {
            const SnakeBoard::Cell next = SnakeBoard::Neighbour(c, d);
            if (!passable(next) || seen[static_cast<std::size_t>(index(next))]) continue;
            seen[static_cast<std::size_t>(index(next))] = true;
            first[static_cast<std::size_t>(index(next))] = first[static_cast<std::size_t>(index(c))];
            open.push(next);
        }
    }
    // Nothing reachable: keep going while the way is free, else any free way.
    if (b.CheckDirection(b.snake.direction, 1)) return b.snake.direction;
    for (Direction d : all)
        if (b.CheckDirection(d, 1) && d != SnakeBoard::Opposite(b.snake.prevDirection)) return d;
    return b.snake.direction;
}

engine::Routine TaskSnakeScript::AutoPlayIe()
{
    // "Play" is pressed by the hand, as a child would.
    while (!userCanPlay && !isEnded)
    {
        HandHelper* hand = HandHelper::Instance();
        ButtonS_UI* button = startButton.Get();
        if (hand && button)
        {
            // The fingertip presses the body under the caption, so that the hand, which hangs
            // below its tip, leaves the word in sight.
            engine::Vec3 at = button->GetObject().Position();
            at.y -= 0.3f * button->Size().y * button->GetObject().LossyScale().y;
            hand->AnimHelper(at, at, at, "move1(0.3);click(0.3);", false);
        }
        for (int frame = 0; frame < 90 && !userCanPlay; ++frame)
            co_await engine::NextFrame();
    }
    // Then one swipe a step: press at the head, drag along the chosen way, release (the
    // release steps at once).
    const float reach = 0.3f * PelluviaController::ScreenHeight;
    while (userCanPlay && !isEnded)
    {
        const Direction d = PlanDirection();
        const engine::Vec3 from = head ? head->Position() : engine::Vec3(0.0f);
        const engine::Vec3 way{d == Direction::E   ? reach
                               : d == Direction::W ? -reach
                                                   : 0.0f,
                               d == Direction::N   ? reach
                               : d == Direction::S ? -reach
                                                   : 0.0f,
                               0.0f};
        InputS::SetSimulationMode(true);
        InputS::SetMousePosition({from.x, from.y});
        InputS::SetMouseButtonDown(0, true);
        InputS::SetMouseButton(0, true);
        co_await engine::NextFrame();
        InputS::SetMouseButtonDown(0, false);
        for (int frame = 0; frame < 2; ++frame)
        {
            InputS::SetMousePosition({from.x + way.x, from.y + way.y});
            co_await engine::NextFrame();
        }
        InputS::SetMouseButton(0, false);
        InputS::SetMouseButtonUp(0, true);
        co_await engine::NextFrame();
        InputS::SetMouseButtonUp(0, false);
        co_await engine::NextFrame();
    }
    autoPlayCo = {};
}

} // namespace pelluvia
