#include "app/AppConfig.h"

#include "app/PelluviaController.h"
#include "settings/Localization.h"
#include "settings/Settings.h"

#ifndef PELLUVIA_ANALYTICS_KEY_DEV
#define PELLUVIA_ANALYTICS_KEY_DEV ""
#endif
#ifndef PELLUVIA_ANALYTICS_KEY_PROD
#define PELLUVIA_ANALYTICS_KEY_PROD ""
#endif

namespace pelluvia
{

const std::string_view AppConfig::devAnalyticsKey = PELLUVIA_ANALYTICS_KEY_DEV;
const std::string_view AppConfig::prodAnalyticsKey = PELLUVIA_ANALYTICS_KEY_PROD;

void AppConfig::Init()
{
    amplitudeApiKey = std::string(Settings::DevApp() ? devAnalyticsKey : prodAnalyticsKey);
    EnableFullBible = true;
    isLangScene = true;
    isForceAutoForwardWhenDone = true;
    PelluviaController::delayBeforeHighlightNaviButton = 5.0f;
    additionalAttentionToCheckMark = false;
    SetupLanguages();
}

void AppConfig::SetupLanguages()
{
    Localization::DefaultLanguage = "en";
    Localization::DefaultLanguageFullCode = "en-us";
}

void AppConfig::ResetForTests()
{
    EnableHomeNaviGroupBtns = true;
    EnableShareButtons = true;
    EnableInfoButton = true;
    EnableAchievements = true;
    EnableFullBible = false;
    EnableChatList = true;
    EnableTeacherMode = true;
    EnablePaperCourseButton = true;
    EnableAgeSelector = true;
    EnableStore = true;
    EnableDifficultySelector = true;
    EnableLessonsListBtn = true;
    naviBarTransparent = false;
    disableABtest = false;
    EnableHomeSceneBorder = false;
    isCheckForUpdateVersion = true;
    EnableAmplitude = true;
    loadingIndicatorPosY = 0.0f;
    isAvatarsScene = false;
    isLangScene = true;
    forceNotShowHintOnStart = false;
    hideRewindButton = false;
    isSubtitleBtn = true;
    isClickableBgInAnimStory = false;
    isForceAutoForwardWhenDone = false;
    additionalAttentionToCheckMark = false;
    detailedLessonRating = true;
    flavor = buildFlavor;
    isShowHomeBackGrd = true;
    isSettingsSceneBackGrd = true;
    isNotSaveWrongResultInChooseAnswers = false;
    DisableFwdBtnUntilDoneSlideShow = false;
    bonusTasks = false;
    askRatingOnlyOnce = false;
    goHomeafterBonusTask = false;
    congratulationText = "Done";
    lessonScreenTitleWidthPc = 100.0f;
    lessonScreenTitleShiftYpc = 1.0f;
    lessonResultScreenClean = false;
    tsvLengthThreshold = 10000;
    animProgressVisibleHeight = 54.0f;
    animProgressWidthCoef = 1.0f;
    amplitudeApiKey.clear();
    isAdvetureMode = false;
}

} // namespace pelluvia
