#pragma once

#include <optional>
#include <string>

namespace pelluvia
{

// Platform answers used across the app.
class CommonUtils final
{
public:
    CommonUtils() = delete;
    // The extension of every audio file requested from the server: "ogg" (the engine plays Ogg
    // Vorbis here).
    static std::string GetAudioFormatExtension();
    static bool IsWebPlatform();
    // None outside the editor.
    static std::optional<std::string> GetProjectDirectory();
    // The bold text font: its plain form below SDK level 14, else its distance-field form.
    static std::string GetBoldFontPath();
};

} // namespace pelluvia
