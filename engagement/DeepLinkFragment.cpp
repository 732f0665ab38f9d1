/*
 * Cuts a link's text into slash-separated segments and hands each one, by its position, to a small
 * reader that fills its own fields of the shared DeepLinkFragment. Parse first copies the current
 * language and level into the result, so a rejected segment leaves those in place, then takes off
 * the query before splitting. The readers do not depend on one another, so one bad segment does
 * not stop the rest. Numbers go through ReadNumber, which reports its reason as text for the
 * warning.
 */
#include "engagement/DeepLinkFragment.h"

#include "app/Dbg.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"

#include "engine/io/Hash.h"

#include <charconv>

namespace pelluvia
{

namespace
{

void Warn(const std::string& text, std::string_view key)
{
    Dbg::LogDevWarning(text, "badLink", key, true);
}

// A whole decimal number of type T filling `text`; the reason it is not one otherwise.
template <class T>
std::optional<T> ReadNumber(std::string_view text, std::string& reason)
{
    // from_chars skips no spaces, takes no plus sign, and stops at the first foreign character, so
    // "12a" yields 12 with end short of the text. Comparing end with the text's end is what turns
    // that into "not a number".
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty())
        reason = "empty text";
    else if (error == std::errc::result_out_of_range)
        reason = "out of range: " + std::string(text);
    else if (error != std::errc() || end != text.data() + text.size())
        reason = "not a number: " + std::string(text);
    else
        return value;
    return std::nullopt;
}

// Keeps empty parts, so positions stay true: "a//b" gives "a", "" and "b", and empty text gives
// one empty part. The parts are views into text, which must outlive them unchanged.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The search resumes after the inserted text, so a replacement that contains what is not replaced
// again. An empty what would match at every position and the loop would not end.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The two known names are tested before the host case, so "stage" does not become a host even in
// developer mode. Other text outside that mode leaves server unset, without a warning.
void ReadServer(std::string_view segment, bool developerMode, DeepLinkFragment& link)
{
    if (segment == "prod")
        link.server = DeepLinkFragment::Server{static_cast<int>(Settings::ApiServerEnum::Production), {}};
    else if (segment == "stage")
        link.server = DeepLinkFragment::Server{static_cast<int>(Settings::ApiServerEnum::Staging), {}};
    else if (!segment.empty() && developerMode)
        link.server =
            DeepLinkFragment::Server{static_cast<int>(Settings::ApiServerEnum::Temp), std::string(segment)};
}

void ReadLanguage(std::string_view segment, DeepLinkFragment& link)
{
    if (segment.empty()) return;
    const std::string code = segment.find('-') != std::string_view::npos ? Localization::ToShortCode(segment)
                                                                         : std::string(segment);
    if (Localization::IsLanguageAcceptable(code))
        link.language = code;
    else
        Warn("Language `" + code + "` is not acceptable", "language");
}

// Links count levels from 1 and the result from 0, and A stands for 5: "level1" gives index 0 and
// "levelA" gives index 4. An empty segment or a bare "level" keeps the current level silently.
// Unreadable text leaves number at -1, so the index is -2 and the range warning follows the
// parsing one.
void ReadLevel(std::string_view segment, DeepLinkFragment& link)
{
    if (segment.empty() || segment == "level") return;
    const std::string rest = ReplaceAll(ReplaceAll(std::string(segment), "level", ""), "A", "5");
    int number = -1;
    if (!rest.empty())
    {
        std::string reason;
        if (const auto read = ReadNumber<std::int32_t>(rest, reason))
            number = *read;
        else
            Warn("Exception while parsing level: `" + reason + "`", "levelExc");
    }
    const int index = number - 1;
    if (index >= 0 && index < Features::difficultyLevelsWithUniversal())
        link.level = index;
    else
        Warn("Level is not correct (" + std::to_string(index) + ")", "level");
}

void ReadLessons(std::string_view segment, DeepLinkFragment& link)
{
    if (segment.empty()) return;
    std::vector<std::string_view> items;
    // Empty items are dropped, so stray commas as in "96,,97," do no harm.
    for (const std::string_view item : Split(segment, ','))
        if (!item.empty()) items.push_back(item);
    std::size_t first = 0;
    // The mark counts only as the first item that is not empty: "N,12,13" sets isNewLessons and
    // lists 12 and 13.
    if (!items.empty() && items.front() == "N")
    {
        link.isNewLessons = true;
        first = 1;
    }
    for (std::size_t k = first; k < items.size(); ++k)
    {
        std::string reason;
        std::int32_t number = 0;
        if (const auto read = ReadNumber<std::int32_t>(items[k], reason))
            number = *read;
        else
            Warn("Exception while parsing lesson number: `" + std::string(items[k]) + "`", "lessonId");
        if (number >= 0) link.lessonsList.push_back(number);
    }
    // The count is of list entries, so "N,12" gives lessonNumber 12, while "5,5" has two entries
    // and leaves it at -1.
    if (link.lessonsList.size() == 1) link.lessonNumber = link.lessonsList.front();
}

// Unlike the language, level and lessons, an empty segment here does raise a warning; taskId then
// stays 0.
void ReadTaskId(std::string_view segment, DeepLinkFragment& link)
{
    std::string reason;
    if (const auto read = ReadNumber<std::int32_t>(segment, reason))
        link.taskId = *read;
    else
        Warn("Exception while parsing task ID: `" + reason + "`", "taskId");
}

void ReadText(std::string_view segment, DeepLinkFragment& link)
{
    const auto bytes = engine::Hash::Base64Decode(segment);
    if (!bytes)
    {
        Warn("Exception while parsing descripText: `not Base64: " + std::string(segment) + "`",
             "descripText");
        return;
    }
    link.descripText.assign(bytes->begin(), bytes->end());
}

} // namespace

DeepLinkFragment DeepLinkFragment::Parse(std::string_view hash, const Current& current)
{
    DeepLinkFragment link;
    link.language = current.language;
    link.level = current.level;
    std::string rest(hash);
    if (const std::size_t query = rest.find('?'); query != std::string::npos)
    {
        // tail is a view into rest, so the query is read before rest is shortened.
        const std::string_view tail = std::string_view(rest).substr(query + 1);
        const std::size_t key = tail.find("file_ts=");
        std::string reason = "no file_ts in the query";
        std::optional<std::uint64_t> stamp;
        // The 8 is the length of "file_ts=". Everything after it must be digits, so the stamp has
        // to end the query.
        if (key != std::string_view::npos) stamp = ReadNumber<std::uint64_t>(tail.substr(key + 8), reason);
        if (stamp)
            link.jumpTimestamp = *stamp;
        else
            Warn("Exception while parsing timestamp: `" + reason + "`", "ts");
        rest.resize(query);
    }
    // Taken before the "#" is removed, so it keeps that sign if the link had one.
    link.withoutQuery = rest;
    rest = ReplaceAll(std::move(rest), "#", "");
    // The segments point into rest, which must not change from here on.
    const std::vector<std::string_view> segments = Split(rest, '/');
    // Positions count from 1, so has(3) guards segments[2]. A shorter link just skips the later
    // readers, and segments after the sixth are ignored.
    const auto has = [&segments](std::size_t position) { return segments.size() >= position; };
    if (has(1)) ReadServer(segments[0], current.developerMode, link);
    if (has(2)) ReadLanguage(segments[1], link);
    if (has(3)) ReadLevel(segments[2], link);
    if (has(4)) ReadLessons(segments[3], link);
    if (has(5)) ReadTaskId(segments[4], link);
    if (has(6)) ReadText(segments[5], link);
    return link;
}

} // namespace pelluvia
