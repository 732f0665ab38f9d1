#pragma once

#include "storage/Backend.h"

#include "engine/core/Component.h"
#include "engine/net/HttpForm.h"
#include "engine/net/HttpRequest.h"

#include <map>
#include <string>

namespace pelluvia
{

// One back-end POST on its own object "Request being sent" under the transient-object parent.
// The object is destroyed once the callback has run; destroying it earlier aborts the request
// and drops the callback.
class RequestScript final : public engine::Component
{
public:
    static RequestScript* InstantiateRequest();

    void StartPostRequest(std::string url, const std::map<std::string, std::string>& data,
                          Backend::StringCallback callback);
    void StartPostRequest(std::string url, engine::HttpForm form, Backend::StringCallback callback);
    void StartPostRequest(std::string url, const std::map<std::string, std::string>& data,
                          Backend::ReplyCallback callback);

private:
    static engine::HttpForm FormOf(const std::map<std::string, std::string>& data);
    engine::Routine PostForm(std::string url, engine::HttpForm form, Backend::ReplyCallback callback);

    engine::HttpRequest request;
};

} // namespace pelluvia
