/*
 * Prepares a verse with bracketed words for marking. The text is cleaned, its reference is cut off
 * into verseNum, and a scan records in segmentList which segment each marked word lies in. The
 * length of that list gives the star count. A later scan with a callback looks segments up by word
 * index, so it needs the segment pass first and the same verse text.
 */
#include "content/tasks/TaskMarkWords.h"

#include "app/Dbg.h"
#include "app/TextUtils.h"
#include "content/tasks/TaskBounds.h"
#include "content/tasks/TaskJson.h"
#include "settings/Settings.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

bool TaskMarkWords::UpdateFromJson(const Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    if (!TaskJson::Present(node, "data")) return true;
    const Json& data = TaskJson::At(node, "data");
    // Only an explicit null skips this block; an absent "text" reads as empty and goes through it.
    if (!TaskJson::IsNull(data, "text"))
    {
        std::u16string text = TaskJson::Text(data, "text");
        // Matches the four written characters backslash, r, backslash, n, not real control
        // characters. The line feeds put in their place start new segments in the scan.
        TextUtils::ReplaceAll(text, u"\\r\\n", u"\n");
        text = TextUtils::PreprocessText(text, Settings::Language());
        TextUtils::ReplaceAll(text, u"  ", u" ");
        text = TextUtils::Trim(text);
        TextUtils::ReplaceAll(text, u" \n", u"\n");
        verse = VerseNumPreProcessing(std::move(text));
        CreateMarkWordsObj(verse, true, static_cast<int>(verse.size()), nullptr);
        if (auto refused = TaskBounds::Count("the words of \"text\"", segmentList.size(), TaskBounds::pieces))
            return Fail(std::move(*refused));
    }
    if (TaskJson::Present(data, "strike_out")) strikeOut = JsonUtil::GetBool(data, "strike_out");
    highlightColorPresent = TaskJson::Present(data, "highlight_options");
    // With strike-out on, mode keeps its default; an explicit null keeps it too.
    if (!strikeOut && !TaskJson::IsNull(data, "mode")) mode = JsonUtil::GetString(data, "mode");
    if (TaskJson::Present(data, "view"))
    {
        viewStr = JsonUtil::GetString(data, "view");
        if (viewStr.empty()) viewStr = "default";
        view = viewStr == "colorize" ? View::Colorize : View::Default;
    }
    // An absent, null or empty value leaves the menu on.
    if (!JsonUtil::GetString(data, "draw_menu").empty()) isDrawMenu = JsonUtil::GetBool(data, "draw_menu");
    SetAnswerStarsCount(static_cast<int>(segmentList.size()));
    isShowCheckMarkButton = true;
    return true;
}

std::u16string TaskMarkWords::VerseNumPreProcessing(std::u16string verseText)
{
    struct Repair
    {
        std::u16string_view from;
        std::u16string_view to;
        std::string_view message;
    };
    static constexpr Repair repairs[] = {
        {u"[ ", u"[", " found unnecessary space after the bracket ''['' "},
        {u" ]", u"]", " found unnecessary space before the bracket '']'' "},
        {u"{ ", u"{", " found unnecessary space after the bracket ''{'' "},
        {u" }", u"}", " found unnecessary space before the bracket ''}'' "},
    };
    // Removing one space may bring another next to a bracket, so passes repeat until one changes
    // nothing, six at most.
    for (int pass = 0; pass < 6; ++pass)
    {
        bool foundAny = false;
        for (const Repair& repair : repairs)
        {
            if (!TextUtils::ReplaceAll(verseText, repair.from, repair.to)) continue;
            foundAny = true;
            Dbg::LogDevWarning("taskId=" + std::to_string(taskId) + std::string(repair.message),
                               "unnecessary space", "MarkWords verse", false);
        }
        if (!foundAny) break;
    }

    std::size_t open = verseText.find(u'<');
    const std::size_t close = verseText.find(u'>');
    // A mark at the very start is content, not a reference.
    if (close != std::u16string::npos && close > 0)
    {
        verseText.replace(close, 1, u"</i>");
        // The closing mark-up is three characters longer than the mark it replaces, so a later
        // opening mark shifts: in "ab>cd<" it moves from index 5 to 8.
        if (open != std::u16string::npos && open > close) open += 3;
    }
    if (open != std::u16string::npos && open > 0) verseText.replace(open, 1, u"<i>");

    // Everything from the last "<i>" onward leaves the verse: "Be glad <Ps 1>" returns "Be glad "
    // and sets verseNum to "<i>Ps 1</i>". Brackets inside the reference are therefore not scanned
    // as marked words.
    const std::size_t reference = verseText.rfind(u"<i>");
    if (reference == std::u16string::npos) return verseText;
    verseNum = verseText.substr(reference);
    return verseText.substr(0, reference);
}

void TaskMarkWords::CreateMarkWordsObj(std::u16string_view verseText, bool segmentMode, int maxLength,
                                       const MarkedWordCallback& callback)
{
    if (verseText.empty()) return;
    int segment = 0;
    int wordIndex = 0;
    bool inWord = false;
    std::u16string word;
    int wordStart = 0;
    const auto endWord = [&]()
    {
        if (segmentMode)
            segmentList.push_back(segment);
        else if (callback && static_cast<std::size_t>(wordIndex) < segmentList.size())
            callback(word, wordStart, segmentList[static_cast<std::size_t>(wordIndex)], maxLength);
        ++wordIndex;
        inWord = false;
        word.clear();
    };
    for (std::size_t i = 0; i < verseText.size(); ++i)
    {
        const char16_t c = verseText[i];
        // A line feed advances the segment even inside a marked word, a full stop only outside
        // one. "[In] it. [Was]" records 0 and 1.
        if (c == u'\n') ++segment;
        if (inWord)
        {
            // Either closing bracket ends the word, whichever one opened it; an opening bracket
            // inside a word is plain content.
            if (c == u']' || c == u'}')
                endWord();
            else
                word.push_back(c);
            continue;
        }
        if (c == u'[' || c == u'{')
        {
            inWord = true;
            wordStart = static_cast<int>(i);
            word.assign(1, c);
        }
        else if (c == u'.')
        {
            ++segment;
        }
    }
    // A word left unclosed runs to the end and still counts, in both modes alike, which keeps the
    // word indexes in step.
    if (inWord) endWord();
}

} // namespace pelluvia
