#include "shell/SocialShellWiring.h"

#include "devtools/BackendTestScene.h"
#include "social/Account.h"
#include "social/Feedback.h"

#include <string>
#include <utility>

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
    BackendTestScene::accountIdAsked.Subscribe(owner, [](int& id) { id = Account::Current().backendId; });
    BackendTestScene::feedbackTextSet.Subscribe(owner, [](std::string_view text)
                                                { Feedback::Current().text = std::string(text); });
}

} // namespace pelluvia
