#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"

#include <string>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class MKVLetterScript;
class PelSprite;
class ScrollingHandler;
class TaskScreen;

// The verse letter board of the key-verse games and of the map task: a Bible verse as a board
// of letter cells, one per character, some of whose letters are hidden and typed by the child
// on a letter keyboard. The component sits on the board's background sprite; the cells are its
// children ("letterObj_" + index, each with a sliced background sprite, a box collider, a text
// and a MKVLetterScript record). It has no per-frame step of its own: the owner calls
// UpdateThis every frame and forwards its keyboard's key events.
//
// Texts are UTF-16 code units (a surrogate pair is two cells); the cells, the task's letters and
// the answer hold each Arabic letter in its isolated form, as a cell shows it alone. Geometry is
// scene units; the board is anchored at its upper centre and centred on its parent. The board
// does not report failures: a tap, key or backspace that has nothing to act on does nothing.
// Main thread only.
class TextByLetters final : public PelluviaController
{
public:
    // The six colours given at creation, in this order.
    struct VColors
    {
        engine::Color textPhCorrectHex{0.0f, 0.0f, 0.0f, 0.0f};
        engine::Color textPhIncorrectHex{0.0f, 0.0f, 0.0f, 0.0f};
        engine::Color verseHighlightedColor{0.0f, 0.0f, 0.0f, 0.0f};
        engine::Color verseTextColor{0.0f, 0.0f, 0.0f, 0.0f};
        engine::Color verseHighlightedTextColor{0.0f, 0.0f, 0.0f, 0.0f};
        engine::Color bubbleColor{0.0f, 0.0f, 0.0f, 0.0f};
    };

    // A word given in round brackets: its letters are typed. beginIdx and endIdx are its first
    // and last cell index (the verse without brackets).
    struct MissingWord
    {
        std::u16string word;
        int beginIdx = 0;
        int endIdx = 0;
    };

    // The key-verse views.
    static constexpr int viewDefault = 0;
    static constexpr int viewSeabattle = 1;
    static constexpr int viewFollowArrows = 2;
    static constexpr int viewPhrase = 3;

    // Builds the board under parentTrf and prepares the verse. A zero size takes the parent's
    // box collider size (3D first, else 2D); a zero tile position means no tail. currIdxCb, when
    // given, subscribes OnCurrLetterIdx for the board's lifetime. nullptr without a world.
    static TextByLetters* CreateInstance(engine::Object* parentTrf, std::u16string_view text, bool scrollable,
                                         engine::Vec2 size, engine::Vec2 padding, int alignment,
                                         const VColors& colors, std::u16string_view taskMissingLetters,
                                         std::u16string_view taskRemainingLetters, int keyVerseView,
                                         std::function<void(int, int)> currIdxCb, engine::Vec3 tilePosition);

    // Lays the board's tail (when it has one) from the board's lower edge, or from its upper edge
    // for a point above the board, to tilePosition, in the parent's space; the board's present
    // position and scale in its parent count, so a board moved or scaled after creation re-aims
    // its tail by this.
    void AimTail(engine::Vec3 tilePosition);

    // Lays the cells out, shrinking a board that is not scrollable by steps of 0.05 until it
    // fits (or the scale reaches 0.1). btnsObjs are the keyboard's key objects (a "Text" child
    // or the key's text gives its letter) whose positions become the cells' fly targets.
    std::vector<engine::Object*> InitLettersObjs(const std::vector<engine::Object*>& btnsObjs,
                                                 bool lettersAnimated, engine::Vec2 spacingPc,
                                                 float scaleFactorDef, bool blinkCursor);
    // The largest scale from `largest` down by steps of 0.05 at which the cells fit the board's
    // height, `smallest` when none above it does; lays the cells out to measure and leaves none.
    float FittingScale(engine::Vec2 spacingPc, float largest, float smallest);
    // Each visible cell's fly target: the first of btnsObjs showing its letter (none: kept).
    void SetFlyTargets(const std::vector<engine::Object*>& btnsObjs);
    // Decides the cells to type, restores resultChars, places the cursor and, in the default
    // view, runs the completion check.
    void PreProcessingLetterObjects();
    bool CheckAllCorrect(bool isLoad);
    // The child's answer: per visible cell "_" when nothing was typed, else its shown letter.
    std::u16string CreateResultStr() const;
    const std::u16string& VerseFormattedStr() const { return verseString; }

