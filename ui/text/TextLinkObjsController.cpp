/*
 * Turns references in curly braces into coloured passages with a tappable area over each.
 * ProcessTextLinkTags checks the shown text for a "{" and hands over to CreateObjs, which parses
 * it, sets the tagged text back and places one area on the bounds the text reports for each link.
 * Setting the text back can enter ProcessTextLinkTags again; Parse has replaced the braces by
 * then, so the inner call only clears old areas and goes no deeper. Presses on an area, or on the
 * whole text when it has one link, meet in OnLinkClick, which raises the signal shared by all
 * controllers.
 */
#include "ui/text/TextLinkObjsController.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/TextUtils.h"
#include "settings/Settings.h"
#include "ui/text/IPelText.h"
#include "ui/text/TextLinkObj.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/Utf.h"

namespace pelluvia
{

TextLinkObjsController::State TextLinkObjsController::state;

namespace
{

// Widens byte by byte, so it is right for ASCII such as tags and hex colours; a UTF-8 sequence of
// several bytes would not come out as one character.
std::u16string Ascii16(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

// The pattern (?<=\{).*?(?=\}): from just after a "{", as short as possible, up to a "}", never
// across a line feed; matches do not overlap.
std::u16string NoBreakInsideBraces(std::u16string text)
{
    std::size_t from = 0;
    while (from < text.size())
    {
        const std::size_t open = text.find(u'{', from);
        if (open == std::u16string::npos) break;
        const std::size_t start = open + 1;
        std::size_t end = start;
        while (end < text.size() && text[end] != u'}' && text[end] != u'\n')
            ++end;
        if (end < text.size() && text[end] == u'}')
        {
            for (std::size_t i = start; i < end; ++i)
                if (text[i] == u' ') text[i] = TextUtils::noBreakSpace;
            from = end;
        }
        else
        {
            // This "{" has no partner on its line, so the search goes on right behind it and can
            // still find a later pair.
            from = start;
        }
    }
    return text;
}

} // namespace

TextLinkObjsController::ParsedLinks TextLinkObjsController::Parse(std::u16string_view text,
                                                                  std::u16string_view openTag,
                                                                  std::u16string_view closeTag)
{
    ParsedLinks parsed;
    const std::u16string spaced = NoBreakInsideBraces(std::u16string(text));
    const int open = static_cast<int>(openTag.size());
    const int close = static_cast<int>(closeTag.size());
    // The loop takes the braces out of s as it finds links, so positions in s count no braces and
    // no tags; spaced keeps its braces for building the shown text at the end.
    std::u16string s = spaced;
    std::size_t searchStart = 0;
    for (int k = 0;; ++k)
    {
        const std::size_t f = s.find(u'{', searchStart);
        if (f == std::u16string::npos) break;
        s.erase(f, 1);
        const int fi = static_cast<int>(f);
        // Adds the tags that will stand before the link: its own open tag and both tags of each
        // earlier link. In "See {Jn 3}." the first link has f = 4 and e = 8, so with an open tag
        // of 15 units it runs from 19 to 22, the four units of "Jn 3".
        const int sIdx = fi + open * (k + 1) + close * k;
        const std::size_t e = s.find(u'}', f);
        if (e == std::u16string::npos) break;
        s.erase(e, 1);
        LinkProp link;
        link.sIdx = sIdx;
        link.eIdx = static_cast<int>(e) - 1 + open * (k + 1) + close * k;
        link.seachRef = s.substr(f, e - f);
        parsed.links.push_back(std::move(link));
        // With both braces erased, e is the first unit behind the reference, so the next search
        // starts there.
        searchStart = e;
    }
    for (char16_t c : spaced)
    {
        if (c == u'{')
            parsed.text += openTag;
        else if (c == u'}')
            parsed.text += closeTag;
        else
            parsed.text += c;
    }
    return parsed;
}

void TextLinkObjsController::ProcessTextLinkTags(IPelText& pelText)
{
    if (!pelText.ForceNotCreateTextLink() && pelText.Text().find(u'{') != std::u16string::npos)
    {
        CreateNewTextLink(pelText, pelText.TextLinkColor(), pelText.NotBoxColliderForAllTextOnTextLink());
        return;
    }
    if (auto* controller = pelText.Object().GetComponent<TextLinkObjsController>())
        controller->DestoyLinksObjsIfExist();
}

TextLinkObjsController* TextLinkObjsController::CreateNewTextLink(IPelText& pelText,
                                                                  std::string_view defaultTextLinkColorStr,
                                                                  bool notBoxColliderForAllText)
{
    engine::Object& object = pelText.Object();
    auto* controller = object.GetComponent<TextLinkObjsController>();
    if (!controller) controller = &object.AddComponent<TextLinkObjsController>();
    controller->CreateObjs(pelText, defaultTextLinkColorStr, notBoxColliderForAllText);
    return controller;
}

void TextLinkObjsController::CreateObjs(IPelText& pelText, std::string_view colorHexStr,
                                        bool notBoxColliderForAllText)
{
    const std::u16string openTag = Ascii16(UTextCreate::ColorOpenTag()) + Ascii16(colorHexStr) + u">";
    const std::u16string closeTag = Ascii16(UTextCreate::ColorCloseTag());
    state.linkTagLength = static_cast<int>(openTag.size() + closeTag.size());
    // The dormant back end would parse its hyphenated text and count without tags; it is not used.
    const std::u16string current = pelText.Text();
    if (current.find(u'{') == std::u16string::npos) return;
    ParsedLinks parsed = Parse(current, openTag, closeTag);
    pelText.SetText(parsed.text);
    // The old areas go before new ones are added, whether or not SetText has already removed them,
    // so textLinks holds this text's areas alone.
    DestoyLinksObjsIfExist();

    engine::Object& object = pelText.Object();
    const engine::Color color = ColorUtils::HexToColor(colorHexStr);
    // Read after SetText, because an auto-fitted text may have changed the object's scale in that
    // call.
    const engine::Vec3 scale = object.LocalScale();
    for (const LinkProp& link : parsed.links)
    {
        const TextBox bounds = pelText.GetPhraseBounds(link.sIdx, link.eIdx);
        // The bounds are in the parent's units; the area lives in the text's own.
        const engine::Vec3 inParent{bounds.center.x, bounds.center.y, object.LocalPosition().z - 0.5f};
        const engine::Object* parent = object.Parent();
        const engine::Vec3 world = parent ? parent->TransformPoint(inParent) : inParent;
        const engine::Vec3 local = object.InverseTransformPoint(world);
        // Dividing by the scale turns parent units into the text's own; a zero scale leaves the
        // size undivided. The area is made 15 percent taller than the bounds: a height of 20 at
        // scale 0.5 gives 46.
        const engine::Vec2 size{scale.x != 0.0f ? bounds.size.x / scale.x : bounds.size.x,
                                scale.y != 0.0f ? 1.15f * bounds.size.y / scale.y : 1.15f * bounds.size.y};
        TextLinkObj* area = TextLinkObj::CreateInstance(&object, size, local, color, u"");
        if (!area) continue;
        area->SetSearchRef(link.seachRef);
        area->SubscrOnClick(*this, [this](const std::u16string& text, const std::u16string& reference)
                            { OnLinkClick(text, reference); });
        textLinks.emplace_back(area);
    }
    if (isDebug)
        Dbg::Log("TextLink CreateObjs text = " + engine::Utf::ToUtf8(parsed.text), {1, 0, 1, 1}, false);
    // With one link the whole text acts as the link: its collider receives the press, and
    // OnMouseDownS passes on the values stored here.
    if (parsed.links.size() == 1)
    {
        if (!notBoxColliderForAllText) pelText.AddBoxCollider();
        searchText = parsed.links.front().searchText;
        searchRef = parsed.links.front().seachRef;
    }
}

void TextLinkObjsController::DestoyLinksObjsIfExist()
{
    // An area may already have been destroyed elsewhere; its handle then gives null and is
    // skipped.
    for (const auto& handle : textLinks)
        if (TextLinkObj* link = handle.Get()) GetWorld().DestroyImmediate(link->GetObject());
    textLinks.clear();
    if (isDebug) Dbg::Log("TextLinkObjsController  DestoyLinksObjsIfExist!", {1, 0.92f, 0.016f, 1}, false);
}

void TextLinkObjsController::OnLinkClick(const std::u16string& text, const std::u16string& reference)
{
    // The reference is prepared for the language set at the time of the tap, not the one set when
    // the text was parsed.
    linkClicked.Raise(text, TextUtils::PreprocessText(reference, Settings::Language()));
}

void TextLinkObjsController::OnMouseDownS()
{
    OnLinkClick(searchText, searchRef);
}

} // namespace pelluvia
