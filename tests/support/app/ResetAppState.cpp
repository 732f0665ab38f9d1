/*
 * Brings the app's process-wide state back to its starting point in one straight pass of calls,
 * with no branches and no result. The pass runs from the shell and the screens down through
 * content, storage and settings to the app core and the platform, so a class is reset while the
 * layers under it still hold their state. Where a class has a reset call of its own the pass uses
 * it; elsewhere it writes the static members directly. The list is kept by hand: a class that
 * gains static state has to be given a line here, in the group of its layer.
 */
#include "tests/support/app/ResetAppState.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/BackController.h"
#include "app/AppStateController.h"
#include "app/ColorUtils.h"
#include "app/CoreSettings.h"
#include "app/DeviceInfo.h"
#include "app/Logs.h"
#include "app/NeverSleep.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "app/SafeAreaHelper.h"
#include "audio/BackgrdMusicController.h"
#include "content/BibleRefCheck.h"
#include "content/DownloadLessonAssetsController.h"
#include "content/EncourageData.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResult.h"
#include "content/TaskScreens.h"
#include "content/TaskWebViewBehaviour.h"
#include "content/tasks/Task.h"
#include "devtools/AutoTest.h"
#include "devtools/ClearContent.h"
#include "devtools/ConsoleScene.h"
#include "devtools/CrashReports.h"
#include "devtools/DevFlagCheckBox.h"
#include "devtools/DevPanel.h"
#include "devtools/DevProfiling.h"
#include "devtools/LogConsoleLocal.h"
#include "engagement/AvatarsScene.h"
#include "engagement/Captcha.h"
#include "engagement/EngagementFlow.h"
#include "engagement/PersonalizedMessage.h"
#include "engagement/TvkDonateOrGift.h"
#include "games/minigame/BtnHelper.h"
#include "games/minigame/DebugC.h"
#include "games/minigame/HealthHandler.h"
#include "games/minigame/Inventory.h"
#include "games/minigame/LocalizationM.h"
#include "games/minigame/MCtrl.h"
#include "games/minigame/MainController.h"
#include "games/minigame/MobileJoystick.h"
#include "games/minigame/ScoreHandler.h"
#include "engagement/UserInfoScript.h"
#include "home/CancelDownloadDialog.h"
#include "home/DifficultySelector.h"
#include "home/HomeHand.h"
#include "home/HomeScene.h"
#include "home/LessonIconController.h"
#include "home/LessonsGroup.h"
#include "platform/AuthService.h"
#include "platform/RtDatabase.h"
#include "platform/AnalyticsClient.h"
#include "platform/DeepLinkEvents.h"
#include "platform/DesktopActivity.h"
#include "platform/LogRedactor.h"
#include "platform/PlatformSettings.h"
#include "platform/PushClient.h"
#include "platform/SystemBrowser.h"
#include "platform/WebView.h"
#include "player/AdditionalLessonPanel.h"
#include "player/DonePanel.h"
#include "player/LessonScoreStars.h"
#include "player/TransitionScreen.h"
#include "scores/AmplitudeS.h"
#include "scores/PlayGamesScript.h"
#include "scores/ScorePanel.h"
#include "scores/Scores.h"
#include "settings/ABTesting.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "shell/AnalyticsEvents.h"
#include "shell/LangSelectionScene.h"
#include "shell/Main.h"
#include "social/FirebaseAuthUtils.h"
#include "social/Account.h"
#include "social/ChatList.h"
#include "social/ChatView.h"
#include "social/DBChat.h"
#include "social/Feedback.h"
#include "social/LoginDialog.h"
#include "social/TaskChatScript.h"
#include "shell/StarsFlyEffect.h"
#include "storage/Alphabet.h"
#include "storage/DownloadScript.h"
#include "storage/LocalizationFiles.h"
#include "storage/ServerHosts.h"
#include "storage/Storage.h"
#include "storage/TexturePacker.h"
#include "tasks/toolkit/ColorPicker.h"
#include "tasks/drawing/TaskColorizeImageScript.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/media/TextScene.h"
#include "tasks/media/VideoScreen.h"
#include "tasks/reading/TextViewer.h"
#include "tasks/toolkit/PrivacyScene.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/DialogM.h"
#include "ui/dialogs/GenericScene.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/LetterZoom.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/PelInputText.h"
#include "ui/drawing/TaskUtilsLetters.h"
#include "ui/widgets/TouchScreenKeyb.h"
#include "ui/text/UTextCreate.h"

