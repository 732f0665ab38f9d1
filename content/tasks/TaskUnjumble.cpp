/*
 * Reads an unjumble task in stages that build on each other: "additional_data" first, since its
 * type helps to choose the variant, then the variant and view, then the pieces that variant needs.
 * SetWordGroups does the last step for traffic tasks, splitting the text into words and their
 * jumbled letters. At the end the task is refused if there is nothing to put in order, and the
 * required answer count is capped by what was found.
 */
#include "content/tasks/TaskUnjumble.h"

#include "app/Dbg.h"
#include "app/EngineExtension.h"
#include "app/LetterForms.h"
#include "app/TextUtils.h"
#include "content/tasks/TaskBounds.h"
#include "content/tasks/TaskJson.h"

#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

std::string TaskUnjumble::ThumbnailAlias() const
{
    switch (unjumble)
    {
    case UnjumbleView::Words:
        return "tn_unjumble_words";
    case UnjumbleView::Images:
        return "tn_unjumble_img";
    case UnjumbleView::Traffic:
        return "tn_unjumble_traff";
    case UnjumbleView::Letters:
    case UnjumbleView::Codelock:
        break;
    }
    return "tn_unjumble_letters";
}

bool TaskUnjumble::UpdateFromJson(const Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    if (TaskJson::Present(node, "additional_data"))
    {
        const Json& additional = TaskJson::At(node, "additional_data");
        if (TaskJson::Present(additional, "auto_forward"))
            autoForward = JsonUtil::GetBool(additional, "auto_forward");
        const std::string kind = JsonUtil::GetString(additional, "type");
        // Another kind is ignored and leaves additionalType as it was, so the comparisons below
        // see only these two values or the earlier one.
        if (kind == "traffic" || kind == "codelock") additionalType = kind;
        if (JsonUtil::GetString(additional, "scale") == "notscale") notScaleSpine = true;
        if (const Json* groups = JsonUtil::GetArray(additional, "word_groups"))
            for (const Json& entry : *groups)
                wordGroups.emplace_back(entry);
        if (const Json* skeletons = JsonUtil::GetArray(TaskJson::At(additional, "spine"), "skeletons"))
            for (const Json& entry : *skeletons)
                animFrames.emplace_back(entry);
    }
    // These hold when "data" names no variant or view. An unknown variant string also ends as
    // Letters, with viewStr left untouched.
    unjumble = UnjumbleView::Letters;
    view = View::Words;
    const Json& data = TaskJson::At(node, "data");
    if (TaskJson::IsString(data, "unjumble"))
    {
        const std::string variant = JsonUtil::GetString(data, "unjumble");
        if (variant == "words")
        {
            unjumble = UnjumbleView::Words;
            viewStr = "words";
        }
        else if (variant == "letters")
        {
            // Traffic has no variant string of its own: it is "letters" together with the
            // additional type "traffic".
            unjumble = additionalType == "traffic" ? UnjumbleView::Traffic : UnjumbleView::Letters;
            viewStr = additionalType == "traffic" ? "traffic" : "letters";
        }
        else if (variant == "images")
        {
            unjumble = UnjumbleView::Images;
            viewStr = "images";
        }
        // Comes after the chain above so that it wins: "words" with the additional type "codelock"
        // ends as Codelock. It still needs "unjumble" to be a string, as the enclosing test
        // demands.
        if (additionalType == "codelock" || variant == "codelock")
        {
            unjumble = UnjumbleView::Codelock;
            viewStr = "codelock";
            if (TaskJson::IsBool(data, "keep_answers_order"))
                keepAnswersOrder = JsonUtil::GetBool(data, "keep_answers_order");
        }
    }
    // A string other than "words" means Inline; a missing or non-text value keeps the Words
    // default.
    if (TaskJson::IsString(data, "view"))
        view = JsonUtil::GetString(data, "view") == "words" ? View::Words : View::Inline;
    if (TaskJson::IsBool(data, "game_mode")) gameMode = JsonUtil::GetBool(data, "game_mode");
    if (TaskJson::IsBool(data, "vertical_mode")) verticalMode = JsonUtil::GetBool(data, "vertical_mode");
    if (TaskJson::IsBool(data, "remove_duplicates"))
        cleanDuplicates = JsonUtil::GetBool(data, "remove_duplicates");
    if (TaskJson::Present(data, "min_correct_answers"))
        minAnswerCount = JsonUtil::GetInt(data, "min_correct_answers");
    const bool hasText = TaskJson::IsString(data, "text");
    if (hasText) text = TaskJson::Preprocessed(data, "text");

    if (unjumble == UnjumbleView::Letters && view == View::Words)
    {
        if (!hasText) return Fail("unjumble letters in the words view need a \"text\"");
        // Parts holding a "{" are not counted as answers: "ab {c} de" splits into three parts and
        // gives a star count of 2.
        int parts = 0;
        for (const std::u16string& line : TaskJson::Split(text, u'\n'))
            for (const std::u16string& part : TaskJson::Split(line, u' '))
                if (part.find(u'{') == std::u16string::npos) ++parts;
        if (auto refused = TaskBounds::Count("the words of \"text\"", static_cast<std::size_t>(parts),
                                             TaskBounds::pieces))
            return Fail(std::move(*refused));
        SetAnswerStarsCount(parts);
    }
    if (unjumble == UnjumbleView::Words || (unjumble == UnjumbleView::Letters && view == View::Words))
    {
        // The list is used only when there is no text to take the words from. In the letters case
        // a missing "text" has already failed above, so the list matters there only for a text
        // that is present but empty.
        if (JsonUtil::GetArray(data, "words") && text.empty())
        {
            const std::vector<std::string> listed = TaskJson::Strings(data, "words");
            words.insert(words.end(), listed.begin(), listed.end());
            SetAnswerStarsCount(static_cast<int>(words.size()));
        }
    }
    else if (unjumble == UnjumbleView::Images)
    {
        const Json* list = JsonUtil::GetArray(data, "images");
        if (!list || list->empty()) return Fail("unjumble images need a non-empty \"images\" array");
        // One bad entry fails the whole task. The picture path can be tested only after the
        // FbImage has been built from the entry, so the element is added first.
        for (const Json& entry : *list)
        {
            if (!entry.is_object()) return Fail("an entry of unjumble \"images\" is not an object");
            fbImages.emplace_back(this, entry);
            if (fbImages.back().imagePath.empty())
                return Fail("an entry of unjumble \"images\" has no picture");
        }
        // Without a text the picture words are the words to put in order, one a line, as a
        // words list is.
        if (text.empty())
            for (const FbImage& image : fbImages)
                if (!image.word.empty()) words.push_back(engine::Utf::ToUtf8(image.word));
    }
    else if (unjumble == UnjumbleView::Traffic && hasText)
    {
        if (wordGroups.empty()) return Fail("traffic unjumble needs \"additional_data\".\"word_groups\"");
        if (!SetWordGroups()) return false;
    }
    if (TaskJson::IsString(data, "jumbled_text")) jumbledText = JsonUtil::GetString(data, "jumbled_text");
    // Letters or words to put in order: without any the screen has nothing to jumble.
    const bool wordsVariant =
        unjumble == UnjumbleView::Words || (unjumble == UnjumbleView::Letters && view == View::Words);
    const Json* listed = JsonUtil::GetArray(data, "words");
    const bool anyListed = listed && !listed->empty();
    const bool lettersOrWords = unjumble == UnjumbleView::Words || unjumble == UnjumbleView::Letters;
    // The first test catches a task with neither text nor list. The second catches a source that
    // is there but yields nothing, such as a letters text made only of "{" parts, whose star count
    // is 0.
    if ((lettersOrWords && text.empty() && !anyListed) ||
        (wordsVariant && AnswerStarsCount() <= 0 && words.empty()))
        return Fail("the unjumble task has no letters or words to put in order");
    isDoneButtonStarsAlwaysCorrect = true;
    // A required count above what the task holds could never be reached.
    const int pieces =
        std::max(static_cast<int>(std::lround(static_cast<float>(AnswerStarsCount()) * AnswCountCoef())),
                 static_cast<int>(fbImages.size()));
    // The ceiling is the larger of the weighted, rounded star count and the number of pictures.
    // With 3 pictures, no stars and a required count of 5, the result is 3; a smaller required
    // count is kept.
    minAnswerCount = std::min(minAnswerCount, pieces);
    return true;
}

