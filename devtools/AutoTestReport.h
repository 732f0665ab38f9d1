#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelluvia
{

// Where the automatic test's reports go. With a back end (a session key is stored) a report
// is a form POST to "/api/sessions/autotest/<test_start_time>_<test_no>" with the session key
// as the form field "session_key" (never in the address), then its fields in order and the
// screenshot as the file "screenshot"; the callback gets whether the server accepted it.
// Without one it is written under <data>/autotest/: "<test_start_time>_<test_no>_<event>.json"
// (an object of the fields in order) and the screenshot beside it under its file name; the
// callback gets whether the files were written. Main thread only.
class AutoTestReport final
{
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    AutoTestReport() = delete;

    static constexpr std::string_view reportPath = "/api/sessions/autotest/";

    static void Send(const Fields& fields, std::string_view fileName, std::vector<std::uint8_t> png,
                     std::function<void(bool)> callback);
    // <data>/autotest/
    static std::filesystem::path Folder();

private:
    static std::string FieldOf(const Fields& fields, std::string_view name);
};

} // namespace pelluvia