    // ---- cells (a cell is passed as its object) ----
    void MarkLetterAsCorrect(engine::Object& letterObj, const engine::Color& color, bool isSetViewed);
    void MarkLetterAsIncorrect(engine::Object& letterObj);
    void SetCharacterVisible(engine::Object& letterObj, bool value, std::u16string_view text,
                             const engine::Color& charColor);
    void SetSprColor(engine::Object& letterObj, const engine::Color& color);
    void SetLetterBgColor(engine::Object& letterObj);
    void BlinkColor(engine::Object& letterObj, const engine::Color& color);
    void FadeColor(engine::Object& letterObj, const engine::Color& color);
    // The next typeable cell after (step +1, wrapping to 0..currentIdx) or before (step -1,
    // wrapping from the end down to currentIdx) currentIdx; -1 when none or for another step.
    int GetNextLetterIdx(int currentIdx, int searchedStep) const;

    // ---- play ----
    void UpdateThis();
    void OnMouseUpButton(std::u16string_view btnText, int btnIdx);
    void OnMouseDownBtn();
    void OnMouseUpBackSpBtn() { remLetter(); }
    bool setLetter(std::u16string_view inputLetter);
    void remLetter();
    MKVLetterScript* SelectNextLetter(int currLetIndex);
    void EnableCursor(bool value);
    void ScrollToLetterVerse(engine::Object& letterVerseObj);
    void AddScore(int itemScore, bool isFlyShow, engine::Vec3 pos);
    engine::Routine AnimLettersToColor();
    void SetPause(bool value) { _pause = value; }
    // True while letters of the opening animation are on their way out of their cells (about a
    // second after the task runs): what the board shows then is not yet its play.
    bool LettersFlying() const;
    bool isAutoMarkWordInProgress() const { return static_cast<bool>(autoMarkWordRoutine); }

    // ---- events (each holds one subscriber; subscribing replaces it; it ends with owner) ----
    engine::Signal<> DoRunTask;
    engine::Signal<bool> OnMarkCurrentItem;
    engine::Signal<int> OnMarkId;
    engine::Signal<int, int> OnCurrLetterIdx;
    engine::Signal<engine::Object&, bool, std::u16string_view, const engine::Color&> OnSetCharacterVisible;
    engine::Signal<engine::Object&, const engine::Color&, bool> OnMarkLetterAsCorrect;
    engine::Signal<char16_t> OnSetLetterEffect;
    engine::Signal<bool> OnSetLetterSuccess;
    engine::Signal<bool, bool, int> OnCheckAllCorrect;
    void SubscribeDoRunTask(const engine::Instance& subscriber, std::function<void()> handler);
    void SubscribeOnMarkCurrentItem(const engine::Instance& subscriber, std::function<void(bool)> handler);
    void SubscribeOnMarkId(const engine::Instance& subscriber, std::function<void(int)> handler);
    void SubscribeOnCurrLetterIdx(const engine::Instance& subscriber, std::function<void(int, int)> handler);
    void SubscribeOnSetCharacterVisible(
        const engine::Instance& subscriber,
        std::function<void(engine::Object&, bool, std::u16string_view, const engine::Color&)> handler);
    void
    SubscribeOnMarkLetterAsCorrect(const engine::Instance& subscriber,
                                   std::function<void(engine::Object&, const engine::Color&, bool)> handler);
    void SubscribeOnSetLetterEffect(const engine::Instance& subscriber,
                                    std::function<void(char16_t)> handler);
    void SubscribeOnSetLetter(const engine::Instance& subscriber, std::function<void(bool)> handler);
    void SubscribeOnCheckAllCorrect(const engine::Instance& subscriber,
                                    std::function<void(bool, bool, int)> handler);

