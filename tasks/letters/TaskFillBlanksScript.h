#pragma once

#include "tasks/letters/LetterTaskScreen.h"

#include "tasks/toolkit/CustomParticles.h"

#include "engine/core/Handle.h"
#include "engine/core/RoutineHandle.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
class Colored;
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class BubbleUI_Script;
class IPelText;
class ItemAnim;
class TaskFillBlanks;

// The fill-in-the-blanks screen: a text whose words in square brackets are blanks, and one answer
// item (a picture, or a word tile) per distinct answer word. The child drags an item onto a
// blank: a right word fills it, rings a bell and pays the blank's diamonds; a wrong one stays in
// the blank (allowing wrong answers, which costs the blank its diamonds) or is thrown back (only
// right answers, which costs one). Done when every blank holds its word; a text without blanks
// is not shown and counts as done. The stored result holds each blank's text and its diamonds
// left. When only right answers count, an empty blank shows one dot per hidden letter. Each item
// lies on a silhouette of itself: a full copy while more of it are wanted, a faint one when none
// is, and carries a count label ("Counter_" + index) shown while more than counterTreshold are
// wanted.
// With the server flag "showFillblanksDiamondsX3" a blank paying 1 to 3 diamonds shows that many
// at its lower right ("diamond"). The text is one rich text ("textWithBlanks") fitted into its
// area; an empty blank keeps the room of its hidden letters, and its box ("HideBox") lies just
// behind its letters where the text's glyph bounds put them (in an Arabic line its revealed
// letters stand at its right end). Sizes are scene units.
class TaskFillBlanksScript final : public LetterTaskScreen
{
public:
    enum class TaskMode
    {
        allowWrongAnswers = 0,
        onlyRightAnswers = 1,
    };

    // One blank of the text, in text order.
    struct Blank
    {
        // The word (no-break spaces for spaces, no soft hyphens, no round brackets).
        std::u16string correctText;
        // Its first letters shown while empty, from "[(Je)sus]".
        std::u16string revealed;
        // The text of the item put in; empty while none is.
        std::u16string currentText;
        int idIcon = -1;
        int score = 0;
        bool isDone = false;
        // Its letter dots have been laid out (once, while it is first shown empty).
        bool isDotsReady = false;
        engine::Object* box = nullptr;
    };

    // The text cut at the blanks: stretches[i] stands before blank i, the last after them all.
    struct Parsed
    {
        std::vector<std::u16string> stretches;
        std::vector<Blank> blanks;
    };
    static Parsed ParseText(std::u16string_view text);
    // Equal ignoring case, no-break spaces read as spaces.
    static bool SameWord(std::u16string_view a, std::u16string_view b);

    void Update() override;
    bool AnimHelper() override;
    void OnInterruptHelper() override;
    void SaveResult() override;

    bool CheckAllCorrect(bool isLoad);
    // Sets the text: each blank shows its word when done, the item put in, or its revealed
    // letters and the room of the hidden ones; then every blank's box is placed behind it.
    void UpdateText();
    // Drops the item on the blank as the child's release does (the item taken from its place).
    void DropOnBlank(int item, int blank);
    // Blanks whose word is the item's, less the blanks showing it (ignoring case); may be negative.
    int HowManyItemsLeft(int item) const;
    // Adds `change` to the item's count label and returns the new number (1 without labels).
    // The label grows when the number passes counterTreshold and hides when it comes back to it.
    int IncrementCounter(int item, int change);

