#pragma once

namespace pelluvia
{

// Stand-in: the automatic test driver's entry point for later work; the language switch calls
// its hook.
class AutoTest final
{
public:
    AutoTest() = delete;
    // Would clear the records of the current language and add it to the tested list; does
    // nothing.
    static void OnChangeLanguage();
};

} // namespace pelluvia
