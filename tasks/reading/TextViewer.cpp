/*
 * Lays out a marked-up text as a scrolling page of headers, paragraphs, pictures and skeletal
 * figures, and lets the reader mark words or search for a phrase. Create builds the page once and
 * splits the paragraphs into words with their boxes, and touches, marks and search hits all work
 * on those word indices. UpdateTextViewer has to run once a frame: it scrolls, times the hold that
 * starts a mark and turns a drag into a word range. Touch and search both end in SelectWords,
 * which sets flags on the words of paragraphToMark, after which UpdateMarks rebuilds the mark
 * sprites from the flags. The mark colour is shared by all viewers.
 */
#include "tasks/reading/TextViewer.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/TextUtils.h"
#include "settings/Settings.h"
#include "tasks/reading/InlineSkeleton.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/CharInfo.h"
#include "engine/text/Culture.h"
#include "engine/text/Regex.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <stdexcept>

namespace pelluvia
{

// One state for all viewers: SelectWords writes the mark colour here and CreateMark reads it, so a
// colour chosen in one viewer also holds for the next mark made in another until a later
// SelectWords sets it again.
TextViewer::SharedState TextViewer::shared;

namespace
{

// Stands for "no colour given" when passed to SelectWords, which then falls back to
// definedMarkColor or the default.
constexpr engine::Color clearColor{0.0f, 0.0f, 0.0f, 0.0f};
constexpr char16_t space = u' ';

// Superscripts count as digits because SplitWords reads the text as shown, where BodyTextProc may
// already have turned verse numbers into superscripts.
bool IsDigitOrSuperscript(char16_t c)
{
    return engine::CharInfo::IsDigit(c) || TextUtils::IsSuperscriptDigit(c);
}

engine::Bounds ToBounds(const TextBox& box)
{
    return {box.center, box.size};
}

// Blank lines vanish, so "a\n\nb" gives "a" and "b", and spacing on the page comes from the layout
// alone. At the last line `end` is the text's size and `start` becomes size + 1, which ends the
// loop.
std::vector<std::u16string> NonEmptyLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        if (end > start) lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::u16string RemoveAll(std::u16string_view text, char16_t c)
{
    std::u16string out;
    for (char16_t u : text)
        if (u != c) out += u;
    return out;
}

// Ordinal comparison ignoring case, as code units upper-cased one by one.
char16_t Fold(char16_t c)
{
    // Half of a surrogate pair is no character by itself, so it is compared unchanged. A capital
    // outside 16 bits is not used either: folding keeps one unit for one unit, so an index found
    // in folded text is valid in the original.
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    const char32_t up = engine::CharInfo::ToUpper(c);
    return up <= 0xFFFF ? static_cast<char16_t>(up) : c;
}

// Returns the position in UTF-16 units or -1. "Hello World" searched for "WOR" from 0 gives 6. An
// empty pattern matches at `start`, so a caller that passes an empty phrase gets a hit, not a
// miss.
int IndexOfIgnoreCase(std::u16string_view text, std::u16string_view pattern, int start)
{
    const int n = static_cast<int>(text.size());
    const int m = static_cast<int>(pattern.size());
    if (m == 0) return start <= n ? start : -1;
    for (int i = std::max(0, start); i + m <= n; ++i)
    {
        int k = 0;
        while (k < m &&
               Fold(text[static_cast<std::size_t>(i + k)]) == Fold(pattern[static_cast<std::size_t>(k)]))
            ++k;
        if (k == m) return i;
    }
    return -1;
}

// The regular expressions are compiled once and never change.
const engine::Regex& ShortWordsRu()
{
    // A match takes in the character before the short word and the plain space after it.
    // TypographTextProc swaps that space for a no-break space, so the word cannot be left alone at
    // the end of a line.
    static const engine::Regex regex(u"(\\W|^)(а|без|безо|в|во|вне|да|для|до|ее|её|ещё|еще|и|или|из|изо|или|"
                                     u"их|за|к|как|ко|меж|между|на|над|"
                                     u"надо|не|ни|но|о|об|обо|от|ото|перед|передо|по|под|подо|пред|предо|при|"
                                     u"про|около|с|сквозь|со|то|там|у|уж|"
                                     u"что|через|я)\\u0020",
                                     engine::Regex::Options{true, false, false});
    return regex;
}

const engine::Regex& ShortWordsUa()
{
    static const engine::Regex regex(
        u"(\\W|^)(а|без|в|від|во|вне|да|для|до|ее|и|i|или|из|изо|или|их|з|за|к|как|ко|коло|край|крім|між|"
        u"місто|на|"
        u"не|ни|ніж|но|о|об|обо|от|ото|по|під|при|про|с|со|то|та|там|те|ті|у|уж|що|як|ці|це|через)\\u0020",
        engine::Regex::Options{true, false, false});
    return regex;
}

const engine::Regex& ApostropheInWord()
{
    // The apostrophe must have a word character on both sides, so a closing quotation mark at the
    // end of a word is left as it is.
    static const engine::Regex regex(u"\\w\u2019\\w");
    return regex;
}

const engine::Regex& NumberOrReference()
{
    // Matches "7", "3:16" and "12-14" whole. Search cuts these from the wanted phrase so that
    // verse numbers typed with a quotation do not keep it from being found.
    static const engine::Regex regex(u"\\d*(:|\u2010|-)?\\d+");
    return regex;
}

// The local size of a picture's drawn rectangle: its sprite, its mesh or its recorded size.
engine::Vec2 RendererSize(const engine::Object& item)
{
    if (const auto* sprite = item.GetComponent<engine::SpriteRenderer>())
    {
        const engine::Rect rect = sprite->LocalRect();
        return {rect.width, rect.height};
    }
    if (const auto* mesh = item.GetComponent<engine::MeshRenderer>(); mesh && mesh->mesh)
    {
        const engine::Vec3 size = mesh->mesh->GetBounds().Size();
        return {size.x, size.y};
    }
    if (const auto* picture = item.GetComponent<PelSprite>()) return picture->Size();
    // An object with nothing to draw gets a zero size, and PlaceInlineObject then reserves just
    // the 3 x padding around it.
    return engine::Vec2(0.0f);
}

} // namespace

// The viewer belongs to the new child object of `pTrfm`, so the returned pointer is good as long
// as that object lives. A null parent gives null. Without a usable `contentWidth` the text is 3 x
// padding narrower than the view.
TextViewer* TextViewer::Create(engine::Object* pTrfm, engine::Vec3 lPos, engine::Vec2 viewSize,
                               std::string_view text, float contentWidth,
                               const std::vector<engine::Object*>* items, engine::Vec2 contenExtends,
                               std::uint32_t flags, float fontSizeMultiplyer, engine::Color bgColor,
                               engine::Color fontColor, bool createColliders, std::string_view additionalData)
{
    if (!pTrfm) return nullptr;
    engine::Object& object = pTrfm->GetWorld().CreateObject("TextViewer", pTrfm);
    TextViewer& viewer = object.AddComponent<TextViewer>();
    viewer._tr = object;
    // OnPress finds paragraphs by their 2D colliders, so a viewer made without them has selection
    // switched off as well.
    viewer._flags = createColliders ? flags : (flags | DisableSelection);
    viewer._viewSize = viewSize;
    viewer._contentWidth = contentWidth <= 0.0f ? viewSize.x - 3.0f * padding : contentWidth;
    viewer._contentExtends = contenExtends;
    viewer._fontSizeMultiplyer = std::clamp(fontSizeMultiplyer, 0.5f, 2.0f);
    // Has to come before the layout, because PlaceInlineObject looks up a figure's idle animation
    // while it places the figure.
    viewer.ReadAnimationNames(additionalData);
    viewer.CreateTextViewerObject(lPos, text, items, bgColor, fontColor, createColliders);
    return &viewer;
}

// Expects "spine" alone on the first line, then one figure a line: "CAT;idle;jump" gives the
// figure CAT, which loops idle and plays jump when tapped. The name is compared with an
// upper-cased key later, so it has to be in capitals to match. Other data, for which the first
// line differs, is ignored.
void TextViewer::ReadAnimationNames(std::string_view additionalData)
{
    const std::vector<std::u16string> lines = NonEmptyLines(engine::Utf::ToUtf16(additionalData));
    if (lines.size() < 2 || lines.front() != u"spine") return;
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        const std::vector<std::u16string> fields = TextUtils::Split(lines[i], u";", true);
        if (fields.size() != 3)
        {
            Dbg::LogWarning("TextViewer: animation line '" + engine::Utf::ToUtf8(lines[i]) +
                            "' needs name;idle;tap, skipped");
            continue;
        }
        _spineAnimationNames.push_back(
            {engine::Utf::ToUtf8(fields[0]), engine::Utf::ToUtf8(fields[1]), engine::Utf::ToUtf8(fields[2])});
    }
}

