#include "storage/RequestScript.h"

#include "app/Dbg.h"
#include "storage/DownloadScript.h"
#include "engine/net/HttpSystem.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace pelluvia
{

RequestScript* RequestScript::InstantiateRequest()
{
    engine::World& world = *engine::World::Current();
    return &world.CreateObject("Request being sent", &DownloadScript::TempObject())
                .AddComponent<RequestScript>();
}

void RequestScript::StartPostRequest(std::string url, const std::map<std::string, std::string>& data,
                                     Backend::StringCallback callback)
{
    engine::HttpForm form;
    for (const auto& [key, value] : data)
        form.AddField(key, value);
    StartPostRequest(std::move(url), std::move(form), std::move(callback));
}

void RequestScript::StartPostRequest(std::string url, engine::HttpForm form, Backend::StringCallback callback)
{
    StartRoutine(PostForm(std::move(url), std::move(form), std::move(callback)));
}

engine::Routine RequestScript::PostForm(std::string url, engine::HttpForm form,
                                        Backend::StringCallback callback)
{
    request = engine::HttpSystem::CurrentClient().Post(url, form);
    co_await engine::WaitUntil([this] { return request.IsDone(); });
    if (request.Succeeded())
        callback(std::string(request.Text()));
    else
    {
        Dbg::Log("Error while sending request to \xE2\x80\x9C" + url + "\xE2\x80\x9D: \xE2\x80\x9C" +
                 request.Error() + "\xE2\x80\x9D.");
        callback(std::nullopt);
    }
    // Finished requests leave nothing behind under "Temp".
    GetWorld().Destroy(GetObject());
}

} // namespace pelluvia
