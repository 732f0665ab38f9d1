#pragma once

#include "platform/TaskStatus.h"

#include <string>
#include <string_view>

namespace pelluvia
{

// Why a real-time database operation failed; the server's reply carries the same codes by their
// wire names (RtErrorName).
enum class RtErrorCode
{
    None = 0,
    PermissionDenied, // the server's rules refuse this read or write (wrong user, server-owned key)
    InvalidData,      // malformed path, key or record (unknown key, wrong type, bad path text)
    TooLarge,         // a value, text or whole write over the server's limits
    Unavailable,      // no connection to the server within the operation's time
    Canceled,         // the client was shut down or the listener removed before an answer
    Internal,         // the server failed (store error)
};

// The wire name of a code ("permission_denied", "invalid_data", "too_large", "unavailable",
// "canceled", "internal"; "" for None) and back (unknown names give Internal).
std::string_view RtErrorName(RtErrorCode code);
RtErrorCode RtErrorFromName(std::string_view name);

// The end of one read or write: status RanToCompletion with code None, or Faulted (Canceled)
// with a code and a message for the log that never holds a secret.
struct RtResult
{
    TaskStatus status = TaskStatus::RanToCompletion;
    RtErrorCode code = RtErrorCode::None;
    std::string message;

    bool Ok() const { return status == TaskStatus::RanToCompletion; }
    static RtResult Success() { return {}; }
    static RtResult Failure(RtErrorCode errorCode, std::string text);
};

} // namespace pelluvia
