#pragma once

#include "tasks/words/WordsTaskScript.h"

#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace pelluvia
{

class TaskMarkWords;
class WheelAiming;

// The mark-words screen: the verse on a panel in "work" as running text, its pieces in square
// brackets the answers and those in curly braces the wrong options; a tap marks a piece with
// the marker (or strikes it out) and a second tap takes the mark off. The task is done when
// every answer and no wrong option is marked; in the "ask" count mode (any mode but "no_count"
// and "auto_count", never for a strike-out) the number wheel in "work2", showing six numbers
// around the answer count, must also stand on the count of answer groups. The marks are saved
// per piece, with their ink colour, and restored.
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
        bool marked = false;
        engine::Color ink{0.0f, 0.0f, 0.0f, 0.0f};
    };

    // `auto` is a keyword here, hence `automatic`.
    enum class CountMode
    {
        no = 0,
        automatic = 1,
        ask = 2,
    };
    static CountMode ModeOf(std::string_view mode, bool strikeOut);

    void SaveResult() override;
    void SetPause(bool value) override;

    // The verse split into pieces: plain words, answers and wrong options; an empty bracket
    // keeps the text after it. With splitLetters the answers come one piece per letter.
    static std::vector<Piece> Split(std::u16string_view verse, bool splitLetters);
    const std::vector<Piece>& Pieces() const { return pieces; }
    engine::Object* PieceObj(int piece) const;
    // A tap on a piece (marks or unmarks it); false when it is not markable.
    virtual bool TapPiece(int piece);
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

private:
    void AddWheel(engine::Object& parent);
    // The wheel's value at a release; a new value is checked.
    void OnWheelReleased();

    CountMode countMode = CountMode::no;
    engine::Handle<WheelAiming> wheel3d;
    std::u16string strPointSelV = u"0";
    std::u16string strPointSelVlast;
    bool isWheelDone = false;
};

} // namespace pelluvia