void TextViewer::CreateTextViewerObject(engine::Vec3 lPos, std::string_view text,
                                        const std::vector<engine::Object*>* items, engine::Color bgColor,
                                        engine::Color fontColor, bool createColliders)
{
    engine::Object& object = GetObject();
    object.SetLocalPosition(lPos);
    engine::Object* background = TaskUtils::CreatePanel(&object, {0.0f, _viewSize.y / 2.0f, -51.0f},
                                                        _viewSize, 0.1f, PelluviaColors::ShadeWhite, 0);
    // Without the panel there is no content and no scroller. The view methods below test their
    // handles for this reason, and ScrollPosition then returns 0.
    if (!background)
    {
        Dbg::LogWarning("TextViewer: no background panel, nothing shown");
        return;
    }
    // The content hangs below the panel's top edge.
    if (auto* renderer = background->GetComponent<engine::SpriteRenderer>())
        if (auto picture = WidgetParts::CollectionSprite(GetWorld(), "ButtonIconCollection", "circleR40",
                                                         engine::Anchor::UpperCenter))
            renderer->SetSprite(std::move(picture));
    if (auto* panel = background->GetComponent<PelSprite>()) panel->SetColor(PageColor(bgColor));
    background->SetName("tr_background");
    background->AddComponent<engine::Canvas>().overrideSorting = true;
    sprite = *background;

    // The layout comes before the scroller is set up, since its height decides whether touch
    // scrolling is on at all and is then handed to the scroller.
    _contentSize = LayoutContent(*background, text, items, fontColor, createColliders);
    if (_contentSize.y < _viewSize.y) enableScrolling = false;

    ScrollingHelper& helper = background->AddComponent<ScrollingHelper>();
    helper.SetScrollController(DirectionMode::Vertical, _viewSize, true, true, 2.0f * padding, 0.0f, nullptr,
                               false, false, clearColor);
    helper.UpdateContentSize(_contentSize, false, 0.0f, 0.0f);
    if (HasFlag(HideSlider)) helper.SetShowSlider(false);
    scrollingHelper = helper;
}

engine::Color TextViewer::PageColor(const engine::Color& bgColor)
{
    return ColorUtils::IsClear(bgColor) ? ColorUtils::HexToColor("FCF9F2") : bgColor;
}

