#pragma once

namespace pelluvia
{

// The automatic test driver. Only the hook the language switch calls is here; the driver
// comes with the developer-tools work.
class AutoTest final
{
public:
    AutoTest() = delete;
    // Clears the records of the current language and adds it to the tested list.
    static void OnChangeLanguage();
};

} // namespace pelluvia
