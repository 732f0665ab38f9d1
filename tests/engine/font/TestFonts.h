#pragma once

#include "engine/font/FontLibrary.h"
#include "tests/support/SourceDir.h"

#include <string>

namespace engine::test
{

// Fonts for the layout tests, each library loaded once per test run.
class TestFonts final
{
public:
    // A file of tests/fixtures/fonts.
    static std::string Fixture(const std::string& file)
    {
        return (::test::SourceDir() / "tests/fixtures/fonts" / file).string();
    }

    // Every Latin letter a box with an advance of half an em, CJK ideographs one em, ascender
    // 0.8 em, descender -0.2 em (see make_test_font.py).
    static std::string MonoPath() { return Fixture("PelluviaTestMono.ttf"); }

    // Only the test font, no fallbacks, so every measure is exact.
    static FontLibrary& Mono()
    {
        static FontLibrary library;
        if (library.GetFont("Mono") == nullptr) library.AddFont("Mono", {MonoPath()});
        return library;
    }

    // The Debian fonts with their fallback chain.
    static FontLibrary& System()
    {
        static FontLibrary library;
        if (library.Fallbacks().empty()) library.AddSystemFonts();
        return library;
    }
};

} // namespace engine::test
