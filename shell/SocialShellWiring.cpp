/*
 * Connects the backend test screen, the reward sequence and the colouring task to the account, the
 * feedback and the report dialog. The handlers look up the current object when an event comes, so
 * no pointer to it is kept. Results return through callbacks or a reference parameter.
 */
#include "shell/SocialShellWiring.h"

#include "devtools/BackendTestScene.h"
#include "social/Account.h"
#include "social/Feedback.h"
#include "social/ReportDialog.h"
#include "engine/text/Utf.h"
#include "player/RewardSequenceEvents.h"
#include "tasks/drawing/TaskColorizeImageScript.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia
{

void SocialShellWiring::Connect(const engine::Instance& owner)
{
    using Call = BackendTestScene::Call;
    BackendTestScene::callRequested.Subscribe(
        owner,
        [](Call call, Backend::VoidCallback success, Backend::ErrorCallback error)
        {
            Account& account = Account::Current();
            // Both callbacks are moved into the chosen call. Without its break a case would run on
            // into the next one with callbacks already moved from.
            switch (call)
            {
            case Call::LogIn:
                account.LogIn(std::move(success), std::move(error));
                break;
            case Call::LogOut:
                account.LogOut(std::move(success), std::move(error));
                break;
            case Call::Synchronize:
                account.Synchronize(std::move(success), std::move(error));
                break;
            case Call::SendFeedback:
                Feedback::Current().Send(std::move(success), std::move(error));
                break;
            }
        });
    RewardSequenceEvents::reportDialogRequested.Subscribe(
        owner,
        [](const RewardSequenceEvents::ReportRequest& request)
        {
            ReportDialog* dialog = ReportDialog::Instance();
            // Without a dialog the request is dropped and the raiser is not told.
            if (!dialog) return;
            dialog->CreateObj(nullptr, request.size.x, request.size.y, request.position.x, request.position.y,
                              request.position.z, request.title, request.okCaption, request.cancelCaption,
                              request.reportType);
            // An empty placeholder leaves the input as CreateObj made it.
            if (!request.placeholder.empty())
                dialog->SetInputDummyText(engine::Utf::ToUtf16(request.placeholder));
        });
    // The done callback is handed on, so the handler itself reports no result.
    TaskColorizeImageScript::pictureUploadRequested.Subscribe(
        owner, [](const std::vector<std::uint8_t>& png, const TaskColorizeImageScript::UploadDone& done)
        { Account::Current().SendAttachment(png, "screenshot.png", done); });
    BackendTestScene::accountIdAsked.Subscribe(owner, [](int& id) { id = Account::Current().backendId; });
    // The text is copied because a view does not own its characters.
    BackendTestScene::feedbackTextSet.Subscribe(owner, [](std::string_view text)
                                                { Feedback::Current().text = std::string(text); });
}

} // namespace pelluvia
