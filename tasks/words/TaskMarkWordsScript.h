#pragma once

#include "tasks/toolkit/DrawPanel.h"
#include "tasks/words/WordsTaskScript.h"

#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace pelluvia
{

class CustomParticles;
class TaskMarkWords;
class WheelAiming;

// The mark-words screen: the verse on a panel in "work" as running text, its pieces in square
// brackets the answers and those in curly braces the wrong options; a tap marks a piece with
// the marker (or strikes it out) and a second tap takes the mark off. The task is done when
// every answer and no wrong option is marked; in the "ask" count mode (any mode but "no_count"
// and "auto_count", never for a strike-out) the number wheel in "work2", showing six numbers
// around the answer count, must also stand on the count of answer groups. The marks are saved
// per piece, with their ink colour, and restored. The draw menu (DrawPanel, unless the task
// turns it off) along the bottom chooses the ink; a stroke over the verse marks every piece it
// crosses and leaves a fading ink trail behind the finger.
class TaskMarkWordsScript : public WordsTaskScript
{
public:
    struct Piece
    {
        std::u16string text;
        // 1 an answer, -1 a wrong option, 0 plain text.
        int kind = 0;
        // The answer group (pieces of one bracket share it), -1 for others.
        int group = -1;
        bool glue = false;
        // Marked by the child.
        bool marked = false;
        engine::Color ink{0.0f, 0.0f, 0.0f, 0.0f};
        // The sentence or line: line breaks (also inside brackets) and full stops outside
        // brackets before the piece's end.
        int segment = 0;
        // Marked by the single-choice rule (crossed out in a marker task, highlighted in a
        // strike-out task), not by the child.
        bool crossed = false;
    };

    // `auto` is a keyword here, hence `automatic`.
    enum class CountMode
    {
        no = 0,
        automatic = 1,
        ask = 2,
    };
    static CountMode ModeOf(std::string_view mode, bool strikeOut);

    void Update() override;
    void SaveResult() override;
    void SetPause(bool value) override;

    // The verse split into pieces: plain words, answers and wrong options; an empty bracket
    // keeps the text after it. With splitLetters the answers come one piece per letter and
    // braces enclose answers too.
    static std::vector<Piece> Split(std::u16string_view verse, bool splitLetters);
    const std::vector<Piece>& Pieces() const { return pieces; }
    engine::Object* PieceObj(int piece) const;
    // A tap on a piece (marks or unmarks it); false when it is not markable. A verse with wrong
    // options is played in single choice per segment: once the child has marked as many pieces
    // as the segment has answers, the others are crossed out; tapping a crossed-out piece of a
    // one-answer segment makes it the choice and crosses out the former one.
    virtual bool TapPiece(int piece);
    bool IsSingleSelMode() const { return isSingleSelMode; }
    bool CheckAllCorrect(bool loading);
    // The ink colour as RRGGBBAA.
    static std::string Hex(const engine::Color& color);
    static engine::Color FromHex(std::string_view hex);
    // The counting wheel, null outside the "ask" mode.
    WheelAiming* Wheel() const;
    // The number of answer groups the wheel must show.
    int AnswerGroups() const;
    // The wheel value at the last release.
    const std::u16string& WheelValue() const { return strPointSelV; }
    // The draw menu, null when the task has none.
    DrawPanel* DrawMenu() const;
    // The ink trail that follows the pointer, null without one.
    CustomParticles* Trail() const;
    // A stroke across the verse is being drawn (the trail emits).
    bool IsDrawing() const { return isDrawing; }

    // Trail particles per scene unit the finger moves while drawing (x 1.5 for a strike-out).
    float emmissionRate = 0.2f;
    // True: only a press marks a piece; false: a stroke marks every piece it crosses.
    bool markOnlyOnTap = false;
    // The ink trail follows the pointer.
    bool particleTail = true;

protected:
    bool Bind(Task& model) override;
    bool Build(std::vector<Task::Area>& areas) override;
    void LoadResult() override;
    void OnFrame() override;
    bool HandStep() override;

    virtual bool SplitLetters() const { return false; }
    // Built after the verse (the colour screen's paints).
    virtual void BuildExtras(std::vector<Task::Area>&) {}
    // A press that was not on a piece (the colour screen's paints).
    virtual void OnPressElsewhere(engine::Vec3) {}
    // The draw menu (an object "DrawMenu" under this screen) in `mode` and, with
    // createParticles, the ink trail; a missing template logs "No DrawPanel prefab!" and leaves
    // the screen without menu.
    void AddDrawMenu(DrawPanel::PanelMode mode, bool createParticles);
    // The screen's own draw menu and trail, as its view wants them.
    virtual void AddDrawMenuOfView();
    // Grows an area whose lower edge lies below a quarter of the screen down to just above the
    // draw menu (90 units without one) and the navigation bar, its top kept; returns its size.
    engine::Vec2 ExtendWorkAreaSizeToBottom(engine::Object& area);
    // The ink a new mark takes: the text colour for a strike-out, the highlight colour with the
    // magic paint or without draw menu, else the chosen paint at alpha 0.6.
    virtual engine::Color InkColor() const;
    // The piece under a world point, or -1.
    int PieceAt(engine::Vec3 world) const;
    void Paint(int piece);
    // Every answer is marked (painted) and no wrong option is.
    virtual bool AllRight() const;
    // The wheel shows the count (always true without a wheel).
    bool WheelRight() const;

    TaskMarkWords* task = nullptr;
    std::vector<Piece> pieces;
    std::vector<engine::Object*> pieceObjs;
    engine::Color markColor{1.0f, 0.88f, 0.3f, 1.0f};
    engine::Color optionColor{0.92f, 0.9f, 0.97f, 1.0f};
    engine::Color textColor{0.2f, 0.15f, 0.1f, 1.0f};
    engine::Handle<DrawPanel> sctDrawMenu;
    // The menu's colour when it was made.
    engine::Color selColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Something was marked or painted since the pointer went down.
    bool isClickOnObj = false;

private:
    // The trail's colour this frame.
    engine::Color TrailColor() const;
    void StartScratching();
    // The finger is up: the trail and the scratching stop and what was marked is saved.
    void EndStroke();
    static void StopScratching();

    void AddWheel(engine::Object& parent);
    // The single-choice rule for a tap on `piece`.
    void ToggleSingle(int piece);
    // Answers in a segment, and pieces the child marked there.
    int AnswersIn(int segment) const;
    int MarkedIn(int segment) const;
    // Crosses out the unmarked pieces of every segment whose marks reached its answers.
    void CrossCompletedSegments();
    // The wheel's value at a release; a new value is checked.
    void OnWheelReleased();

    CountMode countMode = CountMode::no;
    bool isSingleSelMode = false;
    engine::Handle<WheelAiming> wheel3d;
    std::u16string strPointSelV = u"0";
    std::u16string strPointSelVlast;
    bool isWheelDone = false;
    engine::Handle<CustomParticles> pEmitter;
    // The piece last hit while the pointer is held: resting on it does not toggle it again.
    int hiddenObj = -1;
    bool isDrawing = false;
    engine::Vec3 prevMousePos{0.0f};
};

} // namespace pelluvia
