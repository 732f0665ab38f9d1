/*
 * Maps error codes to their wire names and back, and builds failed results.
 */
#include "platform/RtResult.h"

#include "engine/core/EnumNames.h"

#include <array>
#include <utility>

namespace pelluvia
{

namespace
{

// One table serves both directions; None is left out, so its name falls back to "".
constexpr std::array<std::pair<RtErrorCode, std::string_view>, 6> names{{
    {RtErrorCode::PermissionDenied, "permission_denied"},
    {RtErrorCode::InvalidData, "invalid_data"},
    {RtErrorCode::TooLarge, "too_large"},
    {RtErrorCode::Unavailable, "unavailable"},
    {RtErrorCode::Canceled, "canceled"},
    {RtErrorCode::Internal, "internal"},
}};

} // namespace

std::string_view RtErrorName(RtErrorCode code)
{
    return engine::EnumNames::NameOf(names, code).value_or("");
}

RtErrorCode RtErrorFromName(std::string_view name)
{
    if (name.empty()) return RtErrorCode::None;
    // The empty name was handled above, so just a name outside the table becomes Internal.
    return engine::EnumNames::ValueOf(names, name).value_or(RtErrorCode::Internal);
}

RtResult RtResult::Failure(RtErrorCode errorCode, std::string text)
{
    RtResult result;
    // Canceled is the one code with a status of its own.
    result.status = errorCode == RtErrorCode::Canceled ? TaskStatus::Canceled : TaskStatus::Faulted;
    result.code = errorCode;
    result.message = std::move(text);
    return result;
}

} // namespace pelluvia
