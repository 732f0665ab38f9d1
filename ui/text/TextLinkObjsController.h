#pragma once

#include "app/ComponentS.h"

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"

#include <string>
#include <vector>

namespace pelluvia
{

class IPelText;
class TextLinkObj;

// The Bible links of one text object: a reference written in curly braces in a content text is
// shown without the braces, in the link colour (colour tags), underlined and tappable; a tap
// opens the lesson's Bible hint panel at that reference (linkClicked, which the task framework
// handles when a panel and a lesson are there). The controller sits on the text object, owns
// the link areas (children "TextLink") and rebuilds them from scratch for every new text.
//
// Texts typed by users or peers never get links: their text objects have links switched off
// (ForceNotCreateTextLink). Indices are UTF-16 units of the text with its tags. Main thread only.
class TextLinkObjsController final : public ComponentS
{
public:
    // One parsed link: the indices of its first and last character in the final text (tags
    // included) and the reference between the braces, spaces made no-break.
    struct LinkProp
    {
        int index = 0;
        int sIdx = 0;
        int eIdx = 0;
        std::u16string searchText;
        std::u16string seachRef;
    };
    // A text with its links parsed: the text to show (braces turned into colour tags) and the links.
    struct ParsedLinks
    {
        std::u16string text;
        std::vector<LinkProp> links;
    };

    // The text back ends' step after every text set: links on and a "{" in the text make or
    // rebuild the controller; otherwise an existing controller's areas are removed.
    static void ProcessTextLinkTags(IPelText& pelText);
    // The controller of the text object (added when missing) after CreateObjs ran on it.
    static TextLinkObjsController* CreateNewTextLink(IPelText& pelText,
                                                     std::string_view defaultTextLinkColorStr,
                                                     bool notBoxColliderForAllText);
    // Spaces inside braces become no-break spaces, the braces become the tags, and every link's
    // indices count the tags of the links before it and its own open tag. A "{" without a "}"
    // ends the parsing (it still becomes an open tag).
    static ParsedLinks Parse(std::u16string_view text, std::u16string_view openTag,
                             std::u16string_view closeTag);

    // Rewrites the text of pelText and builds one area per link (see the class comment); a text
    // with exactly one link also reacts as a whole unless notBoxColliderForAllText.
    void CreateObjs(IPelText& pelText, std::string_view colorHexStr, bool notBoxColliderForAllText);
    void DestoyLinksObjsIfExist();
    // Asks for the Bible hint panel at the reference (normalised for display).
    void OnLinkClick(const std::u16string& text, const std::u16string& reference);
    void OnMouseDownS() override;

    const std::vector<engine::Handle<TextLinkObj>>& TextLinks() const { return textLinks; }
    const std::u16string& SearchRef() const { return searchRef; }
    // Length of one open tag plus one close tag of the last parse.
    static int LinkTagLength() { return state.linkTagLength; }

    // A link was tapped: the search text and the reference. The task framework opens the Bible
    // hint panel (reason "link", slid in over 0.5 s) with the lesson's Bible texts and that
    // reference highlighted, when a panel and a lesson scene exist.
    static inline engine::Signal<const std::u16string&, const std::u16string&> linkClicked;

    bool isDebug = false;

    static void ResetForTests() { state = State{}; }

private:
    struct State
    {
        int linkTagLength = 0;
    };
    static State state;

    std::vector<engine::Handle<TextLinkObj>> textLinks;
    std::u16string searchText;
    std::u16string searchRef;
};

} // namespace pelluvia
