#pragma once

#include <initializer_list>
#include <string_view>

namespace test
{

// Installs the languages screen shots are taken in as the app's only ones, in the order given:
// each of `shortCodes` is English "en", German "de", French "fr" or Russian "ru", shown under
// its own name with its "<code>.png" flag and open to everyone. Flags are not checked. An
// unknown code fails the calling test and is left out.
void InstallShotLanguages(std::initializer_list<std::string_view> shortCodes);

// Installs English "en-us" and Arabic "ar-eg" as the app's languages, as the languages list of a
// server names them, and makes Arabic the app's language. Fails the calling test when either
// does not take.
void UseArabic();

} // namespace test
