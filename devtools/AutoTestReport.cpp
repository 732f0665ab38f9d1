/*
 * Delivers one automatic-test report either to the back end or to the local autotest folder; a
 * stored, non-empty session key decides which. Send names the report from its own fields through
 * FieldOf. Both branches end by telling the callback one yes or no: from the reply handler after a
 * POST, or straight after the local write.
 */
#include "devtools/AutoTestReport.h"

#include "settings/Settings.h"
#include "storage/Backend.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"
#include "engine/net/HttpForm.h"

namespace pelluvia
{

std::filesystem::path AutoTestReport::Folder()
{
    return engine::FileSystem::DataFolder() / "autotest";
}

std::string AutoTestReport::FieldOf(const Fields& fields, std::string_view name)
{
    // The first pair with the name wins. A missing name gives an empty string, so a report with
    // the start time 1200 and no test_no is named "1200_".
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return {};
}

void AutoTestReport::Send(const Fields& fields, std::string_view fileName, std::vector<std::uint8_t> png,
                          std::function<void(bool)> callback)
{
    const std::string test = FieldOf(fields, "test_start_time") + "_" + FieldOf(fields, "test_no");
    if (const std::optional<std::string> key = Settings::SessionKey(); key && !key->empty())
    {
        engine::HttpForm form;
        form.AddField("session_key", *key);
        for (const auto& [name, value] : fields)
            form.AddField(name, value);
        if (!png.empty()) form.AddFile("screenshot", std::string(fileName), "image/png", png);
        Backend::SendPostRequest(std::string(reportPath) + test, form,
                                 [callback = std::move(callback)](std::optional<std::string> reply)
                                 {
                                     // Stays false for no reply, for a reply that is not JSON and
                                     // for one without error_code, which is read as -1.
                                     bool accepted = false;
                                     if (reply)
                                         if (const auto json = engine::JsonUtil::Parse(*reply))
                                             accepted =
                                                 engine::JsonUtil::GetInt(*json, "error_code", -1) == 0;
                                     if (callback) callback(accepted);
                                 });
        return;
    }
    engine::Json json = engine::Json::object();
    for (const auto& [name, value] : fields)
        json[name] = value;
    const std::filesystem::path folder = Folder();
    // The folder has to exist before the write; && stops at the first failure, so written is true
    // only when both steps worked.
    bool written =
        engine::FileSystem::CreateFolders(folder) &&
        engine::FileSystem::WriteText(folder / (test + "_" + FieldOf(fields, "test_event_no") + ".json"),
                                      engine::JsonUtil::Dump(json));
    if (written && !png.empty() && !fileName.empty())
        if (const auto file = engine::FileSystem::ResolveInside(folder, fileName))
            written = engine::FileSystem::WriteBytes(*file, png);
    if (!written) engine::Log::Info("The auto-test report could not be written under " + folder.string());
    if (callback) callback(written);
}

} // namespace pelluvia