// Pairs each line of the text with the word group of the same index. A bracketed word is split
// into its solution, kept in words, and its jumbled letters, kept in wordsUnjuble. Words without
// brackets keep their own case, because the upper-case copy is stored only for bracketed ones.
bool TaskUnjumble::SetWordGroups()
{
    const std::vector<std::u16string> lines = TaskJson::Split(text, u'\n');
    // A mismatch is not a failure: the groups stay unfilled and the star count is not set here,
    // but the reading goes on.
    if (lines.size() != wordGroups.size())
    {
        Dbg::LogWarning("words_group.Length != wordGroups.Length => exit");
        return true;
    }
    int bracketed = 0;
    std::size_t wordCount = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        wordGroup& group = wordGroups[i];
        group.words = TaskJson::Split(lines[i], u' ');
        // The total runs across the lines, so the limit applies to the whole text and not to a
        // single group.
        wordCount += group.words.size();
        if (auto refused = TaskBounds::Count("the words of \"text\"", wordCount, TaskBounds::pieces))
            return Fail(std::move(*refused));
        // Sized like words, so that index w means the same word in all three lists; a word without
        // brackets keeps its empty slots.
        group.wordsUnjuble.assign(group.words.size(), std::u16string());
        group.wordsResult.assign(group.words.size(), std::u16string());
        for (std::size_t w = 0; w < group.words.size(); ++w)
        {
            const std::u16string upper = EngineExtension::ToUpperS(group.words[w]);
            const std::size_t open = upper.find(u'[');
            if (open == std::u16string::npos) continue;
            // Searching from the opening bracket ignores a "]" that stands before it.
            const std::size_t close = upper.find(u']', open);
            if (close == std::u16string::npos)
                return Fail("traffic word without \"]\" in line " + std::to_string(i + 1));
            // The bar counts only inside the brackets. In "[cat|tca]" the bracket opens at 0, the
            // bar is at 4 and the close at 8, so the word is the 3 letters from 1, "CAT", and the
            // jumble the 3 letters from 5, "TCA".
            const std::size_t bar = upper.find(u'|', open);
            if (bar != std::u16string::npos && bar < close)
            {
                // Letters outside the brackets are dropped. The word must be stored before the
                // jumble is made, because InFormsOf is given the stored word.
                group.words[w] = upper.substr(open + 1, bar - open - 1);
                // Shaped apart from its word, an Arabic jumble shows other letter forms: it is
                // taken in the word's own, so that sorting it can spell the word.
                group.wordsUnjuble[w] =
                    LetterForms::InFormsOf(upper.substr(bar + 1, close - bar - 1), group.words[w]);
            }
            else
            {
                // A form such as "[cat]" brings no jumble, so one is made from the word itself.
                group.words[w] = upper.substr(open + 1, close - open - 1);
                group.wordsUnjuble[w] = TextUtils::Shuffle(group.words[w]);
            }
            ++bracketed;
        }
    }
    // Stars count the bracketed words only: a single line "go [left] now [stop]" gives 2, not 4.
    SetAnswerStarsCount(bracketed);
    return true;
}

} // namespace pelluvia