// Walks the lines from top to bottom. `y` is the next free position, negative downwards from the
// panel's top, and `h` the height used so far; both move by the same amounts. A body paragraph
// with font multiplier 1 takes 1.8 x padding above, its text height and 2 x padding below, while a
// header has no space below of its own.
engine::Vec2 TextViewer::LayoutContent(engine::Object& parent, std::string_view text,
                                       const std::vector<engine::Object*>* items, engine::Color fontColor,
                                       bool createColliders)
{
    const float p = padding;
    const float m = _fontSizeMultiplyer;
    float h = p;
    float y = -3.0f * p - _contentExtends.x;
    engine::Color defaultColor = fontColor;
    if (ColorUtils::IsClear(defaultColor))
    {
        const auto theme = ColorUtils::pelluviaColors.find(PelluviaColors::TextDefault);
        defaultColor = theme != ColorUtils::pelluviaColors.end() ? theme->second : engine::Color{0, 0, 0, 1};
    }

    for (std::u16string line : NonEmptyLines(engine::Utf::ToUtf16(text)))
    {
        if (items && line.find(u'[') != std::u16string::npos)
        {
            // "[cat 1]" becomes the key "CAT 1", which must equal an item's object name. A line
            // that matches no item goes on as ordinary text without its brackets. AddParagraph
            // renames a placed item, so a second mention of the same key no longer finds it and is
            // shown as text too.
            line = RemoveAll(RemoveAll(line, u'['), u']');
            const std::string key = engine::Utf::ToUtf8(engine::Culture::ToUpper(TextUtils::Trim(line)));
            const auto found =
                std::find_if(items->begin(), items->end(),
                             [&](const engine::Object* item) { return item && item->Name() == key; });
            if (found != items->end())
            {
                const float taken = PlaceInlineObject(parent, **found, key, y);
                h += taken;
                y -= taken;
                continue;
            }
        }

        // Alignment signs are read before header signs, so "<### Title" works and "###< Title"
        // does not. The first sign found wins: a line that starts with '>' keeps a '>' at its end
        // as text.
        bool explicitAlignment = true;
        int alignment = 0;
        if (!line.empty() && line.front() == u'>')
        {
            const auto shown = std::count_if(line.begin(), line.end(), [](char16_t c) { return c != space; });
            // The count leaves out plain spaces but takes in the '>' itself. A longer paragraph
            // gets alignment 0 even though it asked for 1.
            alignment = shown < 150 ? 1 : 0;
            line.erase(0, 1);
        }
        else if (!line.empty() && line.front() == u'<')
        {
            // Alignment 0 is the default already, but asking for it marks the alignment as
            // explicit, which keeps a header of level 3 or more from being switched to 1 below.
            line.erase(0, 1);
        }
        else if (!line.empty() && line.back() == u'>')
        {
            alignment = 2;
            line.pop_back();
        }
        else
        {
            explicitAlignment = false;
        }

        bool header = false;
        int level = 0;
        float fontSize = 26.0f * m;
        float lineSpacing = 1.5f;
        if (!line.empty() && (line.front() == u'#' || line.front() == u'*'))
        {
            const char16_t marker = line.front();
            // The level is the number of leading signs, at most 5, and the sign is then removed
            // from the whole line, not just from its start. With multiplier 1, "## Title" has
            // level 2 and size 26 + 4 = 30. With '*' the size shrinks by the level instead, down
            // to minSmallHeaderSize or the body size, whichever is less.
            while (level < 5 && level < static_cast<int>(line.size()) &&
                   line[static_cast<std::size_t>(level)] == marker)
                ++level;
            line = TextUtils::Trim(RemoveAll(line, marker));
            header = true;
            lineSpacing = customFontLineSpacing();
            if (marker == u'#')
            {
                fontSize = 26.0f * m + 2.0f * static_cast<float>(level);
                if (!explicitAlignment && level >= 3) alignment = 1;
            }
            else
            {
                fontSize =
                    std::max(26.0f * m - static_cast<float>(level), std::min(minSmallHeaderSize, 26.0f * m));
            }
        }
        else
        {
            // Headers skip this step, so their digits, braces and spaces stay as typed.
            line = BodyTextProc(line);
        }

        engine::Color color = defaultColor;
        // "~FF0000~Text" shows "Text" in that colour. A code that comes out clear is still cut
        // from the text but leaves the default colour, and a '~' without a partner is kept as
        // plain text.
        if (!line.empty() && line.front() == u'~')
        {
            const std::size_t close = line.find(u'~', 1);
            if (close != std::u16string::npos)
            {
                const engine::Color prefixed =
                    ColorUtils::HexToColor(engine::Utf::ToUtf8(line.substr(1, close - 1)), "TextViewer");
                if (!ColorUtils::IsClear(prefixed)) color = prefixed;
                line.erase(0, close + 1);
            }
        }

        h += 1.8f * p * m;
        y -= 1.8f * p * m;
        IPelText* label = UTextCreate::CreateUiTextGO(&parent, "Text", false);
        if (!label) continue;
        label->SetNotBoxColliderForAllTextOnTextLink(true);
        label->SetTextContainerSize({_contentWidth, 60.0f});
        label->SetPivot({0.5f, 1.0f});
        label->SetAlignment(alignment);
        if (!header && isArial) label->SetFont("Arial.ttf");
        label->FontSize(fontSize);
        label->SetLineSpacing(lineSpacing);
        label->SetColor(color);
        label->SetText(std::u16string_view(line));
        // A header that nearly fills the line goes back to alignment 0: with a content width of
        // 600 this starts at a preferred width of 570.
        if (header && label->PreferredWidth() >= 0.95f * _contentWidth) label->SetAlignment(0);
        engine::Object& labelObject = label->Object();
        labelObject.SetLocalPosition({0.0f, y, -0.5f});
        // The height is read after font, size, width and text are set, because the wrapping
        // depends on all of them. The container's first height of 60 is a placeholder that the
        // measured height replaces.
        const float preferred = label->PreferredHeight();
        label->SetTextContainerSize({_contentWidth, preferred});

        if (header)
        {
            // A header is not entered in paragraphsList, so it cannot be marked or found by
            // Search. The number in its name is the index of the paragraph that follows it.
            labelObject.SetName("header" + std::to_string(level) + "_" +
                                std::to_string(paragraphsList.size()));
            headersList.push_back(label);
        }
        else
        {
            if (createColliders)
            {
                // The collider's size is in the label's own units, so the scene size is divided by
                // the label's scale, with 1 standing in for a zero scale. The label's pivot is its
                // top edge, hence the offset of half the height downwards.
                const float scaleY = labelObject.LocalScale().y != 0.0f ? labelObject.LocalScale().y : 1.0f;
                auto& box = labelObject.AddComponent<engine::BoxCollider2D>();
                box.size = engine::Vec2{_contentWidth, preferred} / scaleY;
                box.offset = {0.0f, -box.size.y / 2.0f};
            }
            Paragraph& paragraph = AddParagraph(ParagraphType::Text, labelObject);
            // Word boxes are read from the label's finished layout, so this must stay after the
            // last change to its text, font, size and position.
            SplitWords(paragraph, *label);
            h += 2.0f * p * m;
            y -= 2.0f * p * m;
        }
        h += preferred;
        y -= preferred;
    }
    return {_viewSize.x, h + _contentExtends.y};
}