    TaskFillBlanks* task = nullptr;
    TaskMode taskMode = TaskMode::allowWrongAnswers;
    std::vector<std::u16string> stretches;
    std::vector<Blank> blanks;
    // The items' words, in display order, and their objects.
    std::vector<std::u16string> itemWords;
    std::vector<engine::Object*> oIcons;
    // One per item, behind it at its place.
    std::vector<engine::Object*> iconSilhouettes;
    engine::Color iconSilhouettesColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The text's colour, the blank boxes' and that of revealed letters and letter dots: the
    // theme's black and white and three times that black, or the text area's colours.
    engine::Color taskTextColor{0.2f, 0.2f, 0.2f, 1.0f};
    engine::Color blankTextureColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color blankTextColor{0.6f, 0.6f, 0.6f, 1.0f};
    // Open tag of the revealed letters (blankTextColor) and of the hidden ones (transparent).
    std::string blankTextColorTag;
    std::string clearColorTag;
    // Hex colour ("#RRGGBBAA") of Bible links in the text; empty for the default.
    std::string bibleLinkColorStr;
    // The text with the blanks (null until built, and for a text without blanks).
    IPelText* taskTextMesh = nullptr;
    // The width of the text's box as the text area gives it, scene units; lines are balanced
    // within it.
    float textBoxWidth = 0.0f;
    // The plate behind the sentence and its blanks, sized to the lines each time they are set
    // (owned by the text area; null until the text is built).
    engine::Object* textPlate = nullptr;
    engine::Object* dragObj = nullptr;
    int scoreForRightAnswer = 3;
    // The items' count labels, by item index; a label shows only above counterTreshold.
    std::vector<IPelText*> counters;
    int counterTreshold = 1;
    // The items' common scale.
    engine::Vec3 iconsScale{1.0f};
    // The word over a carried picture ("HelpBubble"), from press to release.
    engine::Handle<BubbleUI_Script> helpBubble;
    // The scale the word bubble is drawn at: as large as the room above the pictures allows,
    // up to its full size.
    float helpBubbleShown = 1.0f;
    // The smoke puff of a right drop, moved to the blank it fills (made with the screen).
    engine::Handle<CustomParticles> pEmitter;

protected:
    void CreateScreen() override;

private:
    void SetAreas(std::vector<Task::Area>& areas);
    // The items' area, with its spacing, padding (percent of the screen) and alignment.
    void SetWordArea(const Task::Area& area);
    void Build(std::vector<std::shared_ptr<engine::Texture>> textures);
    // The text object "textWithBlanks" fitted into the area less its padding (three at the
    // sides), and one box "HideBox" per blank under the area, placed by UpdateText.
    // A task in the default areas: moves the two areas so that the items and the sentence
    // under them stand as one block in the middle of both; nothing when they do not fit.
    void StackDefaultAreas();
    void BuildText(engine::Object& area);
    // The empty blank as the text shows it: its revealed letters in blankTextColor, the rest
    // transparent so that they keep their room in the line.
    std::u16string ReplacementText(const Blank& blank) const;
    // Places the blank's box behind its letters in the laid-out text (character positions of
    // the text as shown, [first, end): its revealed letters and the rest), and lays out its
    // letter dots and diamond sign; a done blank's box goes off the screen.
    void SetPosHideBox(Blank& blank, std::pair<int, int> revealed, std::pair<int, int> rest);
    // Lays the text out in the narrowest box that keeps its lines and letter size, so a wrapped
    // sentence breaks into lines of about one width instead of leaving a last word alone.
    void BalanceLines();
    // Sizes and places textPlate round the laid-out lines; it hides while the text shows none.
    void PlaceTextPlate();
    void BuildItems(engine::Object& area, const std::vector<std::shared_ptr<engine::Texture>>& textures);
    // Restores the stored fills and diamonds; true when any blank got its item back. A wrong
    // fill where only right answers count is dropped from the stored result too.
    bool LoadResult();
    // One dot per hidden letter, spread over the hidden part of the blank less a margin, at
    // least as wide as the hidden letters' middles lie apart (a space has none);
    // d and b are the widths of its revealed and hidden letters, `reading` 1 for a line read
    // left to right and -1 for one read right to left (the dots then run leftwards).
    void CreateDots(Blank& blank, float d, float b, float reading);
    // The diamond sign of a blank still paying 1 to 3: made the first time, placed every time.
    void PlaceDiamond(Blank& blank, bool firstTime);
    // The sign shows the blank's score ("diamonds_x" + score).
    static void ShowDiamondScore(const Blank& blank);
    void CreateCounters();
    // Every sprite, picture and text of the item fades in from transparent over `seconds`.
    void FadeIn(engine::Object& item, float seconds);
    // Back to its place in 0.3 s, where its count goes up by one.
    void ReturnItemToStartPos(ItemAnim& anim);
    // The picture's word in a bubble over the item's place, pulled inwards at the screen's edge.
    void ShowHelpBubble(const ItemAnim& anim);
    // The word tile of an item without a usable picture: its text fitted (40 down to 10) into
    // (area width / 2.4 - padding, area height / 2.4), the tile 1.25 times that box high and
    // as wide as the text plus padding (a short word: as wide as high), plus 2 paddings.
    engine::Object& CreateWordTile(engine::Object& area, std::string name, int item);
    void CreateSilhouette(int item, const std::shared_ptr<engine::Texture>& texture, bool picture);
    // The silhouette as a full copy while `count` copies are left at the place, else faint.
    void UpdateSilhouette(int item, int count);
    void RefreshItems();
    int ItemOf(std::u16string_view word) const;
    void Press();
    void Release();
    // The open blank that the item overlaps and lies nearest to (an earlier one at equal
    // distance); -1 for none.
    int BlankUnder(const engine::Object& item) const;
    // A carried item over a blank is tinted warm yellow, and takes its own colours back when it
    // leaves the blank or is let go.
    void TintCarried(engine::Object& item, bool overBlank);
    // Plays the smoke for 0.1 s (the puff's particles live out their time).
    engine::Routine SmokeStart();

    engine::Object* textArea = nullptr;
    engine::Object* itemsArea = nullptr;
    // Per item: its entry's word as written (ordinary spaces, soft hyphens kept), shown on a
    // word tile.
    std::vector<std::u16string> itemLabels;
    std::vector<std::string> itemImages;
    // Per item: its entry's answer recording (empty for none).
    std::vector<std::string> itemVoiceOvers;
    // Per item: its picture and that picture's silhouette (none for word tiles).
    std::vector<std::shared_ptr<engine::Texture>> itemTextures;
    std::vector<std::shared_ptr<engine::Texture>> silhouetteTextures;
    // The word area's item spacing and padding (percent of the screen, (0, 0) for the
    // defaults) and alignment (an anchor, 0 lower left .. 8 upper right).
    engine::Vec2 itemsSpacing{0.0f};
    engine::Vec2 itemsPadding{0.0f};
    int itemsAlignment = 0;
    // Text alignment (0..8) of the text area's items alignment.
    int textAlignment = 3;
    bool readReported = false;
    // The carried item's colours while it is tinted over a blank (they belong to its drawables).
    std::vector<std::pair<engine::Colored*, engine::Color>> carriedColors;
    engine::RoutineHandle smokeCo;
};

} // namespace pelluvia
