#pragma once

#include "app/PelluviaController.h"
#include "ui/text/TextBox.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Instance;
class Object;
} // namespace engine

namespace pelluvia
{

class IPelText;
class ScrollingHelper;

// A vertical scroll view of paragraphs built from a line mark-up: body paragraphs, headers,
// inline pictures and inline skeletal figures, with alignment and colour markers. Body words are
// measured one by one so that they can be marked by touch, selected and searched.
//
// Units: scene units, y up; content coordinates run from 0 at the content's top edge to negative
// values downwards. Built once by Create (a new text needs a new viewer); the owner calls
// UpdateTextViewer once per frame. The viewer owns its background, texts, marks and scroll view;
// inline objects handed to Create are re-parented into its content and die with it. Destroying
// the viewer's object destroys everything. Main thread only.
class TextViewer final : public PelluviaController
{
public:
    enum Flag : std::uint32_t
    {
        None = 0,
        // A word mark also covers the character after the word.
        WithSpaces = 1,
        // Digits of body text show as superscript digits (verse numbers).
        ConvertToSuperscript = 2,
        // A double tap selects the whole verse under the finger.
        SelectVerses = 4,
        DefaultBible = 7,
        // No marking by touch.
        DisableSelection = 8,
        HideSlider = 16,
        // New marks of a paragraph are added to its old ones instead of replacing them.
        MultiSearch = 32,
    };

    enum class ParagraphType
    {
        Text = 0,
        Image = 1,
        Spine = 2,
    };

    struct ParagraphWord
    {
        // Persistent selection (what the child marked).
        bool selected = false;
        // Temporary selection (drag preview, search and voice-over highlight).
        bool tmpSel = false;
        // First character in the paragraph's displayed text (UTF-16 units).
        int startIdx = 0;
        // The character before the position that closed the word.
        int endIdx = 0;
        // One box per line the word occupies, content coordinates.
        std::vector<engine::Bounds> boundsList;
    };

    // First and last word index of a verse.
    struct ParagraphVerse
    {
        int startIdx = 0;
        int endIdx = 0;
    };

    struct Mark
    {
        int startIdx = 0;
        int endIdx = 0;
        engine::Handle<engine::Object> markSprite;
    };

    struct Paragraph
    {
        // Index in ParagraphsList at creation.
        int id = -1;
        ParagraphType type = ParagraphType::Text;
        engine::Handle<engine::Object> obj;
        std::vector<ParagraphWord> words;
        std::vector<ParagraphVerse> verses;
        std::vector<Mark> markSelections;
    };

    // The animations of one inline skeletal figure; an empty name plays the skeleton's default.
    struct animNames
    {
        std::string spineName;
        std::string onIdle;
        std::string onTap;
    };

    // One search hit in one paragraph.
    struct Find
    {
        int paragraphId = -1;
        int from = -1;
        int to = -1;
        // From the top of the first word's first box to the bottom of the last word's first box,
        // across the view width.
        engine::Bounds bounds;
    };

    // The colour of a viewer's page for this bgColor: "FCF9F2" for a clear one.
    static engine::Color PageColor(const engine::Color& bgColor);
    // Builds the viewer object "TextViewer" under pTrfm at lPos and lays the text out.
    // contentWidth <= 0: view width - 3 padding. items: the objects that "[name]" lines place
    // inline (by upper-case object name; null: brackets are plain text). contenExtends: x extra
    // space above the first paragraph, y extra height below the content. fontSizeMultiplyer is
    // clamped to 0.5..2. A clear bgColor gives "FCF9F2", a clear fontColor the theme's
    // TextDefault. Without colliders DisableSelection is added. additionalData: "spine", then one
    // "name;idle;tap" line per skeletal figure; malformed lines are skipped with a warning.
    // Null when pTrfm is null.
    static TextViewer* Create(engine::Object* pTrfm, engine::Vec3 lPos, engine::Vec2 viewSize,
                              std::string_view text, float contentWidth = 0.0f,
                              const std::vector<engine::Object*>* items = nullptr,
                              engine::Vec2 contenExtends = engine::Vec2(0.0f),
                              std::uint32_t flags = DefaultBible, float fontSizeMultiplyer = 1.0f,
                              engine::Color bgColor = {0.0f, 0.0f, 0.0f, 0.0f},
                              engine::Color fontColor = {0.0f, 0.0f, 0.0f, 0.0f}, bool createColliders = true,
                              std::string_view additionalData = {});

    // The body-text typography pass: trim, verse numbers bound to their words, hair spaces after
    // Chinese punctuation, short Russian/Ukrainian words bound to the next one (by the app
    // language), apostrophes inside words.
    static std::u16string TypographTextProc(std::u16string_view t);

    std::uint32_t Flags() const { return _flags; }
    void SetFlags(std::uint32_t value) { _flags = value; }
    bool HasFlag(Flag flag) const { return (_flags & flag) != 0; }

    // The scroll view's y; 0 without a scroll view.
    float ScrollPosition() const;
    // Animated over 0.2 s, not blocking the user; nothing without a scroll view.
    void SetScrollPosition(float value);
    // At once.
    void SetScrollPos(float value);
    engine::Vec2 ViewSize() const { return _viewSize; }
    engine::Vec2 ContenSize() const { return _contentSize; }
    std::vector<Paragraph>& ParagraphsList() { return paragraphsList; }
    const std::vector<Paragraph>& ParagraphsList() const { return paragraphsList; }
    const std::vector<IPelText*>& HeadersList() const { return headersList; }
    void SetMarkColor(engine::Color value) { definedMarkColor = value; }
    // (lower, upper) y limits of the slider bar.
    void SetSliderConstraints(engine::Vec2 value);
    // Words of the last search that were not found, each followed by ";".
    const std::string& MissingWords() const { return missingWords; }
    bool EnableScrolling() const { return enableScrolling; }
    ScrollingHelper* Scroller() const;
    // One listener (replacing the previous one), called when the view reaches the bottom of the
    // content; it ends with listener.
    void SubscribeOnBottomReached(const engine::Instance& listener, std::function<void()> callback);
    // Changes the view only (background, scroll view); the layout stays.
    void Resize(engine::Vec2 size);