// Puts the object in the middle of the page with 2 x padding above and 1 x padding below, and
// returns the height taken, 3 x padding + the collider's height, for the caller to move on by. The
// collider gives the size, and is made from the mesh or renderer if the object has none.
float TextViewer::PlaceInlineObject(engine::Object& parent, engine::Object& item, const std::string& key,
                                    float y)
{
    const float p = padding;
    ParagraphType type = ParagraphType::Image;
    animNames* entry = nullptr;
    engine::BoxCollider2D* collider = nullptr;
    if (auto* skeleton = item.GetComponent<InlineSkeleton>())
    {
        type = ParagraphType::Spine;
        collider = item.GetComponentInChildren<engine::BoxCollider2D>(true);
        if (!collider)
        {
            const engine::Aabb bounds = skeleton->MeshBounds();
            collider = &item.AddComponent<engine::BoxCollider2D>();
            collider->size = {bounds.Size().x, bounds.Size().y};
            collider->offset = {bounds.Center().x, bounds.Center().y};
        }
        if (collider->size.x > _contentWidth)
        {
            // Shrinks a figure that is too wide, never enlarges one: a collider 800 wide in a
            // content width of 600 gives the scale 0.75. A content width of 0 would make the
            // figure vanish, so the scale goes back to 1.
            const float k = _contentWidth / collider->size.x;
            item.SetLocalScale(engine::Vec3(k));
            if (item.LocalScale().x == 0.0f) item.SetLocalScale(engine::Vec3(1.0f));
        }
        const auto named =
            std::find_if(_spineAnimationNames.begin(), _spineAnimationNames.end(),
                         [&](const animNames& a) { return !a.spineName.empty() && a.spineName == key; });
        entry = named != _spineAnimationNames.end() ? &*named : nullptr;
        skeleton->SetAnimation(0, entry ? entry->onIdle : skeleton->DefaultAnimation(), true, 1.0f);
    }
    else
    {
        collider = item.GetComponent<engine::BoxCollider2D>();
        if (!collider)
        {
            collider = &item.AddComponent<engine::BoxCollider2D>();
            collider->size = RendererSize(item);
        }
    }
    const float height = collider->size.y;
    item.SetParent(&parent, false);
    item.SetLocalPosition({0.0f, y - 2.0f * p - height / 2.0f, -0.5f});
    AddParagraph(type, item);
    // AddParagraph has just renamed the object. The entry takes the new name because TapSkeleton
    // looks it up by the touched object's name.
    if (entry) entry->spineName = item.Name();
    return 3.0f * p + height;
}

// The id equals the paragraph's index, as the list just grows at its end. The returned reference,
// like paragraphToMark, points into the vector and is lost when another paragraph is added, so it
// may be used only until the next call.
TextViewer::Paragraph& TextViewer::AddParagraph(ParagraphType type, engine::Object& obj)
{
    // Indexed by the value of ParagraphType, so the names must follow the order of that enum.
    static constexpr const char* typeNames[] = {"Text", "Image", "Spine"};
    Paragraph paragraph;
    paragraph.id = static_cast<int>(paragraphsList.size());
    paragraph.type = type;
    paragraph.obj = obj;
    // OnPress accepts a touched object only if its name contains "contentItem", so the prefix must
    // stay the same in both places.
    obj.SetName("contentItem" + std::to_string(paragraph.id) + "_" + typeNames[static_cast<int>(type)]);
    paragraphsList.push_back(std::move(paragraph));
    return paragraphsList.back();
}

// Cuts the shown text at separators into words, and at numbers into verses. It reads the label's
// text, not the source line, because BodyTextProc adds and removes characters and the indices must
// fit what GetPhraseBounds measures.
void TextViewer::SplitWords(Paragraph& p, IPelText& text)
{
    const std::u16string shown = text.Text();
    const int n = static_cast<int>(shown.size());
    // Characters are taken to be on the same line when the centres of their boxes have exactly
    // equal heights.
    const auto centreY = [&](int i) { return text.GetPhraseBounds(i, i).center.y; };
    const auto isSeparator = [](char16_t c) { return engine::CharInfo::IsSeparator(c); };

    int first = 0;
    bool gap = false;
    bool hasPrevious = false;
    char16_t previous = 0;
    float previousY = n > 0 ? centreY(0) : 0.0f;
    int verseStart = 0;
    ParagraphWord word;
    // Ends the current word and starts an empty one. startIdx is set here only for a word without
    // boxes; one that began on an earlier line has it already.
    const auto close = [&](int from, int i)
    {
        if (word.boundsList.empty()) word.startIdx = from;
        word.endIdx = i - 1;
        word.boundsList.push_back(ToBounds(text.GetPhraseBounds(from, i)));
        p.words.push_back(std::move(word));
        word = ParagraphWord{};
    };
    for (int i = 0; i < n; ++i)
    {
        const char16_t c = shown[static_cast<std::size_t>(i)];
        const float y = centreY(i);
        const bool separator = isSeparator(c);
        if (separator)
        {
            // Just the first separator of a run closes a word, so double spaces make no empty
            // words. In "ab cd" the space at index 2 closes the word with characters 0 to 1.
            if (!gap)
            {
                close(first, i);
                gap = true;
            }
        }
        else if (i == n - 1)
        {
            close(gap ? i : first, i);
        }
        else if (hasPrevious && y != previousY && !isSeparator(previous))
        {
            // The word goes on on the next line: one box per line.
            if (word.boundsList.empty()) word.startIdx = first;
            // A change of height with no separator in between means the word was broken. If
            // "reading" breaks after "read", the first box covers "read" and the next one starts
            // at "ing", while both stay one word.
            word.boundsList.push_back(ToBounds(text.GetPhraseBounds(first, i - 1)));
            first = i;
        }
        if (gap && !separator) first = i;
        gap = gap && separator;
        // A digit after a plain space or a line break starts a new verse. In "1 In the 2 And so",
        // if each gap parts two words, the "2" closes the verse of words 0 to 2 and the next verse
        // starts at word 3. A digit at the very start has no previous character, so no empty verse
        // comes first.
        if (IsDigitOrSuperscript(c) && hasPrevious && (previous == space || previous == u'\n'))
        {
            p.verses.push_back({verseStart, static_cast<int>(p.words.size()) - 1});
            verseStart = static_cast<int>(p.words.size());
        }
        previous = c;
        previousY = y;
        hasPrevious = true;
    }
    p.verses.push_back({verseStart, static_cast<int>(p.words.size()) - 1});
}

