/*
 * Connects the wizard's screens, the engagement flow and the automatic test to Main, the account
 * and the language screen. Some events carry a reference that the handler fills in as its answer,
 * others a callback to pass on, and the rest are plain requests. Main and the screens are looked
 * up when an event arrives, since any of them may be absent at that moment.
 */
#include "shell/EngagementShellWiring.h"

#include "app/Dbg.h"
#include "devtools/AutoTestRun.h"
#include "engagement/AvatarsScene.h"
#include "engagement/EngagementFlow.h"
#include "engagement/OneSignalHelper.h"
#include "engagement/PaperScene.h"
#include "engagement/UserInfoScript.h"
#include "shell/LangSelectionScene.h"
#include "shell/Main.h"
#include "social/Account.h"

#include "engine/core/Object.h"

#include <string>

namespace pelluvia
{

void EngagementShellWiring::Connect(const engine::Instance& owner)
{
    PaperScene::emailCheckAsked.Subscribe(owner, [](const std::function<void(bool)>& answered)
                                          { Account::Current().CheckEmailReceived(answered); });
    UserInfoScript::languageStepRequested.Subscribe(
        owner,
        [](engine::Object& screen, std::function<void()> onSwitch)
        {
            // onSwitch is passed on only if the screen was opened and carries a
            // LangSelectionScene; otherwise it is dropped without being called.
            engine::Object* opened = LangSelectionScene::CreateSceneInstance(&screen);
            if (LangSelectionScene* language = opened ? opened->GetComponent<LangSelectionScene>() : nullptr)
                language->OnSwitchLanguage(std::move(onSwitch));
        });
    UserInfoScript::ageConfirmed.Subscribe(
        owner,
        [](std::string_view ageText, int age)
        {
            // An age of 0 or below is neither stored nor sent, but the user properties below are
            // refreshed in both cases.
            if (age > 0)
            {
                Account& account = Account::Current();
                // Set before Synchronize, so that the account already holds the new age when the
                // call starts. A failure is only logged and does not put the old age back.
                account.age = age;
                // ageText is a view that need not outlive the event, while the success callback
                // may run later, so it captures a copy of the text.
                const std::string shown(ageText);
                account.Synchronize([shown] { Dbg::Log("age = " + shown + " successful save on backend!"); },
                                    [](int code, const std::string& message)
                                    {
                                        Dbg::Log("Age don't save on beckend : errorCode = " +
                                                 std::to_string(code) + "  errorMessage: " + message);
                                    });
            }
            Main::UpdateUserProps(true);
        });
    UserInfoScript::wizardClosed.Subscribe(owner,
                                           []
                                           {
                                               if (Main* main = Main::GetInstance())
                                                   main->OnAccountSceneDone();
                                           });
    AvatarsScene::userPropsRefreshRequested.Subscribe(owner, [] { Main::UpdateUserProps(true); });
    AvatarsScene::wizardClosed.Subscribe(owner,
                                         []
                                         {
                                             if (Main* main = Main::GetInstance()) main->OnAccountSceneDone();
                                         });
    // Going home: the engagement check may open a system scene over the home screen.
    Main::systemSceneCheckRequested.Subscribe(owner, [](bool mustShow, bool& opened)
                                              { opened = EngagementFlow::MaybeShowSystemScene(mustShow); });
    // Answers without Main, because the helper's query is static; the registration below needs the
    // helper component itself, which sits on Main's object.
    EngagementFlow::pushPermissionAskedQuery.Subscribe(
        owner, [](bool& asked) { asked = OneSignalHelper::DidAskForPushNotificationPermission(); });
    EngagementFlow::pushRegistrationRequested.Subscribe(
        owner,
        []
        {
            if (Main* main = Main::GetInstance())
                if (auto* helper = main->GetObject().GetComponent<OneSignalHelper>())
                    helper->RegisterForPushNotificationsNow();
        });
    AutoTestRun::wizardAnswerRequested.Subscribe(
        owner,
        [](std::string_view age, std::string_view language, bool& answered)
        {
            // The language screen goes first: as long as it exists the age step is not tried. If
            // it exists but is inactive, the handler returns with answered untouched, so the step
            // does not count as answered.
            if (LangSelectionScene* screen = LangSelectionScene::Instance())
            {
                if (!screen->GetObject().ActiveInHierarchy()) return;
                // The flag is picked before OK is pressed, the order a user would follow, so that
                // OK confirms the requested language.
                screen->OnClickFlag(std::string(language));
                screen->OnOkBtnClick("OkButton");
                answered = true;
                return;
            }
            // Here the screen itself reports whether it could use the answer, and its result
            // replaces the asker's value.
            if (UserInfoScript* userInfo = UserInfoScript::InstanceOrNull())
                answered = userInfo->AnswerForAutoTest(age, language);
        });
}

} // namespace pelluvia