    // The running task is to be marked viewed (a right letter in the default view); the task
    // framework subscribes.
    static inline engine::Signal<TaskScreen&> taskViewed;
    // Diamonds won on a board: the task framework adds itemScore to the running task (when
    // there is one) and to the diamonds panel and, with isFlyShow, shows the "+n" fly-out under
    // flyParent at pos.
    static inline engine::Signal<TaskScreen*, int, bool, engine::Vec3, engine::Object&> scoreAdded;

    // ---- fields ----
    bool isScrollable = false;
    // The vertical scroller, when the cells do not fit a scrollable board.
    engine::Handle<ScrollingHandler> scroller;
    int id = -1;
    float viewAreaHeight = 0.0f;
    float viewAreaUpperPosY = 0.0f;
    float viewAreaLowerPosY = 0.0f;
    std::u16string missingLetters;
    std::u16string remainingLetters;
    std::vector<MissingWord> missingWords;
    engine::Color verseColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color verseBlankColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color verseHighlightedColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color verseTextColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color verseHighlightedTextColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color bgColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color correctLetterColor{1.0f, 0.92f, 0.016f, 1.0f};
    engine::Color hilightLetterColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<engine::Handle<engine::Object>> verseLettersObjs;
    float letterHeight = 0.0f;
    // The earlier answer, one unit per visible cell, "_" for a cell not answered; set by the
    // owner before PreProcessingLetterObjects.
    std::u16string resultChars;
    int currentLetterIndex = -1;
    int verseFontSize = 30;
    engine::Vec2 areaSize{0.0f};
    engine::Handle<TaskScreen> taskScript;
    bool isAnimationRun = true;
    bool isClickable = true;
    engine::Handle<engine::Object> oLettersAnimated;
    bool isLettersAnimated = false;
    bool _pause = false;
    bool isViewDefault = true;
    int textAlignment = 4;
    VColors areaColors;
    int view = viewDefault;
    engine::Handle<PelSprite> bkgrdSpr;
    engine::Handle<PelSprite> tailSpr;
    bool isBlinkCursor = false;
    engine::Vec2 textPadding{0.0f};
    engine::Handle<engine::Object> selLtrObj;
    engine::Handle<engine::Object> forFlyScoreTrf;
    engine::RoutineHandle autoMarkWordRoutine;
    bool isAllCorrectDef = false;
    // The prepared verse (VerseFormattedStr).
    std::u16string verseString;

    // The template cell's size at scale 1 (scene units) and its letter's font size.
    static constexpr float cellWidth = 56.0f;
    static constexpr float cellHeight = 64.0f;
    static constexpr float cellFontSize = 45.0f;

private:
    void PreprossesVerseStr(std::u16string_view text, std::u16string_view taskMissingLetters,
                            std::u16string_view taskRemainingLetters);
    std::vector<engine::Object*> CreateLettersFitToWidth(engine::Vec2 spacingPc, float scaleFactor,
                                                         bool markDashAsPunctuation);
    void DestroyCells();
    // Lays the cells out afresh at `scale` into `cells` (and verseLettersObjs); returns their
    // height with a padding unit, 0 for a verse without cells.
    float LayCells(engine::Vec2 spacingPc, float scale, std::vector<engine::Object*>& cells);
    MKVLetterScript* Cell(int index) const;
    engine::Object* CellObject(int index) const;
    PelSprite* CellSprite(int index) const;
    bool IsVisibleCell(const engine::Object& cell) const;
    bool IsTypeable(int index) const;
    void OnTap(engine::Object& hit);
    void StartAutoMarkWord();
    void StopAutoMarkWord();
    engine::Routine AutoMarkWord(int numLetter);
};

} // namespace pelluvia
