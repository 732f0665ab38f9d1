/*
 * Gives the app a small, known set of languages for tests. One path builds Language objects from a
 * fixed table and installs them directly; the other passes a JSON list through the localisation's
 * own update and then selects a language.
 */
#include "tests/support/app/ShotLanguages.h"

#include "settings/Language.h"
#include "settings/Localization.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace test
{

namespace
{

struct ShotLanguage
{
    std::string_view fullCode;
    std::string_view shortCode;
    std::string_view localizedName;
};

constexpr ShotLanguage shotLanguages[] = {
    {"en-us", "en", "English"},
    {"de-de", "de", "Deutsch"},
    {"fr-fr", "fr", "Fran\u00e7ais"},
    {"ru-ru", "ru", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439"},
};

} // namespace

void InstallShotLanguages(std::initializer_list<std::string_view> shortCodes)
{
    std::vector<pelluvia::Language> languages;
    for (const std::string_view code : shortCodes)
    {
        const auto* known = std::find_if(std::begin(shotLanguages), std::end(shotLanguages),
                                         [&](const ShotLanguage& l) { return l.shortCode == code; });
        if (known == std::end(shotLanguages))
        {
            // Records the failure without leaving the function, so {"en", "xx", "fr"} still
            // installs English and French, in that order.
            ADD_FAILURE() << "no screen-shot language \"" << code << "\"";
            continue;
        }
        languages.emplace_back(std::string(known->fullCode), std::string(code),
                               std::string(known->localizedName), std::string(code) + ".png",
                               pelluvia::Language::Availability::Normal);
    }
    pelluvia::Localization::InstallLanguages(languages, false);
}

void UseArabic()
{
    ASSERT_TRUE(pelluvia::Localization::UpdateLangugesJson(R"json({"languages":[
        {"id":1,"name":"en","locales":[{"name":"en-us","client_name":"en-us","client_short_name":"en"}]},
        {"id":2,"name":"ar","locales":[{"name":"ar-eg","client_name":"ar-eg","client_short_name":"ar"}]}]})json",
                                                           false));
    // Needs the list installed above, which is where "ar" comes from.
    pelluvia::Settings::SetLanguage("ar");
    // Reads the language back to see that it took. A failed ASSERT returns from this function
    // only, so the calling test runs on unless it checks for the failure.
    ASSERT_EQ(pelluvia::Settings::Language(), "ar");
}

} // namespace test