// Prepares text for good line breaks. Search passes its phrase through here as well, so that it
// has the same special spaces and apostrophes as the paragraphs; a change made for one must hold
// for both.
std::u16string TextViewer::TypographTextProc(std::u16string_view t)
{
    const std::u16string trimmed = TextUtils::Trim(t);
    std::u16string text;
    const std::size_t n = trimmed.size();
    if (n > 0) text += trimmed.front();
    // The first and last characters are copied unchanged outside the loop, which lets the loop
    // look at both neighbours without a range check.
    for (std::size_t i = 1; i + 1 < n; ++i)
    {
        const char16_t c = trimmed[i];
        // A number may start a line, so a no-break space before a digit becomes a plain one. This
        // also lets SplitWords see the number as the start of a verse, as it tests for a plain
        // space there.
        if (c == TextUtils::noBreakSpace && engine::CharInfo::IsDigit(trimmed[i + 1]))
        {
            text += space;
        }
        else if (TextUtils::IsSpaceMark(c) && IsDigitOrSuperscript(trimmed[i - 1]))
        {
            text += TextUtils::noBreakSpace;
        }
        else if (TextUtils::IsChinesePunctuation(c))
        {
            text += c;
            text += TextUtils::hairSpaceChar;
        }
        else
        {
            text += c;
        }
    }
    if (n > 1) text += trimmed.back();

    const std::string language = Settings::Language();
    const engine::Regex* shortWords =
        language == "ru" ? &ShortWordsRu() : (language == "ua" ? &ShortWordsUa() : nullptr);
    if (shortWords)
        text = shortWords->Replace(text,
                                   [](const engine::RegexMatch& match)
                                   {
                                       std::u16string bound(match.Value());
                                       while (!bound.empty() && bound.back() == space)
                                           bound.pop_back();
                                       return bound + TextUtils::noBreakSpace;
                                   });
    return ApostropheInWord().Replace(text,
                                      [](const engine::RegexMatch& match)
                                      {
                                          std::u16string joined(match.Value());
                                          // U+02BC counts as a letter in Unicode where U+2019 is
                                          // punctuation, so the word stays whole. One unit
                                          // replaces one unit, and the length does not change.
                                          std::replace(joined.begin(), joined.end(), u'\u2019', u'\u02BC');
                                          return joined;
                                      });
}

// Text in braces is kept together: its spaces become no-break spaces, its digits stay normal, and
// the braces are dropped. With ConvertToSuperscript, "{Psalm 23} 4" shows "Psalm 23" unbroken and
// then a raised 4.
std::u16string TextViewer::BodyTextProc(std::u16string_view line) const
{
    const std::u16string typed = TypographTextProc(line);
    const bool superscript = HasFlag(ConvertToSuperscript);
    std::u16string out;
    bool inBraces = false;
    for (char16_t c : typed)
    {
        if (c == u'{' || c == u'}')
        {
            inBraces = c == u'{';
            continue;
        }
        // A dash or colon is raised only right after a raised digit, so "3:16" and "1-3" are
        // raised whole while the hyphen in "well-known" stays as it is.
        const bool afterSuperscript = !out.empty() && TextUtils::IsSuperscriptDigit(out.back());
        if (inBraces)
            out += c == space ? TextUtils::noBreakSpace : c;
        else if (superscript && c >= u'0' && c <= u'9')
            out += TextUtils::ToSuperscriptDigit(c);
        else if (superscript && afterSuperscript && TextUtils::IsHyphenDashMark(c))
            out += TextUtils::superscriptMinus;
        else if (superscript && afterSuperscript && c == u':')
            out += TextUtils::superscriptColon;
        else
            out += c;
    }
    return out;
}

// ---- view ----

float TextViewer::ScrollPosition() const
{
    const ScrollingHelper* helper = scrollingHelper.Get();
    return helper ? helper->Position().y : 0.0f;
}

void TextViewer::SetScrollPosition(float value)
{
    // Moves by animation, so a position read straight afterwards need not be the new one;
    // SetScrollPos sets it directly.
    if (ScrollingHelper* helper = scrollingHelper.Get()) helper->AnimToPos({0.0f, value}, 0.2f, false);
}

void TextViewer::SetScrollPos(float value)
{
    if (ScrollingHelper* helper = scrollingHelper.Get()) helper->SetPosition({0.0f, value});
}

void TextViewer::SetSliderConstraints(engine::Vec2 value)
{
    if (ScrollingHelper* helper = scrollingHelper.Get()) helper->SetSliderConstraints(value);
}

ScrollingHelper* TextViewer::Scroller() const
{
    return scrollingHelper.Get();
}

void TextViewer::SubscribeOnBottomReached(const engine::Instance& listener, std::function<void()> callback)
{
    if (ScrollingHelper* helper = scrollingHelper.Get())
        if (ScrollingHandler* handler = helper->Handler())
            handler->SubscribeOnScrollToBottom(listener, std::move(callback));
}

// Changes the panel and the visible window but does not lay the text out again: line breaks and
// word boxes stay as Create made them.
void TextViewer::Resize(engine::Vec2 size)
{
    engine::Object* background = sprite.Get();
    if (!background) return;
    _viewSize = size;
    if (auto* panel = background->GetComponent<PelSprite>()) panel->SetSize(size);
    if (ScrollingHelper* helper = scrollingHelper.Get()) helper->UpdateViewSize(size);
}

// ---- touch ----

engine::Vec2 TextViewer::TouchContentPoint() const
{
    const engine::Camera* camera = mainCamera.Get();
    if (!camera) return engine::Vec2(0.0f);
    const engine::Vec3 world = camera->ScreenToWorldPoint(InputS::mousePosition());
    // Turns the pointer into content coordinates, where 0 is the page's top edge and y falls
    // downwards. With the viewer at world y 0, a view 800 high and a scroll position of 150, a
    // touch at y 300 gives 300 - 150 - 400 = -250. The x is taken over unshifted.
    return {world.x, world.y - ScrollPosition() - GetObject().Position().y - _viewSize.y / 2.0f};
}

bool TextViewer::WordContains(const ParagraphWord& word, engine::Vec2 point)
{
    return std::any_of(word.boundsList.begin(), word.boundsList.end(),
                       [&](const engine::Bounds& b) {
                           return b.Contains({point.x, point.y, 0.0f});
                       });
}

