#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Instance;
class Object;
class Templates;
} // namespace engine

namespace pelluvia
{

class IPelText;
class ScrollingHelper;

// The description of the word search: a text whose words in square brackets are hidden behind a
// row of small letter boxes each, one box per letter, showing a dash, the word's first letter or
// the whole word as the task asks. A found word is typed into its boxes letter by letter with a
// short pop (or at once while a stored result is restored); the owner hears when a typing
// starts and ends. The text scrolls vertically inside its window, and the widget brings the word
// being typed, or else a word still missing, into view.
//
// The blanks are em dashes drawn in a transparent colour, as many as the word has letters, so the
// text keeps each word's width; the boxes stand over the dash runs of the laid-out text that
// follow the blank's colour (an em dash of the text itself is no blank). Every bracket of the
// text is a blank, whatever it holds (a space or a hyphen too), so each row of boxes stands at
// its own word; a word that stands in several brackets is typed into all of them.
//
// The boxes of a word are as wide as the text's dashes where the font draws those narrower than
// its size, so a row never covers the next word. In a right-to-left line (Arabic) a word's boxes
// run leftwards from the blank's right end, so its letters read in the line's order. A word of a
// script that joins its letters (Arabic) still has a box per letter, typed one after another, and
// each box shows its letter in the form the word gives it; once the word shows (from the start, or
// as it is typed in) its boxes stand where, and as wide as, its letters stand in the word drawn
// whole (in the middle of its blank): the row reads as one joined word.
//
// Units: scene units of the parent area; the widget hangs from the area's top edge (its origin),
// the text and the boxes are its children and die with it. Times are seconds of the world's clock.
// Main thread only.
class TextWithMissingWords final : public PelluviaController
{
public:
    static constexpr std::string_view backgroundTemplate = "Prefabs/Tasks/Common/BlankBackground";
    static constexpr std::string_view letterTemplate = "Prefabs/Tasks/Common/prefLetter2";
    // The text's font size (size units) and the side of a letter box (scene units) at scale 1.
    static constexpr float fontSize = 27.0f;
    static constexpr float boxSize = 27.0f;
    // The scales of the text and its boxes: a short text in a tall window grows up to maxScale,
    // and a long one on a phone's small screen stays at minScale or more (32 units), large
    // enough for a child to read.
    static constexpr float minScale = 1.2f;
    static constexpr float maxScale = 1.6f;
    // One step of the typing: a letter pops for two steps, with one step before the first
    // letter and one after the last, so a word of L letters takes 0.28 x L + 0.28 s.
    static constexpr float typeStepSeconds = 0.14f;
    // The character that stands for a letter of a hidden word in the laid-out text.
    static constexpr char16_t blankCharacter = u'\u2014';
    // The tag of a box whose letter has been typed in.
    static constexpr std::string_view typedTag = "item";

    // The description as the text shows it and its hidden words in text order, upper-cased by the
    // app language's rules. Apostrophes are removed from the whole text; a text that ends with
    // "]" gets a space; the letters glued to a closing bracket (up to the first punctuation mark
    // or space) are upper-cased like the word; each bracket becomes a transparent run of em
    // dashes, one per letter of its word.
    struct Processed
    {
        std::u16string text;
        std::vector<std::u16string> words;
    };
    static Processed ProcessMissingWords(std::u16string_view text);

    // Registers the two object templates when `templates` has none: the blank background (a
    // sliced sprite) and the letter box (a rounded sliced sprite with the text "letMesh").
    static void RegisterTemplates(engine::Templates& templates);

    // Builds the widget under parentTrf (the area, whose box collider gives the size), its text
    // laid out paddingX percent of the screen width narrower than the area, aligned by the
    // TaskUtils anchor textAlignment (upper centre for the centred anchors, else upper left, the
    // middle anchors sitting a short text lower in the window). bibleLinkColorStr colours the
    // Bible links in braces (the text's own colour when empty); a clear textColor is the
    // default black.
    // Null without a world or a parent.
    static TextWithMissingWords* CreateInstance(engine::Object* parentTrf, std::u16string_view text,
                                                bool isScrollable, float paddingX, int textAlignment,
                                                std::string_view bibleLinkColorStr, engine::Color textColor,
                                                bool isShowFirstLetter, bool isShowWords);

    // The height (scene units) the description `text` takes laid out `width` wide, as the widget
    // lays it at `scale` (minScale up to maxScale): its blanks as wide as their words, at the widget's
    // font and line spacing. A probe text under `scratch` is made and destroyed; 0 when no text
    // can be made.
    static float TextHeight(engine::Object& scratch, std::u16string_view text, float width, float scale);
    // The largest scale the widget tries (ScaleAt, maxScale down to minScale) at which `text`
    // laid `width` wide takes at most `height` (scene units); minScale when none does.
    static float FittingScale(engine::Object& scratch, std::u16string_view text, float width, float height);
    static constexpr int scaleSteps = 6;
    // Step `step` of the scales the widget tries: minScale at 0, maxScale at scaleSteps.
    static float ScaleAt(int step)
    {
        return minScale + (maxScale - minScale) * static_cast<float>(step) / static_cast<float>(scaleSteps);
    }

    // The hidden words, one per bracket in text order.
    const std::vector<std::u16string>& Words() const { return words; }

