/*
 * Runs a verse board on which the player fills in letters: it cuts the verse into one cell per
 * character, restores an earlier answer, follows a cursor and judges what is typed. CreateInstance
 * prepares the text, InitLettersObjs then lays the cells, and PreProcessingLetterObjects, which
 * needs those cells, decides which are given and which are typed. A key reaches OnMouseUpButton
 * and setLetter, which marks the cell, moves the cursor and reports through CheckAllCorrect. The
 * methods share verseLettersObjs, in reading order, and the cursor, held as currentLetterIndex and
 * selLtrObj, which must name the same cell during typing.
 */
#include "ui/widgets/TextByLetters.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/EngineExtension.h"
#include "app/LetterForms.h"
#include "app/TextUtils.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/TaskScreen.h"
#include "settings/Settings.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/MKVLetterScript.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"
#include "ui/widgets/ClickSounds.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextDirection.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace pelluvia
{
namespace
{

engine::Color Black()
{
    return ColorUtils::Theme(PelluviaColors::Black);
}

// Colour i (0..7) of the eight-colour score palette.
engine::Color Palette8(int i)
{
    static constexpr std::uint32_t colours[] = {0x6C1212, 0x931A4C, 0xA35025, 0xBD6E2A,
                                                0x21582C, 0x402C78, 0x014768, 0x08A1A0};
    // An index outside the table is clamped, so -1 gives the first colour and 9 the last.
    const std::uint32_t c = colours[std::clamp(i, 0, 7)];
    return {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1.0f};
}

bool Contains(std::u16string_view text, char16_t c)
{
    return text.find(c) != std::u16string_view::npos;
}

// Finds the letter by its child name, which must stay the one CreateLettersFitToWidth gives it.
// The result is null for a cell whose text could not be made, so callers test it.
IPelText* CellText(const engine::Object& cell)
{
    engine::Object* child = cell.FindChild("letterText");
    return child ? child->GetComponent<IPelText>() : nullptr;
}

// The letter a keyboard key shows.
std::u16string KeyText(const engine::Object& key)
{
    const IPelText* text = key.GetComponentInChildren<IPelText>(true);
    return text ? text->Text() : std::u16string();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and verse preparation

TextByLetters* TextByLetters::CreateInstance(engine::Object* parentTrf, std::u16string_view text,
                                             bool scrollable, engine::Vec2 size, engine::Vec2 padding,
                                             int alignment, const VColors& colors,
                                             std::u16string_view taskMissingLetters,
                                             std::u16string_view taskRemainingLetters, int keyVerseView,
                                             std::function<void(int, int)> currIdxCb,
                                             engine::Vec3 tilePosition)
{
    PelSprite* background = PelSprite::CreateSpriteFromCollection(
        "TextByLetters", parentTrf, {1.0f, 1.0f}, "FrameCollection", "texture_stroke", false, false, 0.5f,
        1.0f, engine::Anchor::UpperCenter, false);
    if (!background) return nullptr;
    engine::Object& object = background->GetObject();
    TextByLetters& board = object.AddComponent<TextByLetters>();
    board.bkgrdSpr = background;
    board.textAlignment = alignment;
    board.textPadding = padding;
    board.areaColors = colors;
    // A tile position of exactly (0, 0, 0) means a bubble without a tail; AimTail then finds no
    // sprite and does nothing.
    const bool withTail = tilePosition != engine::Vec3(0.0f);
    PelSprite* tail =
        withTail ? PelSprite::CreateSpriteFromCollection("areaTail", parentTrf, {1.0f, 1.0f},
                                                         "ButtonIconCollection", "bubbleTail", false, false,
                                                         0.0f, 1.0f, engine::Anchor::UpperCenter, false)
                 : nullptr;
    board.tailSpr = tail;
    board.isScrollable = scrollable;
    board.view = keyVerseView;
    board.bgColor = colors.bubbleColor;
    board.verseColor = colors.textPhCorrectHex;
    board.verseBlankColor = colors.textPhIncorrectHex;
    board.verseHighlightedColor = colors.verseHighlightedColor;
    board.verseHighlightedTextColor = colors.verseHighlightedTextColor;
    board.verseTextColor = ColorUtils::IsClear(colors.verseTextColor) ? Black() : colors.verseTextColor;
    board.correctLetterColor = ColorUtils::Theme(PelluviaColors::Yellow);
    board.hilightLetterColor = ColorUtils::Theme(PelluviaColors::White);

    // A zero size asks for the size of the parent's collider, the 3D box before the 2D one. With
    // neither, the size stays zero.
    if (size == engine::Vec2(0.0f) && parentTrf)
    {
        if (const auto* box = parentTrf->GetComponent<engine::BoxCollider>())
            size = {box->size.x, box->size.y};
        else if (const auto* box2d = parentTrf->GetComponent<engine::BoxCollider2D>())
            size = box2d->size;
    }
    board.areaSize = size;
    board.viewAreaHeight = size.y;
    background->SetSize(size);
    background->SetColor(board.bgColor);
    // The sprite is anchored at its upper centre, so raising it by half its height centres the
    // board on its parent. Heights inside the board therefore run from 0 at the top edge down to
    // -areaSize.y.
    object.SetLocalPosition({0.0f, size.y / 2.0f, -1.0f});

    // AimTail reads the board's size and local position, so it has to come after both are set.
    if (tail)
    {
        tail->SetColor(background->Color());
        board.AimTail(tilePosition);
    }

    const float parentY = parentTrf ? parentTrf->LocalPosition().y : 0.0f;
    // The visible band is recorded once, here. With a height of 400 and a parent at y = 100 it
    // runs from 300 down to -100. Later code compares it with the cells' Position().
    board.viewAreaUpperPosY = size.y / 2.0f + parentY;
    board.viewAreaLowerPosY = board.viewAreaUpperPosY - board.viewAreaHeight;
    if (const auto& lesson = LessonInPlay::Get()) board.taskScript = lesson->CurrentTaskScript();
    engine::Object& flyParent = object.GetWorld().CreateObject("forFlyScoreObj", &object);
    flyParent.SetLocalPosition({0.0f, 0.0f, -1.0f});
    board.forFlyScoreTrf = &flyParent;
    // PreprossesVerseStr below branches on this flag, so it must be set before that call.
    board.isViewDefault = keyVerseView == viewDefault;
    if (currIdxCb) board.OnCurrLetterIdx.Subscribe(board, std::move(currIdxCb));
    board.PreprossesVerseStr(text, taskMissingLetters, taskRemainingLetters);
    return &board;
}

void TextByLetters::AimTail(engine::Vec3 tilePosition)
{
    PelSprite* tail = tailSpr.Get();
    if (!tail) return;
    // The board as it stands in its parent: its upper centre, its height and width there.
    const engine::Object& object = GetObject();
    const engine::Vec3 at = object.LocalPosition();
    const float k = std::abs(object.LocalScale().y);
    const float height = areaSize.y * k;
    const float p = PelluviaController::padding * k;
    // The base lies 1.5 paddings inside the edge that faces the target, so the tail overlaps the
    // bubble. With the board's top at 200, a height of 400 and a padding of 10, a target above
    // gives 185 and one below gives -185.
    const float baseY = tilePosition.y > at.y ? at.y - 1.5f * p : at.y - height + 1.5f * p;
    const engine::Vec3 base{at.x, baseY, at.z};
    engine::Object& tailObject = tail->GetObject();
    tailObject.SetLocalPosition(base);
    const float dx = tilePosition.x - base.x;
    // These two give the tail's length and its turn. A target straight below gives -90 + 90 = 0
    // degrees, the tail as it is drawn; one straight above gives 90 + 90 = 180.
    const float dy = tilePosition.y - base.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A long tail keeps a wedge's proportions, a third as wide at its base as it is long (up
    // to a third of the bubble): at a fixed width it read as a stray line across the scene.
    const float width = std::max(3.0f * p, std::min(length / 3.0f, areaSize.x * k / 3.0f));
    // For a scaled padding of 10, a bubble 600 wide and a length of 300, the width is min(100,
    // 200) = 100. A target at 60 would give 20 and is raised to the minimum of 30.
    tail->SetSize({width, length});
    // The collection's tail points down: it hangs from its wide upper edge at the base, turned
    // so that its point reaches the tail position.
    tailObject.SetLocalEulerAngles({0.0f, 0.0f, std::atan2(dy, dx) * 57.29578f + 90.0f});
}

// Fills verseString, missingLetters, remainingLetters and missingWords from the raw text. The
// replacements come first, then upper case and letter forms. The task's letters go through the
// same last two steps, since later code compares them with the cells character by character.
void TextByLetters::PreprossesVerseStr(std::u16string_view text, std::u16string_view taskMissingLetters,
                                       std::u16string_view taskRemainingLetters)
{
    std::u16string verse(text);
    if (Settings::Language() == "zh")
        std::replace(verse.begin(), verse.end(), u' ', TextUtils::hairSpaceChar);
    if (Contains(verse, u'\u2019'))
    {
        for (std::size_t i = 1; i + 1 < verse.size(); ++i)
        {
            const char16_t next = verse[i + 1];
            if (verse[i] == u'\u2019' && !TextUtils::IsSpaceMark(next) && !TextUtils::IsPunctuationMark(next))
                verse[i] = TextUtils::apostropheModLetter;
        }
    }
    std::u16string softened;
    for (char16_t c : verse)
    {
        // In the default view a soft hyphen becomes a real hyphen and a line feed, which ends the
        // row there in the layout. In the other views it is dropped, so the same text can give a
        // different number of cells in each view.
        if (c == TextUtils::charSoftHyphen)
        {
            if (isViewDefault) softened += u"\u2010\n";
        }
        else if (c == u'<')
            softened += u'\u2039';
        else if (c == u'>')
            softened += u'\u203A';
        else
            softened += c;
    }
    // Each cell shows one letter alone, and the keys are made from these letters: an Arabic
    // letter shaped for its place in a word stands in its isolated form, so one letter is one
    // key and the task's letters match the verse's wherever they stand in their words.
    verseString = LetterForms::Apart(EngineExtension::ToUpperS(softened));

    // The task's own list comes first. Without one, the default view asks for each distinct letter
    // of the verse, while the other views keep an empty list, which PreProcessingLetterObjects
    // reads together with remainingLetters.
    if (!taskMissingLetters.empty())
        missingLetters = LetterForms::Apart(EngineExtension::ToUpperS(taskMissingLetters));
    else if (isViewDefault)
        missingLetters = TextUtils::RemoveDuplicateChars(TextUtils::RemovePunctuationMark(verseString));
    else
        missingLetters.clear();
    remainingLetters = taskRemainingLetters.empty()
                           ? std::u16string()
                           : LetterForms::Apart(EngineExtension::ToUpperS(taskRemainingLetters));

    missingWords.clear();
    if (Contains(verseString, u'('))
    {
        // Counts the brackets passed so far, opening and closing. The layout makes no cells for
        // brackets, so this count turns a position in verseString into a cell index.
        int brackets = 0;
        for (std::size_t i = 0; i + 1 < verseString.size(); ++i)
        {
            const char16_t c = verseString[i];
            if (c != u'(' && c != u')') continue;
            ++brackets;
            // The bracket is counted before this test, so one that starts no word still shifts the
            // indices of the words after it.
            if (c != u'(' || TextUtils::IsPunctuationMark(verseString[i + 1])) continue;
            const std::size_t close = verseString.find(u')', i + 1);
            // An unclosed bracket starts no word.
            if (close == std::u16string::npos) continue;
            MissingWord word;
            word.word = verseString.substr(i + 1, close - i - 1);
            // In "A (BC) D" the bracket stands at 2 and its partner at 5, with one bracket
            // counted: the word begins at 3 - 1 = 2 and ends at 5 - 1 - 1 = 3. Those are the cells
            // of B and C, and both ends are inclusive.
            word.beginIdx = static_cast<int>(i + 1) - brackets;
            word.endIdx = static_cast<int>(close) - brackets - 1;
            missingWords.push_back(std::move(word));
        }
    }
    // Bracketed words overrule a letter list chosen above: missingLetters becomes their distinct
    // letters, without punctuation, spaces or apostrophes.
    if (!missingWords.empty())
    {
        std::u16string letters;
        for (const MissingWord& word : missingWords)
            letters += word.word;
        letters = TextUtils::RemoveSpaceMark(
            TextUtils::RemovePunctuationMark(TextUtils::RemoveDuplicateChars(letters)));
        std::erase_if(letters, [](char16_t c) { return TextUtils::IsApostropheMark(c); });
        missingLetters = letters;
    }
}

// ---------------------------------------------------------------------------------------------
// Layout

std::vector<engine::Object*> TextByLetters::CreateLettersFitToWidth(engine::Vec2 spacingPc, float scaleFactor,
                                                                    bool markDashAsPunctuation)
{
    const float w = cellWidth;
    const float h = cellHeight;
    // One character that gets a cell, with its size before scaling. Spaces and line feeds are
    // tiles too, so a tile's index equals its place in the verse without brackets, which the
    // ranges in missingWords rely on.
    struct Tile
    {
        char16_t c = 0;
        engine::Vec2 size{0.0f};
        bool isSpace = false;
        bool newLine = false;
        bool afterBracket = false;
    };
    std::vector<Tile> tiles;
    for (std::size_t i = 0; i < verseString.size(); ++i)
    {
        const char16_t c = verseString[i];
        if (c == u'(' || c == u')') continue;
        Tile tile;
        tile.c = c;
        // Remembers that an opening bracket stood just before, because the bracket itself leaves
        // no tile. Punctuation in that place is not flagged as such further down.
        tile.afterBracket = i > 0 && verseString[i - 1] == u'(';
        if (c == u'\n')
        {
            tile.size = {0.0f, h};
            tile.newLine = true;
        }
        else if (c == TextUtils::spaceHair)
        {
            // Takes no width but still ends a word, so a row can break here without showing a gap.
            tile.size = {0.0f, h};
            tile.isSpace = true;
        }
        else if (c == u' ')
        {
            tile.size = {w / 2.0f, h / 2.0f};
            tile.isSpace = true;
        }
        else if (c == TextUtils::noBreakSpace)
        {
            // As wide as a space, but isSpace stays false: the words on both sides count as one
            // when the rows are broken.
            tile.size = {w / 2.0f, h / 2.0f};
        }
        else if (TextUtils::IsPunctuationMark(c) || TextUtils::IsApostropheMark(c))
        {
            // Half a letter cell at least: narrower, a stop's tile stood as a sliver beside the
            // letters' tiles.
            tile.size = {w / 2.0f * (c == u'\u2026' ? 1.5f : 1.0f), h};
        }
        else
        {
            tile.size = {w, h};
        }
        tiles.push_back(tile);
    }

    // The widest word decides the scale.
    float widestWord = 0.0f;
    // Measures each run of tiles between spaces and line feeds. The greatest width and the
    // greatest tile count may come from different words; that can make the scale below a little
    // smaller, but not too large for the widest word.
    float running = 0.0f;
    std::size_t longestWord = 0;
    std::size_t runningLength = 0;
    for (const Tile& tile : tiles)
    {
        if (tile.isSpace || tile.newLine)
        {
            running = 0.0f;
            runningLength = 0;
            continue;
        }
        running += tile.size.x;
        ++runningLength;
        widestWord = std::max(widestWord, running);
        longestWord = std::max(longestWord, runningLength);
    }
    // Spacing is given in percent of a cell at the requested scale: 10 with a cell 50 wide and a
    // scale of 1 gives a gap of 5. The gaps stay as they are when the fitting below reduces the
    // scale.
    const float u = w * scaleFactor / 100.0f;
    const float gx = spacingPc.x * u;
    const float gy = spacingPc.y * h * scaleFactor / 100.0f;
    float scale = scaleFactor;
    // Shrinks the cells until the widest word fits one row with its gaps. For an area 600 wide, a
    // padding of 20, a gap of 5 and a word of ten cells 60 wide, it is (600 - 40 - 55) / 600,
    // about 0.84.
    if (widestWord > 0.0f)
        scale =
            std::min(scaleFactor, (areaSize.x - 2.0f * textPadding.x - gx * (longestWord + 1)) / widestWord);
    // Keeps the scale positive when the padding and gaps alone use up the width.
    scale = std::max(scale, 0.01f);

    // Rows: a word moves to the next row when it does not fit; a line feed ends its row.
    const float available = areaSize.x - 2.0f * textPadding.x;
    // Row number for each tile, then the width and tile count of each row. The widths include a
    // gap after each tile, the last one too, which the centring takes off again.
    std::vector<int> rowOf(tiles.size(), 0);
    std::vector<float> rowWidth{0.0f};
    std::vector<int> rowCount{0};
    int row = 0;
    for (std::size_t i = 0; i < tiles.size();)
    {
        std::size_t end = i;
        float wordWidth = 0.0f;
        while (end < tiles.size() && !tiles[end].isSpace && !tiles[end].newLine)
        {
            wordWidth += tiles[end].size.x * scale + gx;
            ++end;
        }
        // The tile at i is itself a space or a line feed, so it is taken alone. Without this the
        // loop would not move on.
        if (end == i) end = i + 1, wordWidth = tiles[i].size.x * scale + gx;
        // A space does not open a row; it stays at the end of the one before, even past the edge.
        // The count test lets a word wider than the whole row stay in an empty row instead of
        // leaving that row blank.
        if (rowCount[row] > 0 && rowWidth[row] + wordWidth > available && !tiles[i].isSpace)
        {
            ++row;
            rowWidth.push_back(0.0f);
            rowCount.push_back(0);
        }
        for (std::size_t k = i; k < end; ++k)
        {
            rowOf[k] = row;
            rowWidth[row] += tiles[k].size.x * scale + gx;
            ++rowCount[row];
        }
        // The line feed itself belongs to the row it ends, and what follows starts a new one. A
        // verse that ends in a line feed therefore has an empty last row, which counts in the
        // block height.
        if (tiles[i].newLine)
        {
            ++row;
            rowWidth.push_back(0.0f);
            rowCount.push_back(0);
        }
        i = end;
    }
    const int rows = row + 1;
    const float rowHeight = h * scale;
    const float blockHeight = rows * rowHeight + (rows - 1) * gy;
    // The middle of the area is at -areaSize.y / 2, because the board's origin is its top edge.
    // Three rows of 60 with gaps of 10 make a block of 200; in an area of 400 it runs from -100 to
    // -300.
    const float top = -areaSize.y / 2.0f + blockHeight / 2.0f;
    // Each row is centred and set in display order: a verse of a right-to-left script runs from
    // its right end, a number or a Latin name inside it still reading left to right.
    std::u16string letters;
    for (const Tile& tile : tiles)
        letters += tile.c;
    // Decided once for the whole verse, so a row that holds nothing but a number or a foreign name
    // still runs in the verse's direction.
    const bool rightToLeft = engine::TextDirection::IsRightToLeft(letters);
    std::vector<float> xOf(tiles.size(), 0.0f);
    for (std::size_t first = 0; first < tiles.size();)
    {
        std::size_t end = first;
        while (end < tiles.size() && rowOf[end] == rowOf[first])
            ++end;
        // The spaces that end a row (before the word that wrapped) take no part in centring it:
        // they stand past its far end.
        std::size_t shown = end;
        float trailing = 0.0f;
        // Keeps at least one tile, so a row made up of nothing but spaces still has something to
        // place.
        while (shown > first + 1 && (tiles[shown - 1].isSpace || tiles[shown - 1].newLine))
        {
            --shown;
            trailing += tiles[shown].size.x * scale + gx;
        }
        // Three tiles of 50 with gaps of 5 have a row width of 165. Less the last gap that is 160,
        // so the cursor starts at -80 and the centres fall at -55, 0 and 55.
        float cursor = -(rowWidth[static_cast<std::size_t>(rowOf[first])] - trailing - gx) / 2.0f;
        // The order gives tile offsets from left to right as they are displayed, while xOf stays
        // indexed by reading order. The cells, the cursor and the saved answer can thus ignore the
        // direction of the script.
        for (std::size_t k : engine::TextDirection::VisualOrder(
                 std::u16string_view(letters).substr(first, shown - first), rightToLeft))
        {
            const Tile& tile = tiles[first + k];
            xOf[first + k] = cursor + tile.size.x * scale / 2.0f;
            cursor += tile.size.x * scale + gx;
        }
        for (std::size_t k = shown; k < end; ++k)
        {
            xOf[k] = cursor + tiles[k].size.x * scale / 2.0f;
            cursor += tiles[k].size.x * scale + gx;
        }
        first = end;
    }

    std::vector<engine::Object*> cells;
    int word = -1;
    bool newWord = true;
    const engine::Color blank = ColorUtils::Theme(PelluviaColors::WhiteTransp);
    for (std::size_t i = 0; i < tiles.size(); ++i)
    {
        const Tile& tile = tiles[i];
        const int r = rowOf[i];
        const float x = xOf[i];
        const float y = top - rowHeight / 2.0f - r * (rowHeight + gy);
        PelSprite* sprite = PelSprite::CreateSpriteFromCollection(
            "letterObj_" + std::to_string(i), &GetObject(), {std::max(tile.size.x, 1.0f), h},
            "FrameCollection", "texture_stroke1", true, false, 0.5f, 1.0f, engine::Anchor::MiddleCenter,
            false);
        if (!sprite) continue;
        sprite->SetColor(blank);
        engine::Object& cell = sprite->GetObject();
        cell.SetLocalPosition({x, y, -1.0f});
        // The sprite keeps its unscaled size and the scale goes on the object, so the letter
        // inside shrinks with it. LayCells multiplies the two to get the real height.
        cell.SetLocalScale({scale, scale, 1.0f});
        auto& record = cell.AddComponent<MKVLetterScript>();
        // OnTap takes this number as the new cursor index, so it has to match the cell's place in
        // verseLettersObjs.
        record.itemId = static_cast<int>(i);
        record.text = std::u16string(1, tile.c);
        if (IPelText* letter = UTextCreate::CreateUiTextGO(&cell, "letterText", false))
        {
            // As wide as a letter cell, so a narrow mark is not cut off.
            letter->SetTextContainerSize({w, h});
            letter->FontSize(cellFontSize);
            letter->SetAlignByGeometry(true);
            letter->SetColor(Black());
            letter->SetText(record.text);
            // A letter wider than its cell (an Arabic dad) takes a smaller font and keeps inside it.
            if (const float wide = letter->PreferredWidth(); wide > 0.9f * tile.size.x && tile.size.x > 0.0f)
                letter->FontSize(cellFontSize * 0.9f * tile.size.x / wide);
        }
        // Spaces and line feeds keep a cell, so that the indices hold, but it is switched off in
        // three ways: no renderer, which IsVisibleCell tests, no collider for taps, and an idMark
        // of -1, which IsTypeable rejects.
        if (TextUtils::IsSpaceMark(tile.c) || tile.newLine)
        {
            if (auto* renderer = cell.GetComponent<engine::SpriteRenderer>()) renderer->SetEnabled(false);
            if (auto* box = cell.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
            record.idMark = -1;
            newWord = true;
        }
        else
        {
            if (newWord) ++word;
            newWord = false;
            record.idMark = word;
            // An apostrophe belongs to its word and is not flagged, nor is a mark right after an
            // opening bracket. The flag matters to AutoMarkWord, which stops at such a cell, and
            // to setLetter, which looks for a word's start after one.
            if (TextUtils::IsPunctuationMark(tile.c) || TextUtils::IsApostropheMark(tile.c))
                record.isPunctuation = !TextUtils::IsApostropheMark(tile.c) && !tile.afterBracket;
            else if (markDashAsPunctuation && TextUtils::IsDashMark(tile.c))
                record.isPunctuation = true;
        }
        cells.push_back(&cell);
    }
    return cells;
}

// Removes the cells at once rather than later, since LayCells builds new ones with the same names
// right after. Handles whose cell is already gone are skipped.
void TextByLetters::DestroyCells()
{
    for (const auto& handle : verseLettersObjs)
        if (engine::Object* cell = handle.Get()) GetWorld().DestroyImmediate(*cell);
    verseLettersObjs.clear();
}

// Replaces all cells and returns the height they need, or 0 for an empty verse. It also sets
// letterHeight, which the scrolling and the view test use. Pointers to earlier cells are dead
// after this call.
float TextByLetters::LayCells(engine::Vec2 spacingPc, float scale, std::vector<engine::Object*>& cells)
{
    DestroyCells();
    cells = CreateLettersFitToWidth(spacingPc, scale, view == viewFollowArrows);
    for (engine::Object* cell : cells)
        verseLettersObjs.emplace_back(cell);
    if (cells.empty()) return 0.0f;
    const auto* box = cells.front()->GetComponent<engine::BoxCollider>();
    letterHeight = (box ? box->size.y : cellHeight) * cells.front()->LocalScale().y;
    // Letters 60 high, with the first row at -130 and the last at -270 and a padding of 10, need
    // 60 + 140 + 10 = 210.
    return letterHeight + (cells.front()->LocalPosition().y - cells.back()->LocalPosition().y) +
           PelluviaController::padding;
}

// Finds a scale at which the verse fits the view height by laying it out for trial in steps of
// 0.05. It leaves the board without cells, so InitLettersObjs has to follow. If largest is not
// above smallest, nothing is laid out and smallest is returned.
float TextByLetters::FittingScale(engine::Vec2 spacingPc, float largest, float smallest)
{
    std::vector<engine::Object*> cells;
    float scale = largest;
    while (scale > smallest && LayCells(spacingPc, scale, cells) > viewAreaHeight)
        scale -= 0.05f;
    DestroyCells();
    // The last step can go below the limit, hence the maximum.
    return std::max(scale, smallest);
}

// Lays the final cells and gets them ready for taps and for the opening animation. The board's id
// must be set before this call, because it is written into each cell.
std::vector<engine::Object*> TextByLetters::InitLettersObjs(const std::vector<engine::Object*>& btnsObjs,
                                                            bool lettersAnimated, engine::Vec2 spacingPc,
                                                            float scaleFactorDef, bool blinkCursor)
{
    isLettersAnimated = lettersAnimated;
    isBlinkCursor = blinkCursor;
    const float p = PelluviaController::padding;
    float scale = scaleFactorDef;
    std::vector<engine::Object*> cells;
    float contentHeight = 0.0f;
    while (true)
    {
        contentHeight = LayCells(spacingPc, scale, cells);
        if (cells.empty()) break;
        if (contentHeight <= viewAreaHeight) break;
        scale -= 0.05f;
        // A scrollable board leaves after its first layout and keeps the requested size, however
        // tall the text is. Any other board is laid out again, smaller each time; at the 0.1 limit
        // the last layout stays even if it is still too tall.
        if (scale <= 0.1f || isScrollable) break;
    }
    // A verse shorter than the view needs no scrolling, whatever the caller asked for. An equal
    // height does not count as shorter.
    if (viewAreaHeight > contentHeight)
    {
        isScrollable = false;
    }
    else if (isScrollable && !scroller)
    {
        auto& helper = GetObject().AddComponent<ScrollingHelper>();
        scroller =
            helper.SetScrollController(DirectionMode::Vertical, {areaSize.x, viewAreaHeight}, true, true, p);
        if (ScrollingHandler* handler = scroller.Get()) handler->DemonstrateScrolling();
    }

    // OnTap compares this tag with the board's own id, so that a tap on another board's cell is
    // ignored.
    for (engine::Object* cell : cells)
        cell->GetComponent<MKVLetterScript>()->tag1 = std::to_string(id);
    // Comes last because it goes through the finished cells and writes a target into their
    // records.
    SetFlyTargets(btnsObjs);
    return cells;
}

void TextByLetters::SetFlyTargets(const std::vector<engine::Object*>& btnsObjs)
{
    if (btnsObjs.empty()) return;
    for (const auto& handle : verseLettersObjs)
    {
        engine::Object* cell = handle.Get();
        if (!cell || !IsVisibleCell(*cell)) continue;
        auto* record = cell->GetComponent<MKVLetterScript>();
        // Each cell flies to a key showing its own letter (the verse without brackets): the
        // highest scored of such keys, the first of equal scores.
        const engine::Object* target = nullptr;
        int best = 0;
        for (engine::Object* key : btnsObjs)
        {
            if (!key) continue;
            const std::u16string keyText = KeyText(*key);
            if (keyText.empty() || keyText[0] == u' ' || keyText[0] == u'\0') continue;
            if (keyText[0] != record->text[0]) continue;
            const ItemAnim* item = key->GetComponent<ItemAnim>();
            // A key without an ItemAnim counts as score 0. It can still be chosen, because the
            // first key that matches is taken whatever its score.
            const int score = item ? item->itemScore : 0;
            if (target && score <= best) continue;
            target = key;
            best = score;
        }
        if (!target) continue;
        const engine::Vec3 at = target->Position();
        record->targetPosition = {at.x, at.y, at.z - 50.0f};
    }
}

// ---------------------------------------------------------------------------------------------
// Letters to be typed, restoring, completion

MKVLetterScript* TextByLetters::Cell(int index) const
{
    engine::Object* cell = CellObject(index);
    return cell ? cell->GetComponent<MKVLetterScript>() : nullptr;
}

// Gives null for an index out of range, -1 included, and for a destroyed cell. Callers can
// therefore pass currentLetterIndex or a search result without testing it first.
engine::Object* TextByLetters::CellObject(int index) const
{
    if (index < 0 || index >= static_cast<int>(verseLettersObjs.size())) return nullptr;
    return verseLettersObjs[index].Get();
}

PelSprite* TextByLetters::CellSprite(int index) const
{
    engine::Object* cell = CellObject(index);
    return cell ? cell->GetComponent<PelSprite>() : nullptr;
}

// Visible here means that the cell's background is switched on, which the layout denies to spaces
// and line feeds. A cell whose letter is hidden still counts. Saved answers hold one character per
// cell that passes this test.
bool TextByLetters::IsVisibleCell(const engine::Object& cell) const
{
    const auto* renderer = cell.GetComponent<engine::SpriteRenderer>();
    return renderer && renderer->Enabled();
}

// A wrong letter leaves its cell unmarked, so the cell stays typeable and the search for the next
// letter comes back to it.
bool TextByLetters::IsTypeable(int index) const
{
    const MKVLetterScript* cell = Cell(index);
    return cell && cell->idMark != -1 && !cell->isMarked;
}

// Turns freshly laid cells into a task: it restores the answer in resultChars, shows the given
// letters, hides those to be typed and sets the cursor. It needs the cells and resultChars in
// place, and listeners must have subscribed before it to hear its events.
void TextByLetters::PreProcessingLetterObjects()
{
    // An answer saved while the cells held the letters' joined forms reads in the cells' forms.
    resultChars = LetterForms::Apart(resultChars);
    const int count = static_cast<int>(verseLettersObjs.size());
    const engine::Color whiteTransp = ColorUtils::Theme(PelluviaColors::WhiteTransp);
    if (isViewDefault)
    {
        int visible = 0;
        for (int i = 0; i < count; ++i)
        {
            engine::Object* cell = CellObject(i);
            if (!cell) continue;
            PelSprite* sprite = CellSprite(i);
            if (sprite && sprite->Color() == whiteTransp) sprite->SetColor(verseBlankColor);
            if (!IsVisibleCell(*cell)) continue;
            // A saved "A_C" makes the first and third visible cells chosen. Cells past the end of
            // the answer are not, so an empty answer chooses none.
            Cell(i)->chosen = visible < static_cast<int>(resultChars.size()) && resultChars[visible] != u'_';
            ++visible;
        }
    }
    currentLetterIndex = -1;
    // The size as seen on the board, with the cell's scale worked in. The flying letters need it
    // this way because they are not children of the scaled cells.
    if (engine::Object* first = CellObject(0))
        if (const IPelText* text = CellText(*first))
            verseFontSize = static_cast<int>(text->GetFontSize() * first->LocalScale().x);

    const engine::Color textColor = ColorUtils::IsClear(verseTextColor) ? Black() : verseTextColor;
    const float sh = PelluviaController::ScreenHeight;
    // The unsolved cell found last. As the walk goes from the end to the start, it finishes on the
    // first one in the verse.
    int b = -1;
    // Runs backwards through the answer beside the visible cells. The two stay in step if the
    // answer holds one character per visible cell, as CreateResultStr writes it. Once it runs out,
    // the cells count as not answered.
    int answer = static_cast<int>(resultChars.size()) - 1;
    for (int i = count - 1; i >= 0; --i)
    {
        engine::Object* cellObject = CellObject(i);
        MKVLetterScript* cell = Cell(i);
        if (!cellObject || !cell) continue;
        IPelText* text = CellText(*cellObject);
        if (text && !cell->text.empty() && !TextUtils::IsSpaceMark(cell->text[0])) text->SetColor(textColor);
        if (!IsVisibleCell(*cellObject)) continue;
        const char16_t earlier = answer >= 0 ? resultChars[answer] : u'_';
        --answer;
        if (earlier != u'_')
        {
            if (earlier == cell->text[0])
            {
                // The word number must be read here, before marking, because MarkLetterAsCorrect
                // overwrites idMark.
                const engine::Color mark =
                    ColorUtils::IsClear(verseColor) ? Palette8(cell->idMark % 7) : verseColor;
                MarkLetterAsCorrect(*cellObject, mark, false);
                if (text) text->SetColor(textColor);
            }
            else
            {
                // A wrong letter is shown again as it was typed and its cell stays open. It takes
                // the cursor if no cell further on has it yet.
                if (text) text->SetText(std::u16string(1, earlier));
                b = i;
                if (currentLetterIndex < 0) currentLetterIndex = b;
            }
            continue;
        }
        const char16_t c = cell->text[0];
        bool toType;
        // With bracketed words the position decides, not the letter: the same letter outside the
        // brackets is given. Apostrophes and punctuation inside them are given too.
        if (!missingWords.empty())
        {
            toType = std::any_of(missingWords.begin(), missingWords.end(),
                                 [i](const MissingWord& word)
                                 { return i >= word.beginIdx && i <= word.endIdx; }) &&
                     !TextUtils::IsApostropheMark(c) && !TextUtils::IsPunctuationMark(c);
        }
        else
        {
            // A letter is typed if it is listed as missing, if neither list names anything, or if
            // a list of remaining letters leaves it out. With no missing letters and "A"
            // remaining, CAT asks for C and T and shows A.
            toType = Contains(missingLetters, c) || (missingLetters.empty() && remainingLetters.empty()) ||
                     (!remainingLetters.empty() && !Contains(remainingLetters, c));
        }
        if (toType)
        {
            cell->isSelected = false;
            b = i;
            const float centreY = cellObject->Position().y;
            // True when the cell's top edge is at least 1 % of the screen height above the lower
            // end of the view. With a screen height of 1000, letters 60 high and a lower end of
            // -300, the centre may be as low as -320.
            const bool inView = viewAreaLowerPosY <= centreY + letterHeight / 2.0f - 0.01f * sh;
            // Tag "1" leaves the letter showing until AnimLettersToColor hides it and sends a copy
            // flying. Cells below the view are hidden at once, as nobody would see them fly.
            if (isLettersAnimated && inView)
                cell->tag2 = "1";
            else if (text)
                text->SetVisible(false);
        }
        else
        {
            cell->isSelected = true;
            MarkLetterAsCorrect(*cellObject,
                                ColorUtils::IsClear(verseColor) ? correctLetterColor : verseColor, false);
        }
        if (b >= 0) currentLetterIndex = b;
    }
    // A wrong saved letter leaves the loop body early and does not move a cursor that is already
    // set. This brings the cursor to such a letter when it stands in the first cell.
    if (b == 0) currentLetterIndex = 0;
    OnCurrLetterIdx.Raise(currentLetterIndex, id);
    // Has to follow the walk, since the count rests on the marks made there.
    if (isViewDefault) CheckAllCorrect(true);
}

// Reports whether anything is left to type, and how many visible cells are unmarked, to the
// OnCheckAllCorrect listener. On load it first marks the cells whose saved letter is right.
bool TextByLetters::CheckAllCorrect(bool isLoad)
{
    const int count = static_cast<int>(verseLettersObjs.size());
    if (isLoad && !resultChars.empty())
    {
        int visible = 0;
        for (int i = 0; i < count; ++i)
        {
            engine::Object* cellObject = CellObject(i);
            if (!cellObject || !IsVisibleCell(*cellObject)) continue;
            MKVLetterScript* cell = Cell(i);
            if (visible < static_cast<int>(resultChars.size()) && resultChars[visible] != u'_' &&
                !cell->text.empty() && resultChars[visible] == cell->text[0])
                cell->isMarked = true;
            ++visible;
        }
    }
    // The search from 0 looks at cell 1 onwards and then wraps to cell 0, so -1 means that no cell
    // at all is typeable.
    const bool allCorrect = GetNextLetterIdx(0, 1) == -1;
    int unmarked = 0;
    for (int i = 0; i < count; ++i)
        if (engine::Object* cellObject = CellObject(i))
            if (IsVisibleCell(*cellObject) && !Cell(i)->isMarked) ++unmarked;
    isAllCorrectDef = allCorrect;
    OnCheckAllCorrect.Raise(allCorrect, isLoad, unmarked);
    return allCorrect;
}

// Writes the answer in the form PreProcessingLetterObjects reads: the shown letter for a chosen
// cell, wrong ones included, and an underscore for the others. Given letters are not chosen, so
// CAT with C typed and A given reads "C__"; the given ones are worked out anew on loading.
std::u16string TextByLetters::CreateResultStr() const
{
    std::u16string result;
    for (int i = 0; i < static_cast<int>(verseLettersObjs.size()); ++i)
    {
        engine::Object* cellObject = CellObject(i);
        if (!cellObject || !IsVisibleCell(*cellObject)) continue;
        if (!Cell(i)->chosen)
        {
            result += u'_';
            continue;
        }
        if (const IPelText* text = CellText(*cellObject)) result += text->Text();
    }
    return result;
}

// Searches forwards (1) or backwards (-1) from the cursor and wraps round, with the current cell
// itself tried last. With cells 1 and 3 open, going forwards from 3 gives 1. The result is -1 when
// nothing is open or for another step.
int TextByLetters::GetNextLetterIdx(int currentIdx, int searchedStep) const
{
    const int count = static_cast<int>(verseLettersObjs.size());
    if (searchedStep == 1)
    {
        for (int i = currentIdx + 1; i < count; ++i)
            if (IsTypeable(i)) return i;
        // A start of -1 has already been through all cells in the first loop, so there is nothing
        // to wrap to.
        if (currentIdx >= 0)
            for (int i = 0; i <= currentIdx && i < count; ++i)
                if (IsTypeable(i)) return i;
        return -1;
    }
    if (searchedStep == -1)
    {
        for (int i = std::min(currentIdx - 1, count - 1); i >= 0; --i)
            if (IsTypeable(i)) return i;
        for (int i = count - 1; i >= currentIdx && i >= 0; --i)
            if (IsTypeable(i)) return i;
        return -1;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Cell colours and marking

void TextByLetters::SetSprColor(engine::Object& letterObj, const engine::Color& color)
{
    // The blink has to stop first, or it would go on painting over the new colour.
    if (auto* cell = letterObj.GetComponent<MKVLetterScript>()) cell->tweener.Kill();
    if (auto* sprite = letterObj.GetComponent<PelSprite>()) sprite->SetColor(color);
}

void TextByLetters::SetLetterBgColor(engine::Object& letterObj)
{
    SetSprColor(letterObj,
                ColorUtils::IsClear(verseHighlightedColor) ? hilightLetterColor : verseHighlightedColor);
    if (isBlinkCursor) BlinkColor(letterObj, verseBlankColor);
}

void TextByLetters::BlinkColor(engine::Object& letterObj, const engine::Color& color)
{
    auto* cell = letterObj.GetComponent<MKVLetterScript>();
    auto* sprite = letterObj.GetComponent<PelSprite>();
    auto* renderer = letterObj.GetComponent<engine::SpriteRenderer>();
    if (!cell || !sprite || !renderer) return;
    // A second blink on the same cell would fight the first over the colour. The new one is kept
    // in the cell so that SetSprColor can end it when the cursor moves on.
    cell->tweener.Kill();
    cell->tweener = engine::TweenManager::Of(GetWorld())
                        .Tint(*sprite, *renderer, color, 0.3f)
                        .SetLoops(1000, engine::LoopType::Yoyo);
}

void TextByLetters::FadeColor(engine::Object& letterObj, const engine::Color& color)
{
    auto* cell = letterObj.GetComponent<MKVLetterScript>();
    auto* sprite = letterObj.GetComponent<PelSprite>();
    auto* renderer = letterObj.GetComponent<engine::SpriteRenderer>();
    if (!sprite || !renderer) return;
    if (cell) cell->tweener.Kill();
    // Unlike the blink, this tint is not stored in the cell, so a later SetSprColor does not cut
    // it short.
    engine::TweenManager::Of(GetWorld()).Tint(*sprite, *renderer, color, 0.3f);
}

void TextByLetters::MarkLetterAsIncorrect(engine::Object& letterObj)
{
    SetSprColor(letterObj, verseBlankColor);
}

void TextByLetters::SetCharacterVisible(engine::Object& letterObj, bool value, std::u16string_view text,
                                        const engine::Color& charColor)
{
    IPelText* letter = CellText(letterObj);
    if (!letter) return;
    letter->SetVisible(value);
    // A clear colour stands for "leave the colour alone"; the opening animation passes one when it
    // hides a letter in the other views.
    if (!ColorUtils::IsClear(charColor)) letter->SetColor(charColor);
    if (value) letter->SetText(text);
}

void TextByLetters::MarkLetterAsCorrect(engine::Object& letterObj, const engine::Color& color,
                                        bool isSetViewed)
{
    // Outside the default view the board changes nothing itself. The listener has to paint the
    // cell and set isMarked; until it does, the cell still counts as open. The color argument is
    // used on this path alone.
    if (!isViewDefault)
    {
        OnMarkLetterAsCorrect.Raise(letterObj, color, isSetViewed);
        return;
    }
    FadeColor(letterObj, ColorUtils::IsClear(verseColor) ? correctLetterColor : verseColor);
    // Typing a right letter reports an opened task as viewed. Restoring an answer passes false, so
    // loading alone does not.
    if (TaskScreen* task = taskScript.Get();
        isSetViewed && task && task->currStatus == TaskResult::Status::Opened)
        taskViewed.Raise(*task);
    if (auto* cell = letterObj.GetComponent<MKVLetterScript>())
    {
        // Replaces the word number, so code that needs the number must read it before the cell is
        // marked.
        cell->idMark = 1;
        cell->isMarked = true;
    }
    if (!ColorUtils::IsClear(verseHighlightedTextColor))
        if (IPelText* letter = CellText(letterObj)) letter->SetColor(verseTextColor);
}

// ---------------------------------------------------------------------------------------------
// Play: cursor, taps, typing

void TextByLetters::EnableCursor(bool value)
{
    // Selects the cell under the cursor whatever the value; false just leaves it in the blank
    // colour. Without a cursor nothing happens.
    engine::Object* cell = CellObject(currentLetterIndex);
    if (!cell) return;
    selLtrObj = cell;
    SetSprColor(*cell, verseBlankColor);
    if (value) SetLetterBgColor(*cell);
}

void TextByLetters::UpdateThis()
{
    if (ScrollingHandler* handler = scroller.Get()) handler->ScrollController();
    // isClickable stops taps but not scrolling, which has been served above.
    if (!isClickable || !InputS::GetMouseButtonDown(0)) return;
    engine::Camera* camera = GetWorld().MainCamera();
    if (!camera) return;
    const engine::Vec3 pointer = InputS::mousePosition();
    const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
        camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
    if (hit && hit->object) OnTap(*hit->object);
}

// The ray can strike any collider in the scene, so the name and the tag must show that it is a
// cell of this board. Taps are ignored while a word is being filled in automatically.
void TextByLetters::OnTap(engine::Object& hit)
{
    if (hit.Name().find("letterObj") == std::string::npos || isAutoMarkWordInProgress()) return;
    auto* cell = hit.GetComponent<MKVLetterScript>();
    if (!cell || cell->tag1 != std::to_string(id)) return;
    if (!cell->isMarked)
    {
        // The old cell is blanked before the new one is lit. The other way round, a tap on the
        // cell that already has the cursor would put out its highlight.
        if (engine::Object* previous = CellObject(currentLetterIndex))
            SetSprColor(*previous, verseBlankColor);
        selLtrObj = &hit;
        currentLetterIndex = cell->itemId;
        OnCurrLetterIdx.Raise(cell->itemId, id);
        SetLetterBgColor(hit);
    }
    else if (!selLtrObj)
    {
        EnableCursor(true);
    }
}

// Moves the cursor on and returns the new cell. When nothing is open it returns null and leaves
// the cursor as it was, so setLetter has to clear it.
MKVLetterScript* TextByLetters::SelectNextLetter(int currLetIndex)
{
    const int next = GetNextLetterIdx(currLetIndex, 1);
    engine::Object* cell = CellObject(next);
    if (!cell) return nullptr;
    SetLetterBgColor(*cell);
    ScrollToLetterVerse(*cell);
    currentLetterIndex = next;
    selLtrObj = cell;
    return cell->GetComponent<MKVLetterScript>();
}

void TextByLetters::OnMouseUpButton(std::u16string_view btnText, int)
{
    StopAutoMarkWord();
    if (!selLtrObj) return;
    // setLetter has already moved the cursor, so the index tested is that of the next cell:
    // automatic filling starts when that is at least the fourteenth cell.
    if (setLetter(btnText) && !isAutoMarkWordInProgress() && currentLetterIndex > 12) StartAutoMarkWord();
}

void TextByLetters::OnMouseDownBtn()
{
    StopAutoMarkWord();
}

// Judges one typed letter against the selected cell, shows it, and moves the cursor on. It returns
// true when a right letter opens a word: the cell before it is punctuation and the next one is
// not. In "AB,CD" that is the C.
bool TextByLetters::setLetter(std::u16string_view inputLetter)
{
    engine::Object* selected = selLtrObj.Get();
    auto* cell = selected ? selected->GetComponent<MKVLetterScript>() : nullptr;
    if (!cell || inputLetter.empty() || cell->text.empty()) return false;
    const char16_t typed = inputLetter[0];
    const bool right = typed == cell->text[0];
    OnSetLetterSuccess.Raise(right);
    if (right)
    {
        ClickSounds::Play(ClickSound::XylophoneNote);
        MarkLetterAsCorrect(*selected, verseColor, true);
    }
    else
    {
        ClickSounds::Play(ClickSound::Failure);
        // The wrong letter stays on show, but the cell is not marked, so the cursor returns to it
        // once the open cells after it have had their turn.
        SetSprColor(*selected, verseBlankColor);
    }
    if (IPelText* letter = CellText(*selected))
    {
        letter->SetText(std::u16string(1, typed));
        letter->SetColor(verseTextColor);
        letter->SetVisible(true);
    }
    // Set for wrong letters too, so that CreateResultStr saves what was typed.
    cell->chosen = true;
    // Must be read before SelectNextLetter moves currentLetterIndex.
    const MKVLetterScript* before = currentLetterIndex > 0 ? Cell(currentLetterIndex - 1) : nullptr;
    const bool prevPunct = before && before->isPunctuation;
    if (const MKVLetterScript* next = SelectNextLetter(currentLetterIndex))
    {
        CheckAllCorrect(false);
        return right && prevPunct && !next->isPunctuation;
    }
    CheckAllCorrect(false);
    // Nothing is left to type. With the selection cleared, OnMouseUpButton ignores further keys.
    currentLetterIndex = -1;
    selLtrObj.Reset();
    if (!verseLettersObjs.empty())
        if (engine::Object* last = verseLettersObjs.back().Get()) ScrollToLetterVerse(*last);
    return false;
}

// Goes back to the previous open cell and erases the letter there, not the one under the cursor.
// In CAT with a wrong second letter and the cursor on T, it returns to the second cell and empties
// it. Right letters are marked, so they are passed over.
void TextByLetters::remLetter()
{
    engine::Object* current = CellObject(currentLetterIndex);
    if (currentLetterIndex < 0 || !selLtrObj || !current) return;
    const int previous = GetNextLetterIdx(currentLetterIndex, -1);
    engine::Object* cellObject = CellObject(previous);
    if (!cellObject) return;
    SetSprColor(*current, verseBlankColor);
    currentLetterIndex = previous;
    selLtrObj = cellObject;
    auto* cell = cellObject->GetComponent<MKVLetterScript>();
    // The cell goes back to an underscore in the saved answer.
    cell->chosen = false;
    if (IPelText* letter = CellText(*cellObject))
    {
        letter->SetText(std::u16string());
        letter->ForceMeshUpdate();
    }
    cell->isMarked = false;
    SetLetterBgColor(*cellObject);
    ScrollToLetterVerse(*cellObject);
}

void TextByLetters::StartAutoMarkWord()
{
    if (autoMarkWordRoutine) return;
    // AutoMarkWord begins one past the index it is given, so this starts it at the cursor.
    autoMarkWordRoutine = StartRoutine(AutoMarkWord(currentLetterIndex - 1));
}

void TextByLetters::StopAutoMarkWord()
{
    if (autoMarkWordRoutine) StopRoutine(autoMarkWordRoutine);
    // The handle must be emptied as well, because StartAutoMarkWord refuses to run while it is
    // set.
    autoMarkWordRoutine = {};
}

// Fills in the rest of a word for the player: after 2 s without a key it enters one letter each
// 0.6 s, up to the next punctuation, the end of the verse or the moment nothing is open. A key
// press ends it through StopAutoMarkWord.
engine::Routine TextByLetters::AutoMarkWord(int numLetter)
{
    Dbg::Log("!!! Start AutoMarkWord");
    co_await engine::WaitSeconds(2.0f);
    const int count = static_cast<int>(verseLettersObjs.size());
    for (int i = numLetter + 1;; ++i)
    {
        const MKVLetterScript* cell = Cell(i);
        if (i >= count || currentLetterIndex == -1 || !cell || cell->isPunctuation) break;
        co_await engine::WaitSeconds(0.6f);
        // The cells may have been rebuilt during the wait, so the pointer is fetched again.
        cell = Cell(i);
        if (!cell) break;
        OnSetLetterEffect.Raise(cell->text.empty() ? u'\0' : cell->text[0]);
        selLtrObj = CellObject(i);
        currentLetterIndex = cell->itemId;
        if (currentLetterIndex >= 0) SetSprColor(*CellObject(i), verseBlankColor);
        // Calls setLetter directly: going through OnMouseUpButton would stop this very routine.
        setLetter(cell->text);
    }
    // Reached when the routine ends by itself; without it no later word could be started.
    autoMarkWordRoutine = {};
}

// ---------------------------------------------------------------------------------------------
// The opening animation, scrolling, diamonds

bool TextByLetters::LettersFlying() const
{
    // False before the animation has made its container, and again once the last flying copy has
    // been destroyed.
    const engine::Object* flying = oLettersAnimated.Get();
    return flying && !flying->Children().empty();
}

// Shows the cursor, raises DoRunTask and then sends a copy of each tagged letter to its key, in
// random order. It relies on the tags from PreProcessingLetterObjects and the targets from
// SetFlyTargets.
engine::Routine TextByLetters::AnimLettersToColor()
{
    co_await engine::NextFrame();
    co_await engine::WaitSeconds(0.05f);
    isAnimationRun = false;
    engine::Object& flying = GetWorld().CreateObject("LettersAnimated", &GetObject());
    oLettersAnimated = &flying;
    const int count = static_cast<int>(verseLettersObjs.size());
    // No cursor was set, so the first visible cell still in the blank colour takes it.
    if (currentLetterIndex == -1)
    {
        for (int i = 0; i < count; ++i)
        {
            engine::Object* cell = CellObject(i);
            PelSprite* sprite = CellSprite(i);
            if (cell && sprite && IsVisibleCell(*cell) && sprite->Color() == verseBlankColor)
            {
                selLtrObj = cell;
                SetLetterBgColor(*cell);
                currentLetterIndex = i;
                break;
            }
        }
    }
    else if (engine::Object* cell = CellObject(currentLetterIndex))
    {
        selLtrObj = cell;
        if (PelSprite* sprite = CellSprite(currentLetterIndex); sprite && sprite->Color() == verseBlankColor)
            OnMarkCurrentItem.Raise(true);
        OnMarkId.Raise(Cell(currentLetterIndex)->idMark);
    }
    OnCurrLetterIdx.Raise(currentLetterIndex, id);
    co_await engine::NextFrame();
    DoRunTask.Raise();

    // Every index leaves its place.
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random{std::random_device{}()};
    // Swapping with a partner below i, and not with i itself, joins all positions in one cycle; a
    // plain shuffle could leave some in place.
    for (int i = count - 1; i > 0; --i)
        std::swap(order[i], order[std::uniform_int_distribution<int>(0, i - 1)(random)]);

    for (int k = count - 1; k >= 0; --k)
    {
        // A paused board holds each position for a frame, so the letters trickle out.
        if (_pause) co_await engine::NextFrame();
        const int i = order[k];
        engine::Object* cellObject = CellObject(i);
        const MKVLetterScript* cell = Cell(i);
        // The tag picks out the letters left showing for the flight. The marks are tested here, at
        // each letter's turn, because the player may have typed it since the animation began.
        if (!cellObject || !cell || cell->tag2 != "1" || cell->isPunctuation || cell->isMarked ||
            cell->text.empty() || TextUtils::IsDashMark(cell->text[0]))
            continue;
        if (isViewDefault)
        {
            if (IPelText* letter = CellText(*cellObject)) letter->SetVisible(false);
        }
        else
        {
            OnSetCharacterVisible.Raise(*cellObject, false, u"", engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
        }
        // The container can be gone after the waits, so it is looked up again for each letter.
        if (engine::Object* parent = oLettersAnimated.Get())
        {
            if (IPelText* fly = UTextCreate::CreateUiTextGO(parent, "newCharFly", false))
            {
                const float size = static_cast<float>(verseFontSize);
                fly->SetTextContainerSize({size, size});
                fly->FontSize(size);
                fly->SetText(cell->text);
                fly->SetColor(ColorUtils::IsClear(verseHighlightedTextColor) ? Black()
                                                                             : verseHighlightedTextColor);
                engine::Object& object = fly->Object();
                const engine::Vec3 at = cellObject->Position();
                object.SetPosition({at.x, at.y, at.z - 80.0f});
                // The fade lasts as long as the flight, so the copy vanishes just as it arrives.
                fly->DoColor(engine::Color{fly->Color().r, fly->Color().g, fly->Color().b, 0.0f}, 0.6f);
                // The end of the flight holds a handle, not a pointer, since the copy may be
                // destroyed with its board before then.
                const engine::Handle<engine::Object> gone = &object;
                engine::World& world = GetWorld();
                engine::TweenManager::Of(world)
                    .Move(object, cell->targetPosition, 0.6f)
                    .OnComplete(
                        [gone, &world]
                        {
                            if (engine::Object* done = gone.Get()) world.Destroy(*done);
                        });
            }
        }
        co_await engine::WaitSeconds(0.001f);
    }
}

// Brings a cell to the middle of the view, but no further than the ends of the verse allow. A
// board without a scroller returns at once.
void TextByLetters::ScrollToLetterVerse(engine::Object& letterVerseObj)
{
    ScrollingHandler* handler = scroller.Get();
    engine::Object* first = CellObject(0);
    engine::Object* last = verseLettersObjs.empty() ? nullptr : verseLettersObjs.back().Get();
    if (!handler || !first || !last) return;
    const float top = viewAreaUpperPosY;
    const float bottom = viewAreaLowerPosY;
    const float offset = top - (top - bottom) / 2.0f - letterVerseObj.Position().y;
    float shift = 0.0f;
    if (offset < 0.0f)
    {
        // The letter is above the middle, so the verse moves down, by at most what is hidden above
        // the view. A letter at 150 with the middle at 0 asks for -150, but with 60 hidden it gets
        // -60.
        const float room = first->Position().y + letterHeight / 2.0f - top;
        if (room <= 0.0f) return;
        shift = room < std::abs(offset) ? -room : offset;
    }
    else if (offset > 0.0f)
    {
        // Negative while part of the verse is below the view. With -130 here and a letter 200
        // below the middle, the shift is 130, which puts the last row on the lower edge.
        const float room = last->Position().y - letterHeight / 2.0f - bottom;
        if (room >= 0.0f) return;
        shift = std::abs(room) < std::abs(offset) ? -room : offset;
    }
    else
    {
        return;
    }
    const engine::Vec3 at = handler->GetObject().LocalPosition();
    handler->AnimToPos({at.x, at.y + shift}, 0.3f, false, engine::Ease::OutQuad);
}

// Passes the score on to the scoreAdded listeners. If the container for flying scores is gone, the
// flight is turned off and the board itself is handed over in its place.
void TextByLetters::AddScore(int itemScore, bool isFlyShow, engine::Vec3 pos)
{
    engine::Object* flyParent = forFlyScoreTrf.Get();
    scoreAdded.Raise(taskScript.Get(), itemScore, isFlyShow && flyParent, pos,
                     flyParent ? *flyParent : GetObject());
}

// ---------------------------------------------------------------------------------------------
// Event subscriptions

void TextByLetters::SubscribeDoRunTask(const engine::Instance& subscriber, std::function<void()> handler)
{
    // Clearing first means one listener at a time: a second call replaces the handler instead of
    // adding to it. The other subscribing methods below work the same way.
    DoRunTask.Clear();
    DoRunTask.Subscribe(subscriber, std::move(handler));
}

void TextByLetters::SubscribeOnMarkCurrentItem(const engine::Instance& subscriber,
                                               std::function<void(bool)> handler)
{
    OnMarkCurrentItem.Clear();
    OnMarkCurrentItem.Subscribe(subscriber, std::move(handler));
}

void TextByLetters::SubscribeOnMarkId(const engine::Instance& subscriber, std::function<void(int)> handler)
{
    OnMarkId.Clear();
    OnMarkId.Subscribe(subscriber, std::move(handler));
}

void TextByLetters::SubscribeOnCurrLetterIdx(const engine::Instance& subscriber,
                                             std::function<void(int, int)> handler)
{
    // This also drops the callback that was passed to CreateInstance.
    OnCurrLetterIdx.Clear();
    OnCurrLetterIdx.Subscribe(subscriber, std::move(handler));
}

// The board raises this outside the default view, when a letter takes off; the handler has to hide
// the letter itself.
void TextByLetters::SubscribeOnSetCharacterVisible(
    const engine::Instance& subscriber,
    std::function<void(engine::Object&, bool, std::u16string_view, const engine::Color&)> handler)
{
    OnSetCharacterVisible.Clear();
    OnSetCharacterVisible.Subscribe(subscriber, std::move(handler));
}

void TextByLetters::SubscribeOnMarkLetterAsCorrect(
    const engine::Instance& subscriber,
    std::function<void(engine::Object&, const engine::Color&, bool)> handler)
{
    OnMarkLetterAsCorrect.Clear();
    OnMarkLetterAsCorrect.Subscribe(subscriber, std::move(handler));
}

void TextByLetters::SubscribeOnSetLetterEffect(const engine::Instance& subscriber,
                                               std::function<void(char16_t)> handler)
{
    OnSetLetterEffect.Clear();
    OnSetLetterEffect.Subscribe(subscriber, std::move(handler));
}

void TextByLetters::SubscribeOnSetLetter(const engine::Instance& subscriber,
                                         std::function<void(bool)> handler)
{
    OnSetLetterSuccess.Clear();
    OnSetLetterSuccess.Subscribe(subscriber, std::move(handler));
}

// The handler gets whether all is done, whether this is the check on loading, and the number of
// unmarked cells. It must be in place before PreProcessingLetterObjects to receive the loading
// report.
void TextByLetters::SubscribeOnCheckAllCorrect(const engine::Instance& subscriber,
                                               std::function<void(bool, bool, int)> handler)
{
    OnCheckAllCorrect.Clear();
    OnCheckAllCorrect.Subscribe(subscriber, std::move(handler));
}

} // namespace pelluvia
