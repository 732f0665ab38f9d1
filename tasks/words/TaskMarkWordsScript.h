#pragma once

#include "tasks/toolkit/DrawPanel.h"
#include "tasks/words/WordFlow.h"
#include "tasks/words/WordsTaskScript.h"

#include "engine/core/Handle.h"

#include <string>
#include <utility>
#include <vector>

namespace pelluvia
{

class CustomParticles;
class ScrollingHelper;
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
// crosses and leaves a fading ink trail behind the finger. Each markable piece has an ink mark
// "ink_" + index behind its word, carrying its WordMark record; unmarked pieces rest on a faint
// white mark unless the task highlights its options or the server turns that off. The verse's
// reference stands below it, and a scrollable "work" area scrolls the verse up and down.
class TaskMarkWordsScript : public WordsTaskScript
{
public:
    // The verse starts at largestFontSize (text size units) and shrinks until it fits its room:
    // a short verse fills its room instead of standing as one small line in the middle of an
    // empty panel. The reference takes linkShare of the verse's size (never under 30 units).
    static constexpr float largestFontSize = 72.0f;
    static constexpr float linkShare = 0.7f;
    // The panel's margin above and below the verse (scene units), inside the area.
    static constexpr float panelMargin = 50.0f;
    // The least share of its area's height that a verse's panel standing in the area takes
    // (LeastPanelShare).
    static constexpr float leastPanelShare = 0.7f;
    // The verse keeps at least this many paddings clear of the panel's side edges: it wraps or
    // shrinks within them rather than running from one edge to the other.
    static constexpr float sideMargins = 3.0f;
    // Room kept above the middle of "work2" for the counting wheel (half its frame and a gap,
    // scene units).
    static constexpr float wheelRoom = 75.0f;
    // The plate under a verse whose task gives its panel no colour: the lesson's picture stays
    // faintly seen, and the verse and the draw menu below it read as one group.
    static constexpr engine::Color plateColor{1.0f, 1.0f, 1.0f, 0.55f};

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
        // A bracket group over line breaks has a piece per line: the later ones (continuation
        // pieces) name the first, which holds the group's state; -1 on first pieces.
        int parent = -1;
        // A line feed of the verse comes before the piece: it starts a new line.
        bool lineStart = false;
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
    // The verse as shown: every bracket and brace removed.
    static std::u16string Shown(std::u16string_view verse);
    // The text without its rich-text tags (anything from "<" to the nearest ">").
    static std::u16string ReplaceRichTags(std::u16string_view text);
    engine::Object* PieceObj(int piece) const;
    // The ink mark of a markable piece, null for plain text.
    engine::Object* InkMark(int piece) const;
    // The unmarked pieces rest on a white mark: on unless the task has "highlight_options" or the
    // server flag "markWordsDisableWhite" is set.
    bool WhiteBackground() const;
    // The reference line under the verse, null without a reference.
    engine::Object* VerseLink() const;
    // The scroll view of a scrolling verse, null otherwise.
    ScrollingHelper* Scroller() const;
    // A tap on a piece (marks or unmarks it; the answer is checked when the finger lifts); false
    // when it is not markable. A verse with wrong
    // options is played in single choice per segment: once the child has marked as many pieces
    // as the segment has answers, the others are crossed out; tapping a crossed-out piece of a
    // one-answer segment makes it the choice and crosses out the former one.
    virtual bool TapPiece(int piece);
    bool IsSingleSelMode() const { return isSingleSelMode; }
    virtual bool CheckAllCorrect(bool loading);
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
    // A stroke is on: the verse does not scroll under it.
    virtual bool StrokeOn() const { return isDrawing; }
    // How piece `piece` runs in the verse: its text, glue and line break as split.
    virtual WordFlow::Item FlowItem(int piece) const;
    // The font size (text size units) under which the verse's flow takes its large items down
    // before it shrinks the text further.
    virtual float FlowReadableFontSize() const { return WordFlow::readableFontSize; }
    // The verse's first font size (text size units); the flow shrinks it to fit.
    virtual float FlowFontSize() const { return largestFontSize; }
    // The least font size (text size units) the flow may shrink the verse to; a verse that
    // still does not fit runs past its room.
    virtual float FlowLeastFontSize() const { return 15.0f; }
    // The least share of their scale above 1 that the verse's large items keep once the text is
    // at its least size (WordFlow::Lay).
    virtual float FlowLeastShare() const { return WordFlow::minShare; }
    // A verse line's height as a multiple of its tallest word's line height.
    virtual float FlowLineShare() const { return WordFlow::lineShare; }
    // The least share of its area's height that a panel standing in the area takes, the verse
    // in its middle: in a tall window a short verse stands on a card that fills the room down to
    // the draw menu instead of on a strip under a wide empty band. 0 keeps the panel as high as
    // the verse and its margins.
    virtual float LeastPanelShare() const { return leastPanelShare; }
    // The panel's margin above and below the verse (scene units).
    virtual float PanelMargin() const { return panelMargin; }
    // The verse's panel, text, marks, reference and scroll view in "work"; false when the verse
    // cannot be laid out.
    bool CreateVerseTextMeshAndMark(const Task::Area* area);
    // The rim of the verse's texts, away from the text colour on the panel's colour or, with a
    // clear panel, on white for a dark text and black for a light one; RimVerse gives it to
    // every word of the verse (the reference line takes it too).
    engine::Color VerseRim() const;
    virtual void RimVerse();
    // The lowest and highest point of piece's tile that the verse's panel holds, in the verse's
    // own y (scene units): its box.
    virtual std::pair<float, float> PieceSpan(int piece) const;
    // The reference line of a verse laid out down to textBottom on a panel of that height.
    virtual void VerseLinkFormat(float fontSize, float panelHeight, float textBottom);
    // Whether the verse scrolls: in this view only an area marked scrollable.
    virtual bool Scrolls(bool scrollable, float panelHeight, float viewHeight) const;
    // The look of one ink mark (see WhiteBackground); the colour is the highlight colour, the
    // text colour for a strike-out or the chosen paint at alpha 0.6; returns whether the piece
    // shows an ink sprite.
    bool EnableWhiteBackground(engine::Object& mark, bool enableHighlight, bool strikeOut, bool bMark);
    // The draw menu (an object "DrawMenu" under this screen) in `mode` and, with
    // createParticles, the ink trail; a missing template logs "No DrawPanel prefab!" and leaves
    // the screen without menu.
    void AddDrawMenu(DrawPanel::PanelMode mode, bool createParticles);
    // The screen's own draw menu and trail, as its view wants them.
    virtual void AddDrawMenuOfView();
    // Grows an area whose lower edge lies below a quarter of the screen down to just above the
    // draw menu (90 units without one) and the navigation bar, its top kept; returns its size.
    engine::Vec2 ExtendWorkAreaSizeToBottom(engine::Object& area);
    // Moves the area's lower edge to `bottom` (world y), its top kept; nothing without a collider.
    static void SetAreaBottom(engine::Object& area, float bottom);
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
    // The pen's scratching loop while the finger marks or paints.
    static void StartScratching();
    static void StopScratching();

