/*
 * Marks for each position of a UTF-16 text whether a line may or must end there. The constructor
 * creates an ICU line iterator, and Find runs it over the text, or scans for spaces and line feeds
 * itself when there is no iterator.
 */
#include "engine/font/LineBreaker.h"

#include "engine/core/Log.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace engine
{

LineBreaker::LineBreaker()
{
    UErrorCode status = U_ZERO_ERROR;
    // The root locale keeps the breaks the same whatever the system language.
    iterator.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
    {
        iterator.reset();
        Log::Warning(std::string("LineBreaker: ICU line breaking unavailable (") + u_errorName(status) +
                     "); breaking at spaces only");
    }
}

LineBreaker::~LineBreaker() = default;

void LineBreaker::Find(std::u16string_view text, std::vector<Break>& out)
{
    out.assign(text.size() + 1, Break::None);
    if (text.empty()) return;
    if (!iterator)
    {
        // In a run of spaces only the last one gives a break: for "a", two spaces and "b", just
        // entry 3, before the b, is Allowed.
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == u'\n')
                out[i + 1] = Break::Mandatory;
            else if (text[i] == u' ' && i + 1 < text.size() && text[i + 1] != u' ')
                out[i + 1] = Break::Allowed;
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    // The UText refers to the caller's units without copying them, and its positions are indices
    // into out.
    UText* utext = utext_openUChars(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    iterator->setText(utext, status);
    if (U_SUCCESS(status))
        for (int32_t position = iterator->next(); position != icu::BreakIterator::DONE;
             position = iterator->next())
        {
            const int32_t rule = iterator->getRuleStatus();
            out[static_cast<std::size_t>(position)] =
                rule >= UBRK_LINE_HARD && rule < UBRK_LINE_HARD_LIMIT ? Break::Mandatory : Break::Allowed;
        }
    // The final boundary is only a line end when a break character ends the text.
    if (out.back() == Break::Allowed) out.back() = Break::None;
    // The iterator must not keep pointing at the caller's text.
    iterator->setText(icu::UnicodeString());
    utext_close(utext);
}

} // namespace engine
