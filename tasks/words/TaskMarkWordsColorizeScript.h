#pragma once

#include "tasks/words/TaskMarkWordsScript.h"

#include <vector>

namespace pelluvia
{

// The colour view of the mark-words task: the answers stand as outlined, empty letters, and the
// child paints them letter by letter (a tap or a stroke) with the paint chosen in the draw menu,
// or with the magic paint in rainbow colours that keep turning while the finger rests on a
// letter. An answer whose letters are all painted earns 10 diamonds once; the task is done when
// every letter of every answer is painted. The verse stands on a light plate unless the area
// gives its panel a colour; a verse taller than its area scrolls; the reference stands at the
// panel's foot.
class TaskMarkWordsColorizeScript final : public TaskMarkWordsScript
{
public:
    static constexpr int diamondsPerAnswer = 10;
    // The outline of an answer's letters in the text's colour, as a share of the em: wide enough
    // to read as the letter's edge on a pale picture, as a colouring book draws it.
    static constexpr float letterRimShare = 0.09f;
    // An answer's letters are this many times the verse's font, at most answerMaxFontSize (text
    // size units), each answer on a line of its own, so a child's finger paints whole letters.
    static constexpr float answerScale = 3.0f;
    static constexpr float answerMaxFontSize = 120.0f;
    // Where the verse has to shrink, the text between the answers keeps this size (text size
    // units) while the answers give up some of theirs: at a smaller size the joining words read
    // as specks between large ones. It never goes below WordFlow::readableFontSize: a verse that
    // still does not fit scrolls.
    static constexpr float joiningFontSize = 36.0f;
    // Where the verse still does not fit with the joining words at their least size, the answers
    // keep only this share of their scale above 1, a little larger than the words around them,
    // before the verse is left to scroll.
    static constexpr float answerLeastShare = 0.05f;
    // The first font size (text size units) of the text between the answers.
    static constexpr float joiningTextFontSize = 40.0f;
    // The panel's margin above and below the verse (scene units): each answer stands on a line of
    // its own, so the lines need the card's height more than the marker view's verse does.
    static constexpr float versePanelMargin = 16.0f;

    bool TapPiece(int piece) override;
    // The colour hand is not held back by the framework's hint rules (done, all correct, the
    // developer panel): it always shows the first letter still unpainted, or stops when there is
    // none. Always true.
    bool AnimHelper() override;
    // Pays every newly painted answer (unless restoring) and reports the finished answers.
    bool CheckAllCorrect(bool loading) override;
    // The fill of a letter not yet painted: the panel's colour, white when that is unset or clear.
    engine::Color UnpaintedColor() const;
    // Rainbow steps of the magic paint, hue per painted letter.
    static constexpr float rainbowStep = 0.01f;
    // The colour the magic paint used last, zero before the first stroke.
    const engine::Color& LastColor() const { return startFromColor; }

protected:
    bool SplitLetters() const override { return true; }
    bool Bind(Task& model) override;
    // The verse's rim, and each answer letter its own wide rim and its fill.
    void RimVerse() override;
    // The panel holds the letters' ink, their rims and tails included, rather than their tiles,
    // which for large letters reach well past their lines.
    std::pair<float, float> PieceSpan(int piece) const override;
    void AddDrawMenuOfView() override;
    engine::Color InkColor() const override;
    void OnFrame() override;
    bool HandStep() override;
    void LoadResult() override;
    bool StrokeOn() const override { return stroke; }
    void VerseLinkFormat(float fontSize, float panelHeight, float textBottom) override;
    bool Scrolls(bool scrollable, float panelHeight, float viewHeight) const override;
    // The reference stands at the panel's foot: the panel stays as high as the verse.
    float LeastPanelShare() const override { return 0.0f; }
    float PanelMargin() const override { return versePanelMargin; }
    WordFlow::Item FlowItem(int piece) const override;
    float FlowReadableFontSize() const override { return joiningFontSize; }
    float FlowLeastFontSize() const override { return WordFlow::readableFontSize; }
    float FlowLeastShare() const override { return answerLeastShare; }
    // No ink mark stands round a word to paint: the lines stand as close as the text's own.
    float FlowLineShare() const override { return 1.0f; }
    // The answers' own scale makes them large: the verse keeps the size of its text between them.
    float FlowFontSize() const override { return joiningTextFontSize; }

private:
    void ShowLetter(int piece);
    bool GroupPainted(int group) const;
    // The piece is an answer's letter or text glued to one (a full stop after it).
    bool OnAnswerLine(int piece) const;

    std::vector<bool> groupPaid;
    engine::Color startFromColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool stroke = false;
};

} // namespace pelluvia
