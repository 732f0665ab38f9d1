/*
 * Reads a memory-verse task and works out its star count from the verse. The view name is settled
 * first, since CountAnswers uses it to choose between counting words and counting single
 * characters. The name is then mapped to the view value that ThumbnailAlias reads.
 */
#include "content/tasks/TaskMemorizeKeyVerse.h"

#include "app/Dbg.h"
#include "app/TextUtils.h"
#include "content/tasks/TaskBounds.h"
#include "content/tasks/TaskJson.h"
#include "settings/Settings.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

std::string TaskMemorizeKeyVerse::ThumbnailAlias() const
{
    switch (view)
    {
    case View::Seabattle:
        return "tn_seabattle";
    case View::FollowArrows:
        return "tn_zigzag";
    case View::Phrase:
        return "tn_memorize_phrase";
    case View::Default:
        break;
    }
    return "tn_memorize";
}

int TaskMemorizeKeyVerse::CountAnswers(std::u16string_view verseText, std::string_view view)
{
    std::u16string text = TextUtils::PreprocessText(verseText, Settings::Language());
    TextUtils::ReplaceAll(text, u"  ", u" ");
    text = TextUtils::Trim(text);

    int count = 0;
    // Here each unbroken run without punctuation marks counts once. If the comma is such a mark,
    // "ab,cd" gives 2, while the character count below gives 4.
    if (view != "sea_battle" && view != "default")
    {
        bool inWord = false;
        for (char16_t c : text)
        {
            const bool letter = !TextUtils::IsPunctuationMark(c);
            if (letter && !inWord) ++count;
            inWord = letter;
        }
        return count;
    }
    // Bracketed text earns nothing: "a[bc]d" counts 2. An unclosed "[" leaves out all that
    // follows.
    bool bracketed = false;
    for (char16_t c : text)
    {
        if (bracketed)
        {
            if (c == u']') bracketed = false;
            continue;
        }
        if (c == u'[')
            bracketed = true;
        else if (c != u']' && !TextUtils::IsPunctuationMark(c))
            ++count;
    }
    return count;
}

bool TaskMemorizeKeyVerse::UpdateFromJson(const Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    // Only an explicit null stops here; with "data" absent, the reads below find nothing and the
    // view and stars are still set.
    if (TaskJson::IsNull(node, "data"))
    {
        Dbg::LogWarning("No \"data\" section in JSON, quitting.");
        return true;
    }
    const Json& data = TaskJson::At(node, "data");
    if (TaskJson::IsString(data, "verse")) verse = TaskJson::Preprocessed(data, "verse");
    if (TaskJson::IsString(data, "missing_letters"))
        missingLetters = TaskJson::Preprocessed(data, "missing_letters");
    if (TaskJson::IsString(data, "remaining_letters"))
        remainingLetters = TaskJson::Preprocessed(data, "remaining_letters");
    // Only an absent, null or empty value turns the extra letter off; even false keeps it.
    addRandomLetter = !JsonUtil::GetString(data, "random_letter").empty();

    viewStr = JsonUtil::GetString(data, "view");
    if (viewStr.empty()) viewStr = "default";
    const std::string additionalType = JsonUtil::GetString(TaskJson::At(node, "additional_data"), "type");
    // The additional type wins over the view named in "data".
    if (!additionalType.empty()) viewStr = additionalType;

    const int answerCount = CountAnswers(verse, viewStr);
    // Checked before the stars are set, so a refused verse leaves their count untouched.
    if (auto refused = TaskBounds::Count("the verse's letters and words",
                                         static_cast<std::size_t>(answerCount), TaskBounds::pieces))
        return Fail(std::move(*refused));
    SetAnswerStarsCount(answerCount);
    isDoneButtonStarsAlwaysCorrect = true;
    // Renaming after the count changes nothing in it, as "phrase" and "gems" are both counted by
    // words.
    if (additionalType == "phrase") viewStr = "gems";
    view = viewStr == "sea_battle" ? View::Seabattle
           : viewStr == "arrows"   ? View::FollowArrows
           : viewStr == "gems"     ? View::Phrase
                                   : View::Default;
    return true;
}

} // namespace pelluvia
