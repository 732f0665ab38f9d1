/*
 * Answers sign-in, record and progress calls from one static state that LoadFromFile fills and the
 * other methods read. Activate has to run before Authenticate, because a sign-in succeeds only
 * once the service is configured. Authentication then decides whether the load methods hand out
 * their lists and whether ReportProgress takes a report. Answers run inside the call itself, so
 * the state is already updated when a callback starts.
 */
#include "scores/GamesService.h"

#include "scores/Achievement.h"

#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"

namespace pelluvia
{

GamesService::State GamesService::state;

bool GamesService::LoadFromFile(const std::filesystem::path& file)
{
    if (!engine::FileSystem::Exists(file)) return false;
    const std::optional<std::string> text = engine::FileSystem::ReadText(file);
    const std::optional<engine::Json> root = text ? engine::JsonUtil::Parse(*text) : std::nullopt;
    if (!root || !root->is_object()) return false;
    state.available = true;
    // Cleared before the key is looked up, so a file without "signIn" leaves no answers and
    // sign-in fails. The attempt counter is not reset: a second load goes on from the old index.
    state.signInAnswers.clear();
    if (const engine::Json* answers = engine::JsonUtil::Find(*root, "signIn"); answers && answers->is_array())
        for (const engine::Json& answer : *answers)
            state.signInAnswers.push_back(engine::JsonUtil::AsString(answer) == "success"
                                              ? SignInAnswer::Success
                                              : SignInAnswer::Failure);
    // A missing name keeps the present one, while a missing "reportsSucceed" goes back to true.
    state.userName = engine::JsonUtil::GetString(*root, "userName", state.userName);
    state.reportsSucceed = engine::JsonUtil::GetBool(*root, "reportsSucceed", true);
    state.records.clear();
    if (const engine::Json* records = engine::JsonUtil::Find(*root, "records");
        records && records->is_array())
        for (const engine::Json& record : *records)
            state.records.push_back({engine::JsonUtil::GetString(record, "id"),
                                     engine::JsonUtil::GetFloat(record, "percent"),
                                     engine::JsonUtil::GetBool(record, "completed"),
                                     Achievement::ParseDate(engine::JsonUtil::GetString(record, "date"))});
    state.descriptions.clear();
    if (const engine::Json* list = engine::JsonUtil::Find(*root, "descriptions"); list && list->is_array())
        for (const engine::Json& description : *list)
            state.descriptions.push_back({engine::JsonUtil::GetString(description, "id"),
                                          engine::JsonUtil::GetInt(description, "points")});
    return true;
}

void GamesService::Activate(bool debugLog)
{
    state.configured = true;
    state.debugLog = debugLog;
}

void GamesService::Authenticate(bool silent, const std::function<void(bool, std::string)>& answer)
{
    SignInAnswer outcome = SignInAnswer::Failure;
    // With two answers, attempts 0, 1 and 2 read entries 0, 1 and 1. The empty check must come
    // first, since size() - 1 would wrap round on an empty list.
    if (!state.signInAnswers.empty())
        outcome = state.signInAnswers[std::min(state.signInAttempts, state.signInAnswers.size() - 1)];
    ++state.signInAttempts;
    // Overwritten at each attempt, so a failed one also ends an earlier sign-in.
    state.authenticated = state.configured && outcome == SignInAnswer::Success;
    if (answer)
        answer(state.authenticated, state.authenticated
                                        ? std::string()
                                        : std::string(silent ? "Silent sign-in failed" : "Sign-in failed"));
}

void GamesService::LoadAchievements(const std::function<void(std::vector<Record>)>& answer)
{
    if (answer) answer(state.authenticated ? state.records : std::vector<Record>{});
}

void GamesService::LoadDescriptions(const std::function<void(std::vector<Description>)>& answer)
{
    if (answer) answer(state.authenticated ? state.descriptions : std::vector<Description>{});
}

void GamesService::ReportProgress(std::string_view id, float percent, const std::function<void(bool)>& answer)
{
    const bool taken = state.authenticated && state.reportsSucceed;
    // Only the report log grows; the percentage in `records` stays as loaded.
    if (taken) state.progressReports.emplace_back(std::string(id), percent);
    if (answer) answer(taken);
}

void GamesService::ResetForTests()
{
    // Also drops `configured`, so Activate is needed again before a sign-in can succeed.
    state = State{};
}

} // namespace pelluvia
