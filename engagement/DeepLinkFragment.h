#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// One deep link's fragment read into its parts ("stage/ru-ru/level1/96/1546?file_ts=2": server,
// language, level, lessons, task id, Base64 user text, cache time stamp). Reading never fails:
// each malformed part raises its developer warning (Dbg::LogDevWarning with error "badLink" and
// the part's key) and falls back to the current value or to none. Only a language the app
// accepts, a level index in range and lesson numbers (whole numbers) come out of a link, and a
// server host is honoured only in developer mode, so no part of a link becomes a path of its
// own. Main thread only (the language checks read the loaded language list).
class DeepLinkFragment final
{
public:
    // What the link asks for a server: nothing, a known server, or a temporary host.
    struct Server
    {
        // A Settings::ApiServerEnum value (Production 0, Staging 1, Temp 3).
        int value = 0;
        // The host text of a temporary server; empty for the others.
        std::string host;
    };

    // The values the reading starts from.
    struct Current
    {
        std::string language;
        int level = 0;
        bool developerMode = false;
    };

    // Reads `hash` (with or without its "#").
    static DeepLinkFragment Parse(std::string_view hash, const Current& current);

    // The fragment without its query part (for the analytics event).
    std::string withoutQuery;
    std::optional<Server> server;
    std::string language;
    // 0-based difficulty level.
    int level = 0;
    std::vector<std::int32_t> lessonsList;
    // The single listed lesson, -1 when none or several are listed.
    std::int32_t lessonNumber = -1;
    std::int32_t taskId = 0;
    bool isNewLessons = false;
    std::string descripText;
    // The "file_ts" value, 0 when absent or not a number.
    std::uint64_t jumpTimestamp = 0;
};

} // namespace pelluvia
