/*
 * Sets the start-up values in the shared switch state, and one delay that PelluviaController
 * holds.
 */
#include "app/AppConfig.h"

#include "app/CoreSettings.h"
#include "app/PelluviaController.h"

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
    amplitudeApiKey = std::string(CoreSettings::devApp ? devAnalyticsKey : prodAnalyticsKey);
    EnableFullBible = true;
    isLangScene = true;
    isForceAutoForwardWhenDone = true;
    // This value lives outside state, so ResetForTests leaves it as it is.
    PelluviaController::delayBeforeHighlightNaviButton = 5.0f;
    additionalAttentionToCheckMark = false;
    SetupLanguages();
}

void AppConfig::SetupLanguages()
{
    state.defaultLanguage = "en";
    state.defaultLanguageFullCode = "en-us";
}

void AppConfig::ResetForTests()
{
    // Assigns into the existing object: the class's reference fields are bound to its members and
    // so read the fresh values at once.
    state = AppConfigState{};
}

} // namespace pelluvia
