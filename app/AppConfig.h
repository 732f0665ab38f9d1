#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#ifndef PELLUVIA_FLAVOR
#define PELLUVIA_FLAVOR 0
#endif

namespace pelluvia
{

// The edition of a build.
enum class AppFlavor
{
    Pelluvia = 0,
    Tovenka = 1,
    Quillora = 2,
};

// The switches AppConfig holds, with their first-use values.
struct AppConfigState
{
    // Short and full code of the edition's default language, the fallback of the app texts.
    std::string defaultLanguage = "en";
    std::string defaultLanguageFullCode = "en-us";
    bool EnableHomeNaviGroupBtns = true;
    bool EnableShareButtons = true;
    bool EnableInfoButton = true;
    bool EnableAchievements = true;
    bool EnableFullBible = false;
    bool EnableChatList = true;
    bool EnableTeacherMode = true;
    bool EnablePaperCourseButton = true;
    bool EnableAgeSelector = true;
    bool EnableStore = true;
    bool EnableDifficultySelector = true;
    bool EnableLessonsListBtn = true;
    bool naviBarTransparent = false;
    bool disableABtest = false;
    bool EnableHomeSceneBorder = false;
    bool isCheckForUpdateVersion = true;
    bool EnableAmplitude = true;
    // Scene units; 0 means the splash bar's own default position.
    float loadingIndicatorPosY = 0.0f;
    bool isAvatarsScene = false;
    bool isLangScene = true;
    bool forceNotShowHintOnStart = false;
    bool hideRewindButton = false;
    bool isSubtitleBtn = true;
    bool isClickableBgInAnimStory = false;
    bool isForceAutoForwardWhenDone = false;
    bool additionalAttentionToCheckMark = false;
    bool detailedLessonRating = true;
    AppFlavor flavor = static_cast<AppFlavor>(PELLUVIA_FLAVOR);
    bool isShowHomeBackGrd = true;
    bool isSettingsSceneBackGrd = true;
    bool isNotSaveWrongResultInChooseAnswers = false;
    bool DisableFwdBtnUntilDoneSlideShow = false;
    bool bonusTasks = false;
    bool askRatingOnlyOnce = false;
    bool goHomeafterBonusTask = false;
    // Text key of the done panel's praise.
    std::string congratulationText = "Done";
    // Percent of the screen width.
    float lessonScreenTitleWidthPc = 100.0f;
    // Percent.
    float lessonScreenTitleShiftYpc = 1.0f;
    bool lessonResultScreenClean = false;
    // Characters: an accepted app-texts file is longer than this on the production server and
    // longer than half of it elsewhere.
    std::int32_t tsvLengthThreshold = 10000;
    float animProgressVisibleHeight = 54.0f;
    float animProgressWidthCoef = 1.0f;
    std::string amplitudeApiKey;
    bool isAdvetureMode = false;
};

// The build's edition and build-time switches. AppConfigState gives the values the class
// holds from its first use; Init (called once by the root component's creation step, before anything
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

    using Flavor = AppFlavor;

    static constexpr Flavor buildFlavor = static_cast<Flavor>(PELLUVIA_FLAVOR);
    static const std::string_view devAnalyticsKey;
    static const std::string_view prodAnalyticsKey;

    static inline AppConfigState state;

    // The fields below name the parts of the one state (ResetForTests assigns a fresh one).
    static inline bool& EnableHomeNaviGroupBtns = state.EnableHomeNaviGroupBtns;
    static inline bool& EnableShareButtons = state.EnableShareButtons;
    static inline bool& EnableInfoButton = state.EnableInfoButton;
    static inline bool& EnableAchievements = state.EnableAchievements;
    static inline bool& EnableFullBible = state.EnableFullBible;
    static inline bool& EnableChatList = state.EnableChatList;
    static inline bool& EnableTeacherMode = state.EnableTeacherMode;
    static inline bool& EnablePaperCourseButton = state.EnablePaperCourseButton;
    static inline bool& EnableAgeSelector = state.EnableAgeSelector;
    static inline bool& EnableStore = state.EnableStore;
    static inline bool& EnableDifficultySelector = state.EnableDifficultySelector;
    static inline bool& EnableLessonsListBtn = state.EnableLessonsListBtn;
    static inline bool& naviBarTransparent = state.naviBarTransparent;
    static inline bool& disableABtest = state.disableABtest;
    static inline bool& EnableHomeSceneBorder = state.EnableHomeSceneBorder;
    static inline bool& isCheckForUpdateVersion = state.isCheckForUpdateVersion;
    static inline bool& EnableAmplitude = state.EnableAmplitude;
    static inline float& loadingIndicatorPosY = state.loadingIndicatorPosY;
    static inline bool& isAvatarsScene = state.isAvatarsScene;
    static inline bool& isLangScene = state.isLangScene;
    static inline bool& forceNotShowHintOnStart = state.forceNotShowHintOnStart;
    static inline bool& hideRewindButton = state.hideRewindButton;
    static inline bool& isSubtitleBtn = state.isSubtitleBtn;
    static inline bool& isClickableBgInAnimStory = state.isClickableBgInAnimStory;
    static inline bool& isForceAutoForwardWhenDone = state.isForceAutoForwardWhenDone;
    static inline bool& additionalAttentionToCheckMark = state.additionalAttentionToCheckMark;
    static inline bool& detailedLessonRating = state.detailedLessonRating;
    static inline Flavor& flavor = state.flavor;
    static inline bool& isShowHomeBackGrd = state.isShowHomeBackGrd;
    static inline bool& isSettingsSceneBackGrd = state.isSettingsSceneBackGrd;
    static inline bool& isNotSaveWrongResultInChooseAnswers = state.isNotSaveWrongResultInChooseAnswers;
    static inline bool& DisableFwdBtnUntilDoneSlideShow = state.DisableFwdBtnUntilDoneSlideShow;
    static inline bool& bonusTasks = state.bonusTasks;
    static inline bool& askRatingOnlyOnce = state.askRatingOnlyOnce;
    static inline bool& goHomeafterBonusTask = state.goHomeafterBonusTask;
    static inline std::string& congratulationText = state.congratulationText;
    static inline float& lessonScreenTitleWidthPc = state.lessonScreenTitleWidthPc;
    static inline float& lessonScreenTitleShiftYpc = state.lessonScreenTitleShiftYpc;
    static inline bool& lessonResultScreenClean = state.lessonResultScreenClean;
    static inline std::int32_t& tsvLengthThreshold = state.tsvLengthThreshold;
    static inline float& animProgressVisibleHeight = state.animProgressVisibleHeight;
    static inline float& animProgressWidthCoef = state.animProgressWidthCoef;
    static inline std::string& amplitudeApiKey = state.amplitudeApiKey;
    static inline bool& isAdvetureMode = state.isAdvetureMode;

    // Picks the analytics key (developer key in a developer build), sets the switches that
    // differ after start-up and the default language.
    static void Init();
    static void SetupLanguages();

    // Restores every switch to its first-use value (tests).
    static void ResetForTests();
};

} // namespace pelluvia
