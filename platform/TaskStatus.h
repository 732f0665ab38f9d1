#pragma once

namespace pelluvia
{

// How an asynchronous operation of the sign-in or the real-time database client ended.
enum class TaskStatus
{
    RanToCompletion = 0, // succeeded
    Canceled = 1,        // dropped before it ran (client shut down, superseded)
    Faulted = 2,         // failed; the result carries an error code and a message
};

} // namespace pelluvia
