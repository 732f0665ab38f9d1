#include "app/CommonUtils.h"

#include "app/PlatformAPIs.h"

namespace pelluvia
{

std::string CommonUtils::GetAudioFormatExtension()
{
    return "ogg";
}

bool CommonUtils::IsWebPlatform()
{
    return false;
}

std::optional<std::string> CommonUtils::GetProjectDirectory()
{
    return std::nullopt;
}

std::string CommonUtils::GetBoldFontPath()
{
    // Platforms before SDK level 14 draw no distance-field fonts.
    return PlatformAPIs::GetAndroidSDKLevel() < 14 ? "Fonts/NotoSans-Bold" : "Fonts/NotoSans-Bold SDF";
}

} // namespace pelluvia