bool TextViewer::UpdateTextViewer()
{
    ScrollingHelper* helper = scrollingHelper.Get();
    // Scrolling stops while a mark is drawn, so the page does not slide under the finger. In turn,
    // a scroll cancels the pending hold until the next press.
    if (enableScrolling && helper && !doMarking)
    {
        didScrolling = helper->UpdateScrolling();
        tapOnParagraph = tapOnParagraph && !didScrolling;
        if (!HasFlag(HideSlider)) helper->SetShowSlider(true);
    }

    const bool selectable = !HasFlag(DisableSelection);
    if (InputS::GetMouseButtonDown(0))
    {
        OnPress();
    }
    else if (InputS::GetMouseButton(0))
    {
        if (tapOnParagraph && selectable)
        {
            tapTime += GetWorld().GetTime().deltaTime;
            if (tapTime > markSensetivityTime) doMarking = true;
        }
    }
    else if (InputS::GetMouseButtonUp(0))
    {
        // Turns the temporary range of the drag into kept marks. markTo is still -1 if the drag
        // met no word, and nothing is kept then.
        if (doMarking && markTo >= 0) SelectWords(markFrom, markTo, false, clearColor);
        doMarking = false;
        tapOnParagraph = false;
    }

    // Polled every frame: the facade counts the presses between polls.
    const bool doubleTap = InputS::DoubleClick(0);
    if (doubleTap && selectable && paragraphToMark)
    {
        if (HasFlag(SelectVerses) && !paragraphToMark->verses.empty())
        {
            const std::vector<ParagraphVerse> verses = paragraphToMark->verses;
            for (const ParagraphVerse& verse : verses)
                if (verse.startIdx <= markFrom && markFrom <= verse.endIdx)
                    SelectWords(verse.startIdx, verse.endIdx, false, clearColor);
        }
        else
        {
            // Starts marking without waiting for the hold time.
            doMarking = true;
        }
    }

    if (doMarking && paragraphToMark && !paragraphToMark->words.empty())
    {
        const engine::Vec2 point = TouchContentPoint();
        for (int i = 0; i < static_cast<int>(paragraphToMark->words.size()); ++i)
        {
            // Skipping the current markTo avoids rebuilding the sprites while the finger rests on
            // one word. From word 5 to word 8 the range is 5 to 8; back on word 6 it shrinks to 5
            // to 6.
            if (i == markTo || !WordContains(paragraphToMark->words[static_cast<std::size_t>(i)], point))
                continue;
            markTo = i;
            SelectWords(markFrom, markTo, true, clearColor);
        }
    }
    return didScrolling;
}

void TextViewer::OnPress()
{
    const engine::Camera* camera = mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics2D>();
    if (!camera || !physics) return;
    const engine::Vec3 world = camera->ScreenToWorldPoint(InputS::mousePosition());
    // A ray of zero length tests the single point under the pointer.
    const auto hit = physics->Raycast({world.x, world.y}, engine::Vec2(0.0f));
    if (!hit || !hit->object || hit->object->Name().find("contentItem") == std::string::npos) return;
    engine::Object* touched = hit->object;
    const auto found = std::find_if(paragraphsList.begin(), paragraphsList.end(),
                                    [&](const Paragraph& p) { return p.obj.Get() == touched; });
    paragraphToMark = found != paragraphsList.end() ? &*found : nullptr;
    if (!paragraphToMark) return;

    // Figures answer a tap only if the additional data gave at least one animation entry.
    if (paragraphToMark->type == ParagraphType::Spine && !_spineAnimationNames.empty())
    {
        TapSkeleton(*touched);
        return;
    }
    if (paragraphToMark->words.empty() || HasFlag(DisableSelection)) return;
    const engine::Vec2 point = TouchContentPoint();
    for (int i = 0; i < static_cast<int>(paragraphToMark->words.size()); ++i)
    {
        const ParagraphWord& word = paragraphToMark->words[static_cast<std::size_t>(i)];
        if (!WordContains(word, point)) continue;
        tapOnParagraph = true;
        tapTime = 0.0f;
        // The first word decides for the whole drag: starting on a marked word erases, starting on
        // an unmarked one marks.
        isSelect = !word.selected;
        markFrom = i;
        markTo = -1;
    }
}

void TextViewer::TapSkeleton(engine::Object& obj)
{
    auto* skeleton = obj.GetComponent<InlineSkeleton>();
    if (!skeleton) return;
    // A figure without an entry of its own plays the skeleton's default animations.
    animNames names;
    const auto entry = std::find_if(_spineAnimationNames.begin(), _spineAnimationNames.end(),
                                    [&](const animNames& a) { return a.spineName == obj.Name(); });
    if (entry != _spineAnimationNames.end()) names = *entry;
    skeleton->ClearTracks();
    skeleton->SetAnimation(1, names.onTap.empty() ? skeleton->DefaultAnimation() : names.onTap, false, 1.0f);
    engine::Handle<InlineSkeleton> held = *skeleton;
    // The tap animation does not loop, so its end starts the looping idle on the same track. The
    // handle is checked because the figure may be gone by then.
    skeleton->animationCompleted.Subscribe(*this,
                                           [held, idle = names.onIdle](int, std::string_view)
                                           {
                                               InlineSkeleton* s = held.Get();
                                               if (!s) return;
                                               s->ClearTracks();
                                               s->SetAnimation(1, idle.empty() ? s->DefaultAnimation() : idle,
                                                               true, 1.0f);
                                           });
}

// ---- marks ----

void TextViewer::SelectWords(Paragraph& p, int from, int to, bool tmp, engine::Color c)
{
    paragraphToMark = &p;
    SelectWords(from, to, tmp, c);
}

void TextViewer::SelectWords(int from, int to, bool tmp, engine::Color c)
{
    if (!paragraphToMark) return;
    std::vector<ParagraphWord>& words = paragraphToMark->words;
    const int count = static_cast<int>(words.size());
    // Indices outside the paragraph are ignored as a whole, not clamped, and the shared colour is
    // left alone.
    if (from < 0 || to < 0 || count == 0 || from >= count || to >= count) return;
    shared.markColor =
        !ColorUtils::IsClear(c)
            ? c
            : (!ColorUtils::IsClear(definedMarkColor) ? definedMarkColor : SharedState{}.markColor);
    const int lo = std::min(from, to);
    const int hi = std::max(from, to);
    // Each temporary range starts again from the kept marks, so words the drag has left go back to
    // their kept state.
    if (tmp)
        for (ParagraphWord& word : words)
            word.tmpSel = word.selected;
    for (int i = lo; i <= hi; ++i)
        (tmp ? words[static_cast<std::size_t>(i)].tmpSel : words[static_cast<std::size_t>(i)].selected) =
            isSelect;
    UpdateMarks(tmp);
}

