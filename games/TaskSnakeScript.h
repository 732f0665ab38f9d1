#pragma once

#include "games/SnakeBoard.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/RoutineHandle.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class BestResult;
class ButtonS_UI;
class CustomParticles;
class IPelText;
class PelSprite;
class TaskChooseAnswers;
class TaskChooseAnswersResult;

// The snake game of a choose_answers task in the snake view: a snake crawls over a board of
// stones in "work2" one cell every delay / speed seconds; the child steers it by swiping (or
// with the arrow keys) and it eats the letters it reaches. The task's words are collected in
// order: a letter earns 1 diamond, the last letter of a word the word's length + 1. The game
// starts with the "Play" button and ends when the snake cannot move, bites itself or no free
// cell is left for a letter; its diamonds then reach the language total (once per task result)
// and the task is done. The rules are SnakeBoard's; this screen shows them.
//
// Sizes are scene units, c the cell size and p PelluviaController::padding. Everything here
// runs on the main thread; the routines belong to the screen and end with it.
class TaskSnakeScript final : public TaskScript
{
public:
    using Direction = SnakeBoard::Direction;

    // The "Play" caption's font, and the margin it keeps from the button's rounded sides (a word
    // in a round button reads as filling it to the rim, so even "Play" makes it a pill, its
    // body showing more than a letter's height beside the word): the 100-unit button grows
    // wider for a word that would not fit so (a long word still shrinks, down to
    // playCaptionMinFont, rather than break).
    static constexpr float playCaptionFont = 36.0f;
    static constexpr float playCaptionMinFont = 24.0f;
    static constexpr float playCaptionMargin = 48.0f;
    // The widest the button grows, in units.
    static constexpr float playButtonMaxWidth = 260.0f;
    // The word frame's depth in the board, units: nearer than the veil (-49 in the work area)
    // while "Play" waits, and behind the record in play.
    static constexpr float wordFrameWaitZ = -56.0f;
    static constexpr float wordFramePlayZ = -6.0f;
    // How much nearer the camera than the waiting veil the title and the record stand, units.
    static constexpr float overVeil = 2.0f;
    // The stones' and the head's depths in the board in play, units: the body's segments lie
    // between them.
    static constexpr float stoneZ = -1.0f;
    static constexpr float headZ = -5.0f;
    // The head's pale rim: its colour and how much wider and taller than the face it is, units.
    static constexpr std::string_view headRimHex = "F6D3EE";
    static constexpr float headRim = 8.0f;
    // The board's ground, behind the stones.
    static constexpr std::string_view groundHex = "8C6B4A";
    // The height a task without areas of its own gives the record's strip, units: the record
    // and, under it, the board's grass and word frame reaching up out of the board's area.
    static constexpr float recordStrip = 160.0f;

    void InitOnAwake() override;
    void Start() override;
    void Update() override;
    bool AnimHelper() override;
    void OnInterruptHelper() override {}
    void SaveResult() override;

    // ---- read by tests ----
    const SnakeBoard* Board() const { return board.get(); }
    SnakeBoard* Board() { return board.get(); }
    bool UserCanPlay() const { return userCanPlay; }
    bool IsEnded() const { return isEnded; }
    int DiamondsReward() const { return diamondsReward; }
    float Delay() const { return delay; }
    engine::Object* GridObject() const;
    engine::Object* HeadObject() const;
    engine::Object* StartButtonObject() const;
    IPelText* WordLabel() const { return wordForCollect; }
    const BestResult* Record() const { return bestResult.Get(); }
    int SegmentCount() const { return static_cast<int>(bodySegments.size()); }
    // The world position of a cell's centre.
    engine::Vec3 CellWorld(SnakeBoard::Cell cell) const;

    // ---- the game's operations ----
    void StartPlay();
    void StopPlay();
    // One step of the snake with its segments, sounds and the end checks.
    void MoveSnake();
    // A swipe (dx, dy) or an arrow key; with doMove the snake steps in the next frame.
    bool UpdateDirection(float dx, float dy, bool doMove);

private:
    void CreateScreen();
    void SetAreas(std::vector<Task::Area>& areas);
    // Brings the title area, the record, the board's stones and head nearer the camera than the
    // veil at world depth veilZ, and Play in front of them.
    void LiftOverVeil(float veilZ);
    // Puts the word frame, the stones and the head back to their depths in the board in play.
    void LowerPieces();
    // The "Play" button in `area`: 100 x 100, wider when its caption needs it.
    void CreatePlayButton(engine::Object& area);
    void CreateGrid(int columns, int rows, engine::Object& parent, engine::Vec2 size);
    void CreateSnake();
    void UpdateGridContent(std::u16string_view lettersToShow);
    void CreateSnakeSegment(SnakeBoard::Cell from, SnakeBoard::Cell to);
    void RelabelSegments();
    void TurnHead();
    void EatStone();
    void CutWorm(float percent);
    void HighlightCurrentWord();
    void UpdateCurrentWord(int wordIdx);
    // The label shows `word`, its frame widening to it in 0.3 s.
    void ShowWord(std::u16string_view word);
    void ScoreCount(int addScore, float duration);
    void LoadResult();
    void StepInput();
    void PlaySound(engine::AudioClip* clip) const;
    engine::Vec3 CellLocal(SnakeBoard::Cell cell, float z) const;
    engine::Object* Stone(SnakeBoard::Cell cell) const;
    engine::Routine SmokeStart();
    engine::Routine RewardIE();
    // The automatic test's player: presses "Play" with the hand, then steers by swipes of
    // simulated input towards the next letter of the word (or any letter) until the game ends.
    engine::Routine AutoPlayIe();
    Direction PlanDirection() const;

    TaskChooseAnswers* task = nullptr;
    std::unique_ptr<SnakeBoard> board;
    engine::Handle<engine::Object> grid;
    // Stones by [column][row].
    std::vector<std::vector<engine::Handle<engine::Object>>> gridItems;
    engine::Vec2 cellSize{0.0f};
    engine::Vec2 headSize{0.0f};
    engine::Handle<engine::Object> head;
    std::deque<engine::Handle<engine::Object>> bodySegments;
    IPelText* wordForCollect = nullptr;
    engine::Handle<engine::Object> wordBorder;
    engine::Handle<BestResult> bestResult;
    int diamondsReward = 0;
    std::string bestResString;
    std::string colorOpenTag;
    std::string colorCloseTag;
    engine::Color snakeBodyColor{0.0f};
    engine::Color snakeBodySdwColor{0.0f};
    engine::Color snakeBodyTextColor{0.0f};
    engine::Handle<engine::Object> bomb;
    float delay = 1.1f;
    float time = 0.0f;
    bool userCanPlay = false;
    bool isEnded = false;
    bool haveTap = false;
    bool canSpeedUp = false;
    engine::Vec2 firstPos{0.0f};
    engine::Vec2 deltaPos{0.0f};
    float moveTreshold = 4000.0f;
    engine::Handle<ButtonS_UI> startButton;
    engine::Handle<engine::Object> buttonOverlay;
    engine::Handle<CustomParticles> pEmitter;
    TaskChooseAnswersResult* storedResult = nullptr;
    engine::RoutineHandle autoPlayCo;
    engine::RoutineHandle smokeCo;
};

} // namespace pelluvia