namespace test
{

// Fixtures run this both before and after a test, so each call in it has to work on a class that
// was never used and on one that was reset a moment ago.
void ResetAppState()
{
    using namespace pelluvia;
    // shell
    Main::ResetForTests();
    AnalyticsEvents::ResetForTests();
    StarsFlyEffect::ResetForTests();
    LangSelectionScene::ResetForTests();
    // devtools, engagement
    DevPanel::DestroyInstance();
    // Comes after DestroyInstance, so that anything the panel's teardown may still write to the
    // static state is wiped as well.
    DevPanel::ResetForTests();
    ConsoleScene::ResetForTests();
    ClearContent::ResetForTests();
    DevProfiling::ResetForTests();
    AutoTest::ResetForTests();
    LogConsoleLocal::ResetForTests();
    CrashReports::ResetForTests();
    EngagementFlow::ResetForTests();
    Captcha::ResetForTests();
    Account::ResetForTests();
    Feedback::ResetForTests();
    FirebaseAuthUtils::ResetForTests();
    RtDatabase::SetDefaultInstance(nullptr);
    AuthService::SetDefaultInstance(nullptr);
    DBChat::ResetForTests();
    ChatView::ResetForTests();
    ChatList::ResetForTests();
    LoginDialog::ResetForTests();
    TaskChatScript::ResetForTests();
    TvkDonateOrGift::ResetForTests();
    UserInfoScript::ResetForTests();
    AvatarsScene::ResetForTests();
    PersonalizedMessage::ResetForTests();
    // home, player: the navigation style switches go back to the old style
    HomeScene::ResetForTests();
    CancelDownloadDialog::ResetForTests();
    HomeHand::ResetForTests();
    LessonIconController::ResetForTests();
    // The reset goes to the static member and not to the class, as for the two lines below, so a
    // further static added to one of these classes is not covered by it.
    DifficultySelector::instance.Reset();
    LessonsGroup::instance.Reset();
    AdditionalLessonPanel::iconCtrl.Reset();
    LessonScoreStars::ResetForTests();
    // DonePanel and TransitionScreen have no reset call in this pass, so the assignment of their
    // flag is all that is put back for them; another static switch in either needs its own line.
    DonePanel::isNewStyle = false;
    // Written after LessonScoreStars::ResetForTests, so the flag ends up false whatever that call
    // does with it.
    LessonScoreStars::starsWoScoresStyle = false;
    TransitionScreen::isNewStyle = false;
    // task screens
    VideoScreen::ResetForTests();
    TextScene::ResetForTests();
    TaskColorizeImageScript::isDoneBar = false;
    // The using directive above opens only pelluvia, so the names from here to Inventory carry
    // their namespace.
    Korvel2d::MCtrl::ResetForTests();
    Korvel2d::DebugC::ResetForTests();
    Korvel2d::MainController::ResetForTests();
    Korvel2d::LocalizationM::ResetForTests();
    Korvel2d::HealthHandler::ResetForTests();
    Korvel2d::ScoreHandler::ResetForTests();
    Korvel2d::MobileJoystick::ResetForTests();
    // Only the entries go and the list itself stays usable. Entries left behind would let a later
    // test come upon the buttons of a finished one.
    Korvel2d::BtnHelper::btnsList.clear();
    Korvel2d::Inventory::currentObjScrt.Reset();
    ColorPicker::ResetForTests();
    TaskScript::ResetForTests();
    HandHelper::ResetForTests();
    // Follows TaskScript::ResetForTests for the same reason as the stars' flag above: the explicit
    // false holds even if that reset leaves the switch alone.
    TaskScript::newDoneButtonStyle = false;
    PrivacyScene::ResetForTests();
    ScorePanel::ResetForTests();
    // scores, audio, ui
    PlayGamesScript::ResetForTests();
    // A member call on the single object that Instance() returns, unlike the static calls around
    // it; AnalyticsClient below is handled in the same way.
    AmplitudeS::Instance().ResetForTests();
    Scores::ResetForTests();
    // Without this, a test that names its own default music would pass that path on to the next
    // test.
    BackgrdMusicController::DEFAULT_MUSIC_PATH.clear();
    DialogM::ResetForTests();
    MessageBox::ResetForTests();
    ButtonS_UI::ResetForTests();
    ButtonS::ResetForTests();
    InputS::ResetForTests();
    ItemAnim::ResetForTests();
    // This reset and TextViewer's go by other names, so a search for ResetForTests alone does not
    // find every class the pass covers.
    UTextCreate::Reset();
    TextViewer::ResetShared();
    PelInputText::ResetForTests();
    TouchScreenKeyb::ResetForTests();
    LetterZoom::ResetForTests();
    TaskUtilsLetters::ResetForTests();
    GenericScene::ResetForTests();
    // content
    DownloadLessonAssetsController::ResetForTests();
    TaskScreens::ResetForTests();
    BibleRefCheck::ResetForTests();
    EncourageData::ResetForTests();
    LessonInPlay::ResetForTests();
    LessonResult::ResetForTests();
    Lesson::ResetForTests();
    Task::ResetForTests();
    // storage
    Alphabet::ResetForTests();
    TexturePacker::ResetForTests();
    LocalizationFiles::ResetForTests();
    DownloadScript::ResetForTests();
    Storage::ResetForTests();
    // Undoes hosts a test has swapped in by putting the defaults back.
    ServerHosts::RestoreDefaults();
    // settings
    ABTesting::ResetForTests();
    Localization::ResetForTests();
    Features::ResetForTests();
    // Last of its group, so that whatever the resets of ABTesting, Localization and Features may
    // still write to the settings does not outlast the pass.
    Settings::ResetForTests();
    // app core
    PlatformAPIs::ResetForTests();
    SafeAreaHelper::ResetForTests();
    NeverSleep::ResetForTests();
    AppStateController::ResetForTests();
    ColorUtils::ResetForTests();
    DeviceInfo::ResetForTests();
    CoreSettings::ResetForTests();
    // Coming this late, it also drops what the resets above may have logged.
    Logs::ResetForTests();
    PelluviaController::ResetForTests();
    AppConfig::ResetForTests();
    BackController::ResetForTests();
    AppRoot::ResetForTests();
    // platform
    AnalyticsClient::Instance().ResetForTests();
    SystemBrowser::ResetForTests();
    DeepLinkEvents::ResetForTests();
    DesktopActivity::ResetForTests();
    PlatformSettings::ResetForTests();
    PushClient::ResetForTests();
    WebView::ResetForTests();
    // Ends the pass, so whatever the redactor holds stays in place while everything above, which
    // may still log, is being reset. Add new lines before it.
    LogRedactor::ResetForTests();
}

} // namespace test