// Draws one sprite for each run of marked words on a line. If words 2 to 5 are marked and 5 stands
// on the next line, the runs are 2 to 4 and 5 to 5. Without MultiSearch the paragraph's old
// sprites go first.
void TextViewer::UpdateMarks(bool tmp)
{
    Paragraph& p = *paragraphToMark;
    if (!HasFlag(MultiSearch)) ClearParapgraphMarks(p);
    engine::Object* content = p.obj ? p.obj->Parent() : nullptr;
    int first = -1;
    int last = -1;
    float firstY = 0.0f;
    const auto closeRun = [&]
    {
        if (first >= 0) AddMark(first, last);
        first = -1;
    };
    for (int i = 0; i < static_cast<int>(p.words.size()); ++i)
    {
        const ParagraphWord& word = p.words[static_cast<std::size_t>(i)];
        if (!(tmp ? word.tmpSel : word.selected))
        {
            closeRun();
            continue;
        }
        // A word broken over lines gets one sprite for each box. The run before it may stay open,
        // since the next word is on another line and closes it.
        if (word.boundsList.size() >= 2)
        {
            for (const engine::Bounds& box : word.boundsList)
                if (content)
                    if (engine::Object* mark = CreateMark(*content, {box.center, box.size}))
                        p.markSelections.push_back({i, i, *mark});
            continue;
        }
        const float y = word.boundsList.empty() ? 0.0f : word.boundsList.front().center.y;
        if (first >= 0 && y == firstY)
        {
            last = i;
            continue;
        }
        closeRun();
        first = last = i;
        firstY = y;
    }
    closeRun();
}

void TextViewer::AddMark(int from, int to)
{
    Paragraph& p = *paragraphToMark;
    IPelText* text = TextOf(p);
    engine::Object* content = p.obj ? p.obj->Parent() : nullptr;
    if (!text || !content) return;
    const int lo = std::min(from, to);
    const int hi = std::max(from, to);
    const int firstChar = p.words[static_cast<std::size_t>(lo)].startIdx;
    const int lastChar = p.words[static_cast<std::size_t>(hi)].endIdx + (HasFlag(WithSpaces) ? 1 : 0);
    if (engine::Object* mark = CreateMark(*content, text->GetPhraseBounds(firstChar, lastChar)))
        p.markSelections.push_back({lo, hi, *mark});
}

engine::Object* TextViewer::CreateMark(engine::Object& pTrfm, const TextBox& wb)
{
    const float x = paragraphToMark && paragraphToMark->obj ? paragraphToMark->obj->LocalPosition().x : 0.0f;
    // The mark is a child of the content and scrolls with it. Its depth of -0.1 lies between the
    // page and the labels at -0.5.
    engine::Object* mark =
        TaskUtils::CreatePanel(&pTrfm, {x + wb.center.x, wb.center.y, -0.1f},
                               {wb.size.x + 0.3f * padding, wb.size.y * 1.35f}, 0.2f, PelluviaColors::Yellow);
    if (!mark) return nullptr;
    if (auto* panel = mark->GetComponent<PelSprite>()) panel->SetColor(shared.markColor);
    mark->SetName("mark");
    if (auto* box = mark->GetComponent<engine::BoxCollider>()) GetWorld().DestroyImmediate(*box);
    return mark;
}

// With `tmp` the kept flags survive, but all sprites go, so the kept marks show again only after
// another UpdateMarks.
void TextViewer::ClearParapgraphSelection(Paragraph& p, bool tmp)
{
    for (ParagraphWord& word : p.words)
    {
        if (!tmp) word.selected = false;
        word.tmpSel = false;
    }
    ClearParapgraphMarks(p);
}

void TextViewer::ClearParapgraphMarks(Paragraph& p)
{
    for (Mark& mark : p.markSelections)
        if (engine::Object* obj = mark.markSprite.Get()) obj->GetWorld().Destroy(*obj);
    p.markSelections.clear();
}

// ---- search ----

IPelText* TextViewer::TextOf(const Paragraph& p) const
{
    if (p.type != ParagraphType::Text) return nullptr;
    engine::Object* obj = p.obj.Get();
    return obj ? obj->GetComponent<IPelText>() : nullptr;
}

std::u16string TextViewer::ParagraphText(int pIdx) const
{
    if (pIdx < 0 || pIdx >= static_cast<int>(paragraphsList.size())) return {};
    const IPelText* text = TextOf(paragraphsList[static_cast<std::size_t>(pIdx)]);
    return text ? text->Text() : std::u16string();
}

int TextViewer::GetParagraphWithString(std::u16string_view s, int startFromIdx) const
{
    for (int i = std::max(0, startFromIdx); i < static_cast<int>(paragraphsList.size()); ++i)
    {
        if (paragraphsList[static_cast<std::size_t>(i)].type != ParagraphType::Text) continue;
        if (IndexOfIgnoreCase(ParagraphText(i), s, 0) >= 0) return i;
    }
    return -1;
}

// Returns a character position in the paragraph, not a word index; FoundAt turns it into a word. A
// negative `pIdx` means the first paragraph that contains the word. `startIdx` is clamped, so -1
// searches from the start, and the check for empty text keeps the clamp's range valid.
int TextViewer::SearchWordIdx(std::u16string_view word, int pIdx, int startIdx) const
{
    if (pIdx < 0) pIdx = GetParagraphWithString(word, 0);
    if (pIdx < 0) return -1;
    const std::u16string text = ParagraphText(pIdx);
    if (text.empty()) return -1;
    return IndexOfIgnoreCase(text, word, std::clamp(startIdx, 0, static_cast<int>(text.size()) - 1));
}