    // The owner's handlers of the start and of the end of a typing, each replacing the one before
    // for as long as `subscriber` lives; a null end handler keeps the one before.
    void SubscribOnStartTypeEffect(const engine::Instance& subscriber, std::function<void()> callback);
    void SubscribOnEndTypeEffect(const engine::Instance& subscriber, std::function<void()> callback);

    // Scrolls word inxW into view and types it (and every other blank of the same word) in: at
    // once while a stored result is being loaded (no start or end events), else letter by letter.
    // An index out of range does nothing. Typing is never undone.
    void SetWordDescriptions(int inxW, bool isLoadingResult);
    // When no word still missing lies in the window, scrolls the first missing one into view.
    void SetWordDescrPositionInVisibleArea();
    // The owner calls it every frame: one step of the scroll view when there is one.
    void UpdateScroll();

    // ---- read by the owner and the tests ----
    // A typing routine runs.
    bool IsTyping() const { return typing > 0; }
    // Every box of word i shows its letter and carries the tag "item".
    bool IsTyped(int i) const;
    // The letters the boxes of word i show ("-" for a blank box), in order, in their base letters.
    std::u16string BoxesText(int i) const;
    // The holder of word i's boxes ("word_dcr"), null out of range.
    engine::Object* WordHolder(int i) const;
    // Local position of word i's first box (scene units of the widget).
    engine::Vec3 WordPosition(int i) const;
    // The height of word i's first box (scene units).
    float BoxHeight(int i) const;
    IPelText* TextMesh() const;
    // The scale of the text's font and of the boxes: the largest, up to maxScale, at which the
    // whole text fits its window; 1 when even that does not fit.
    float Scale() const { return textScale; }
    // The font size of the text and of the boxes' letters (size units).
    float ScaledFontSize() const { return fontSize * textScale; }
    // The scroll view, null when the text does not scroll.
    ScrollingHelper* Scroller() const;
    // The window's top and bottom edges (y in the space of the area's parent).
    float WindowTop() const { return windowScrollAreaYpos_top; }
    float WindowBottom() const { return windowScrollAreaYpos_bottom; }
    engine::Vec2 AreaSize() const { return areaSize; }

private:
    void InitArea(engine::Object* parentTrf, std::u16string_view text, float paddingX, int textAlignment,
                  engine::Color textColor);
    // Sets the processed description into `mesh`, `width` wide and free in height, at the
    // widget's line spacing and the font size `size`, and lays it out.
    static void LayOut(IPelText& mesh, std::u16string_view processedText, float width, float size);
    void CreateDescriptionTextMesh(std::u16string_view text, float windowHeight, float paddingX,
                                   int textAlignment, engine::Color textColor);
    void CreateDcrWordsObjs(IPelText& wordsTextMesh, float lposY);
    void CreateDcrLetterObjs(float size);
    // Moves the scroll content so that word i's row stands inside the window.
    void ScrollToWord(int i);
    // A holder's y in the space of the area's parent, where the window's edges are.
    float HolderY(const engine::Object& holder) const;
    // Word i's row lies inside the window.
    bool InWindow(int i) const;
    // The blanks that hold the same word as blank i, i first.
    std::vector<int> SameWord(int i) const;
    void TypeLetters(int i);
    engine::Routine RunTypeLettersEffect(std::vector<int> blanks);
    engine::Object* Box(int word, int letter) const;

    IPelText* BoxText(int word, int letter) const;
    // Letter j of word i as its box shows it.
    std::u16string ShownLetter(int word, int letter) const;
    // Word i in a joining script, once its letters show: its boxes close up to where, and as wide
    // as, its letters stand in the word drawn whole at the boxes' font size, shrunk as far as the
    // word needs to stay within its blank, in the blank's middle; the boxes turn clear over one
    // tinted plate under the whole word and its letters' ink (a child "wordPlate" of the first
    // box). Nothing for another word.
    void JoinWord(int i);

    std::vector<std::u16string> words;
    float textScale = minScale;
    // The words as their boxes show them: each letter in its joined form in a joining script.
    std::vector<std::u16string> wordsShown;
    std::vector<engine::Handle<engine::Object>> goDcrWords;
    std::vector<engine::Vec3> wordsPositions;
    // Per word the side of its boxes and their spacing: the box size, or the text's dash width
    // where that is narrower.
    std::vector<float> wordsPitch;
    // Per word: its blank stands in a right-to-left line, so its boxes run leftwards.
    std::vector<bool> wordsRightToLeft;
    bool isScrollable = false;
    engine::Handle<ScrollingHelper> scroller;
    engine::Vec3 wordsMeshPos{0.0f};
    bool isShowWords = false;
    bool isShowFirstLetter = false;
    float windowScrollAreaHeight = 0.0f;
    float windowScrollAreaYpos_top = 0.0f;
    float windowScrollAreaYpos_bottom = 0.0f;
    std::string bibleLinkColorStr = "#ffffffff";
    // The task's area named the link colour.
    bool linkColorGiven = false;
    engine::Vec2 areaSize{0.0f};
    engine::Signal<> OnStartType;
    engine::Signal<> OnEndType;
    engine::Handle<engine::Object> wordsMesh;
    // Typing routines running.
    int typing = 0;
};

} // namespace pelluvia
