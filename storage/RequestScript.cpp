/*
 * Sends a form as one POST per component and reports the outcome through a callback. The overloads
 * turn a map into a form, or a text-only callback into one that also takes the status code, and
 * all end in the PostForm routine. That routine keeps the request in the component, waits over
 * frames until it is done, calls back with the text or with nullopt, and then destroys the object
 * it lives on, so the component must not be used after the callback.
 */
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
    // Needs a current world, since the pointer is used unchecked.
    engine::World& world = *engine::World::Current();
    return &world.CreateObject("Request being sent", &DownloadScript::TempObject())
                .AddComponent<RequestScript>();
}

engine::HttpForm RequestScript::FormOf(const std::map<std::string, std::string>& data)
{
    engine::HttpForm form;
    for (const auto& [key, value] : data)
        form.AddField(key, value);
    return form;
}

void RequestScript::StartPostRequest(std::string url, const std::map<std::string, std::string>& data,
                                     Backend::StringCallback callback)
{
    StartPostRequest(std::move(url), FormOf(data), std::move(callback));
}

void RequestScript::StartPostRequest(std::string url, const std::map<std::string, std::string>& data,
                                     Backend::ReplyCallback callback)
{
    // FormOf copies the fields before the routine starts, so the caller's map need not outlive
    // this call.
    StartRoutine(PostForm(std::move(url), FormOf(data), std::move(callback)));
}

void RequestScript::StartPostRequest(std::string url, engine::HttpForm form, Backend::StringCallback callback)
{
    // The status code is dropped for callers that want the text alone.
    StartRoutine(PostForm(std::move(url), std::move(form),
                          [callback = std::move(callback)](std::optional<std::string> reply, int)
                          { callback(std::move(reply)); }));
}

engine::Routine RequestScript::PostForm(std::string url, engine::HttpForm form,
                                        Backend::ReplyCallback callback)
{
    // The failure is logged below, in this request's own words, and only there.
    engine::HttpRequestOptions options;
    options.logFailure = false;
    // Kept in the member because the wait below polls it through this; a second start on the same
    // component would replace it.
    request = engine::HttpSystem::CurrentClient().Post(url, form, options);
    co_await engine::WaitUntil([this] { return request.IsDone(); });
    if (request.Succeeded())
        callback(std::string(request.Text()), request.StatusCode());
    else
    {
        Dbg::Log("Error while sending request to \xE2\x80\x9C" + url + "\xE2\x80\x9D: \xE2\x80\x9C" +
                 request.Error() + "\xE2\x80\x9D.");
        // A failure gives nullopt, so it differs from a successful but empty reply; the status
        // code is passed on either way.
        callback(std::nullopt, request.StatusCode());
    }
    // Finished requests leave nothing behind under "Temp".
    GetWorld().Destroy(GetObject());
}

} // namespace pelluvia