bool TextViewer::Search(std::string_view search, bool highlight)
{
    const std::u16string pattern = engine::Utf::ToUtf16(search);
    if (pattern.size() < 10)
    {
        Dbg::Log("Search: pattern: '" + std::string(search) + "' is too short");
        return false;
    }
    try
    {
        // Removes the reader's kept marks in all paragraphs, even if the search then finds
        // nothing.
        for (Paragraph& p : paragraphsList)
            ClearParapgraphSelection(p, false);
        std::vector<Find> hits;
        missingWords.clear();
        std::u16string lastLine;
        for (const std::u16string& line : NonEmptyLines(pattern))
        {
            std::u16string t = TypographTextProc(line);
            for (const engine::RegexMatch& match : NumberOrReference().Matches(t))
                TextUtils::ReplaceAll(t, match.Value(), u"");
            lastLine = t;

            std::u16string kept;
            std::size_t at = 0;
            while (at < t.size())
            {
                const std::size_t start = at;
                // Goes by code points so that a surrogate pair is kept or dropped whole.
                // Punctuation and digits fall out: "God, so" becomes "God so".
                const char32_t cp = engine::Utf::NextCodePoint(t, at);
                const bool isUnit = at - start == 1;
                const char16_t unit = t[start];
                if (engine::CharInfo::IsLetter(cp) || engine::CharInfo::IsSeparator(cp) ||
                    (isUnit && (TextUtils::IsApostropheMark(unit) || TextUtils::IsAccent(unit))))
                    kept.append(t, start, at - start);
            }
            const std::vector<std::u16string> words = TextUtils::Split(kept, u" \u00A0\u200A", false);
            SearchLine(words, t, hits);
        }

        const std::size_t missing = engine::Utf::ToUtf16(missingWords).size();
        if (hits.empty() || !(2 * missing < lastLine.size())) return false;

        ScrollToHit(hits.front());
        if (highlight)
        {
            // A search marks, whatever the last drag did.
            isSelect = true;
            for (const Find& hit : hits)
            {
                const auto p = std::find_if(paragraphsList.begin(), paragraphsList.end(),
                                            [&](const Paragraph& q) { return q.id == hit.paragraphId; });
                if (p == paragraphsList.end()) continue;
                paragraphToMark = &*p;
                SelectWords(hit.from, hit.to, true, clearColor);
            }
        }
        return true;
    }
    catch (const std::exception& e)
    {
        Dbg::LogDevWarning("Search exception", e.what(), "TextViewer", true);
        return false;
    }
}

void TextViewer::SearchLine(const std::vector<std::u16string>& words, std::u16string phrase,
                            std::vector<Find>& hits)
{
    int paragraph = GetParagraphWithString(phrase, 0);
    int w = 0;
    if (paragraph >= 0) w = SearchWordIdx(TextUtils::Trim(phrase), paragraph, 0);
    // Shortens the phrase until some paragraph contains it, cutting at the first space from the
    // middle on. A phrase of 40 units with that space at 23 is cut to 23. The cut is always below
    // the old length, so the loop ends.
    while (paragraph < 0 && phrase.size() >= 10)
    {
        const std::size_t half = phrase.size() / 2;
        const std::size_t cut = phrase.find(space, half);
        phrase.resize(cut != std::u16string::npos && cut > 0 ? cut : half);
        paragraph = GetParagraphWithString(phrase, 0);
        if (paragraph >= 0) w = SearchWordIdx(TextUtils::Trim(phrase), paragraph, 0);
    }
    if (paragraph < 0)
    {
        paragraph = 0;
        w = 0;
    }

    int q = -1;
    Find hit;
    const auto closeHit = [&]
    {
        if (hit.from < 0) return;
        hit.paragraphId = paragraphsList.at(static_cast<std::size_t>(paragraph)).id;
        hits.push_back(hit);
    };
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        try
        {
            w = SearchWordIdx(words[i], paragraph, w);
            if (w >= 0)
            {
                FoundAt(paragraph, w, hit);
                q = w;
                continue;
            }
            if (i + 1 < words.size())
            {
                // Skips one word that does not match and tries the next from the last position
                // found, so a single differing word does not end the hit.
                w = SearchWordIdx(words[i + 1], paragraph, q);
                if (w >= 1)
                {
                    FoundAt(paragraph, w, hit);
                    q = w;
                    ++i;
                    continue;
                }
                const int next = GetParagraphWithString(words[i], paragraph + 1);
                if (next >= 0)
                {
                    // The hit must be closed before `paragraph` changes, because closeHit reads
                    // the id through it.
                    closeHit();
                    hit = Find{};
                    paragraph = next;
                    FoundAt(paragraph, w, hit);
                    continue;
                }
            }
            missingWords += engine::Utf::ToUtf8(words[i]) + ";";
        }
        catch (const std::out_of_range& e)
        {
            Dbg::LogDevWarning("Search exception: pIdx=" + std::to_string(paragraph) +
                                   ", wIdx=" + std::to_string(w),
                               e.what(), "TextViewer", true);
        }
    }
    closeHit();
}

// Widens the hit to the word that holds character `w`. If words 3 and 9 are found, the hit covers
// 3 to 9, including words between them that were not matched. A position outside all words changes
// nothing, and a bad paragraph index throws out_of_range, which SearchLine logs.
void TextViewer::FoundAt(int pIdx, int w, Find& hit)
{
    const Paragraph& p = paragraphsList.at(static_cast<std::size_t>(pIdx));
    const auto word = std::find_if(p.words.begin(), p.words.end(),
                                   [&](const ParagraphWord& x) { return x.startIdx <= w && w <= x.endIdx; });
    if (word == p.words.end()) return;
    const int index = static_cast<int>(word - p.words.begin());
    const engine::Bounds box = word->boundsList.at(0);
    const float bottom = box.Min().y;
    if (hit.from < 0)
    {
        hit.from = hit.to = index;
        hit.bounds = engine::Bounds::FromMinMax({-_viewSize.x / 2.0f, bottom, 0.0f},
                                                {_viewSize.x / 2.0f, box.Max().y, 0.0f});
        return;
    }
    hit.to = index;
    hit.bounds = engine::Bounds::FromMinMax({hit.bounds.Min().x, bottom, 0.0f}, hit.bounds.Max());
}

void TextViewer::ScrollToHit(const Find& hit)
{
    float y = hit.bounds.center.y;
    // A hit taller than nearly the whole view is not centred; its top edge goes one padding below
    // the view's top instead.
    if (hit.bounds.size.y > 0.95f * _viewSize.y) y += hit.bounds.size.y / 2.0f - _viewSize.y / 2.0f + padding;
    const float upper = std::max(0.0f, _contentSize.y - _viewSize.y / 2.0f);
    // Brings the hit to the middle of the view. With a view 800 high, a hit at y -1000 gives 1000
    // - 400 = 600. For content 3000 high the upper limit is 2600, so the position stays at most
    // 2200, the last full screen.
    SetScrollPosition(std::clamp(-y, 0.0f, upper) - _viewSize.y / 2.0f);
}

engine::Color TextViewer::MarkColorShared()
{
    return shared.markColor;
}

void TextViewer::ResetShared()
{
    // Affects marks made later; sprites already drawn keep the colour they were given.
    shared = SharedState{};
}

} // namespace pelluvia