    // The per-frame step: scrolling, taps on figures, marking by hold, drag and double tap.
    // Whether the view scrolled in this frame.
    bool UpdateTextViewer();

    // Marks words from..to of p (persistent, or the temporary selection with tmp) in colour c
    // (clear: the owner's mark colour, else defColor); p becomes the paragraph that touches mark,
    // so it must be an entry of ParagraphsList (or outlive the viewer's use of it). Out-of-range
    // indices do nothing.
    void SelectWords(Paragraph& p, int from, int to, bool tmp = false,
                     engine::Color c = {0.0f, 0.0f, 0.0f, 0.0f});
    // Clears the temporary selection (and the persistent one unless tmp) and the marks of p.
    void ClearParapgraphSelection(Paragraph& p, bool tmp = false);
    void ClearParapgraphMarks(Paragraph& p);
    // Finds a passage (10 characters or more; verse numbers and punctuation ignored, missing words
    // tolerated up to half the length of the last line), scrolls to the first hit and, with
    // highlight, marks the hits in the temporary selection. True when found.
    bool Search(std::string_view search, bool highlight = true);

    // The paragraph being marked or last touched; null when none.
    const Paragraph* ParagraphToMark() const { return paragraphToMark; }

    static constexpr std::string_view defColorHex = "FFE699";
    // Least size of a small ("*") header, size units: 11 pixels on a 360-pixel-high phone. A
    // header never grows past the body text of its view for it.
    static constexpr float minSmallHeaderSize = 22.0f;
    // Hold time before a drag marks, seconds.
    static constexpr float markSensetivityTime = 0.55f;
    // The colour of the next marks, shared by all viewers.
    static engine::Color MarkColorShared();
    // Back to defColor (between tests).
    static void ResetShared();

private:
    // The colour of the next marks, shared by all viewers, with its value at start.
    struct SharedState
    {
        // defColorHex.
        engine::Color markColor{1.0f, 230.0f / 255.0f, 153.0f / 255.0f, 1.0f};
    };
    static SharedState shared;

    void CreateTextViewerObject(engine::Vec3 lPos, std::string_view text,
                                const std::vector<engine::Object*>* items, engine::Color bgColor,
                                engine::Color fontColor, bool createColliders);
    void ReadAnimationNames(std::string_view additionalData);
    // Lays the lines out under parent; the content size.
    engine::Vec2 LayoutContent(engine::Object& parent, std::string_view text,
                               const std::vector<engine::Object*>* items, engine::Color fontColor,
                               bool createColliders);
    // Places an inline object at the cursor y; the height it takes.
    float PlaceInlineObject(engine::Object& parent, engine::Object& item, const std::string& key, float y);
    Paragraph& AddParagraph(ParagraphType type, engine::Object& obj);
    void SplitWords(Paragraph& p, IPelText& text);
    std::u16string BodyTextProc(std::u16string_view line) const;

    engine::Vec2 TouchContentPoint() const;
    static bool WordContains(const ParagraphWord& word, engine::Vec2 point);
    void OnPress();
    void TapSkeleton(engine::Object& obj);
    void SelectWords(int from, int to, bool tmp, engine::Color c);
    void UpdateMarks(bool tmp);
    void AddMark(int from, int to);
    engine::Object* CreateMark(engine::Object& pTrfm, const TextBox& wb);
    IPelText* TextOf(const Paragraph& p) const;
    std::u16string ParagraphText(int pIdx) const;
    int GetParagraphWithString(std::u16string_view s, int startFromIdx = 0) const;
    int SearchWordIdx(std::u16string_view word, int pIdx, int startIdx = 0) const;
    // The word walk of one prepared search line; appends the hits.
    void SearchLine(const std::vector<std::u16string>& words, std::u16string phrase, std::vector<Find>& hits);
    void FoundAt(int pIdx, int w, Find& hit);
    void ScrollToHit(const Find& hit);

    engine::Handle<engine::Object> _tr;
    engine::Handle<engine::Object> sprite;
    std::uint32_t _flags = DefaultBible;
    engine::Handle<ScrollingHelper> scrollingHelper;
    engine::Vec2 _viewSize{0.0f};
    engine::Vec2 _contentSize{0.0f};
    engine::Vec2 _contentExtends{0.0f};
    float _contentWidth = 0.0f;
    std::vector<Paragraph> paragraphsList;
    std::vector<IPelText*> headersList;
    engine::Color definedMarkColor{0.0f, 0.0f, 0.0f, 0.0f};
    float _fontSizeMultiplyer = 1.0f;
    std::vector<animNames> _spineAnimationNames;
    bool isArial = true;
    bool didScrolling = false;
    bool enableScrolling = true;
    bool doMarking = false;
    bool isSelect = true;
    bool tapOnParagraph = false;
    float tapTime = 0.0f;
    // An entry of paragraphsList (fixed after layout) or the paragraph handed to SelectWords;
    // null: none.
    Paragraph* paragraphToMark = nullptr;
    int markFrom = 0;
    int markTo = 0;
    std::string missingWords;
};

} // namespace pelluvia