    TaskMarkWords* task = nullptr;
    std::vector<Piece> pieces;
    std::vector<engine::Object*> pieceObjs;
    engine::Color hilightedVerseTextColor{1.0f, 0.88f, 0.3f, 1.0f};
    engine::Color verseTextColor{0.2f, 0.15f, 0.1f, 1.0f};
    // The panel under the verse; transparent unless the area sets one.
    engine::Color verseTextBackgrounColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::u16string sVerceNum;
    // The object at the top of "work" that holds the panel, the verse and the reference.
    engine::Object* scrollObj = nullptr;
    // Its child that scrolls.
    engine::Object* scrollContent = nullptr;
    engine::Handle<ScrollingHelper> scroller;
    engine::Object* verseLink = nullptr;
    // The verse's font size (text size units), truncated.
    int verseFontSize = 0;
    engine::Handle<DrawPanel> sctDrawMenu;
    // The menu's colour when it was made.
    engine::Color selColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Something was marked or painted since the pointer went down.
    bool isClickOnObj = false;

private:
    // The trail's colour this frame.
    engine::Color TrailColor() const;
    // The finger is up: the trail and the scratching stop and what was marked is saved.
    void EndStroke();

    void AddWheel(engine::Object& parent);
    // The single-choice rule for a tap on `piece`.
    void ToggleSingle(int piece);
    // The group's first piece for a continuation piece, else the piece itself.
    int FirstPiece(int piece) const;
    // Continuation pieces take their first piece's state.
    void SyncContinuations();
    // Answers in a segment, and pieces the child marked there.
    int AnswersIn(int segment) const;
    int MarkedIn(int segment) const;
    // Crosses out the unmarked pieces of every segment whose marks reached its answers.
    void CrossCompletedSegments();
    // The wheel's value at a release; a new value is checked (true then).
    bool OnWheelReleased();

    // The ink mark and its parent object (the verse text) for a piece.
    engine::Object* MakeInkMark(int piece, int index, int& charAt, const std::u16string& shown);

    CountMode countMode = CountMode::no;
    // Per piece the index of its ink mark in wordMarkObjs, -1 for plain text.
    std::vector<int> markOf;
    std::vector<engine::Object*> wordMarkObjs;
    bool isScrolling = false;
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
