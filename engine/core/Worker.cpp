/*
 * Runs a function on its own thread and records how it ended.
 */
#include "engine/core/Worker.h"

namespace engine
{

Worker::Worker(std::function<void()> work)
    : thread(
          [this, w = std::move(work)]
          {
              try
              {
                  w();
              }
              catch (...)
              {
                  error = std::current_exception();
              }
              // Pairs with the acquire in IsDone(): whoever reads true also sees the final value
              // of error.
              done.store(true, std::memory_order_release);
          })
{
}

Worker::~Worker()
{
    Join();
}

void Worker::Join()
{
    if (thread.joinable()) thread.join();
}

} // namespace engine
