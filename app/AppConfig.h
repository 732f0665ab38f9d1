#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#ifndef PELLUVIA_FLAVOR
#define PELLUVIA_FLAVOR 0
#endif

namespace pelluvia
{

// The build's edition and build-time switches. The values below are those the class holds
// from its first use; Init (called once by the root component's creation step, before anything
// reads them) sets a few again. Nothing changes a switch after Init: every reader treats them
// as constants. Server feature flags may switch some of the same features off at run time.
//
// The edition comes from the compile definition PELLUVIA_FLAVOR (0 Pelluvia, 1 Tovenka,
// 2 Quillora); the analytics keys from PELLUVIA_ANALYTICS_KEY_DEV and PELLUVIA_ANALYTICS_KEY_PROD
// (build settings, empty when not given).
class AppConfig final
{
public:
    AppConfig() = delete;

    enum class Flavor
    {
        Pelluvia = 0,
        Tovenka = 1,
        Quillora = 2,
    };

    static constexpr Flavor buildFlavor = static_cast<Flavor>(PELLUVIA_FLAVOR);
    static const std::string_view devAnalyticsKey;
    static const std::string_view prodAnalyticsKey;

    static inline bool EnableHomeNaviGroupBtns = true;
    static inline bool EnableShareButtons = true;
    static inline bool EnableInfoButton = true;
    static inline bool EnableAchievements = true;
    static inline bool EnableFullBible = false;
    static inline bool EnableChatList = true;
    static inline bool EnableTeacherMode = true;
    static inline bool EnablePaperCourseButton = true;
    static inline bool EnableAgeSelector = true;
    static inline bool EnableStore = true;
    static inline bool EnableDifficultySelector = true;
    static inline bool EnableLessonsListBtn = true;
    static inline bool naviBarTransparent = false;
    static inline bool disableABtest = false;
    static inline bool EnableHomeSceneBorder = false;
    static inline bool isCheckForUpdateVersion = true;
    static inline bool EnableAmplitude = true;
    // Scene units; 0 means the splash bar's own default position.
    static inline float loadingIndicatorPosY = 0.0f;
    static inline bool isAvatarsScene = false;
    static inline bool isLangScene = true;
    static inline bool forceNotShowHintOnStart = false;
    static inline bool hideRewindButton = false;
    static inline bool isSubtitleBtn = true;
    static inline bool isClickableBgInAnimStory = false;
    static inline bool isForceAutoForwardWhenDone = false;
    static inline bool additionalAttentionToCheckMark = false;
    static inline bool detailedLessonRating = true;
    static inline Flavor flavor = buildFlavor;
    static inline bool isShowHomeBackGrd = true;
    static inline bool isSettingsSceneBackGrd = true;
    static inline bool isNotSaveWrongResultInChooseAnswers = false;
    static inline bool DisableFwdBtnUntilDoneSlideShow = false;
    static inline bool bonusTasks = false;
    static inline bool askRatingOnlyOnce = false;
    static inline bool goHomeafterBonusTask = false;
    // Text key of the done panel's praise.
    static inline std::string congratulationText = "Done";
    // Percent of the screen width.
    static inline float lessonScreenTitleWidthPc = 100.0f;
    // Percent.
    static inline float lessonScreenTitleShiftYpc = 1.0f;
    static inline bool lessonResultScreenClean = false;
    // Characters: an accepted app-texts file is longer than this on the production server and
    // longer than half of it elsewhere.
    static inline std::int32_t tsvLengthThreshold = 10000;
    static inline float animProgressVisibleHeight = 54.0f;
    static inline float animProgressWidthCoef = 1.0f;
    static inline std::string amplitudeApiKey;
    static inline bool isAdvetureMode = false;

    // Picks the analytics key (developer key in a developer build), sets the switches that
    // differ after start-up and the default language.
    static void Init();
    static void SetupLanguages();

    // Restores every switch to its first-use value (tests).
    static void ResetForTests();
};

} // namespace pelluvia
