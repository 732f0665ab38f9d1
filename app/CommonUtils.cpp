#include "app/CommonUtils.h"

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
    return "Fonts/NotoSans-Bold SDF";
}

} // namespace pelluvia
