#pragma once

#include "engine/core/Instance.h"

namespace pelluvia
{

// Answers the home screen's requests and questions from the app shell, for as long as `owner`
// lives (at start-up the root object): the grid's refresh requests start Main's catalogue
// refresh (without a callback), a lesson opened from an icon forgets where to resume, the
// catalogue's "updated" mark and the first-run state are read and cleared on Main, and the home
// screen learns whether the lesson scene holds a regular lesson. Without a Main instance each
// request does nothing and each question keeps the asker's value. Call once per owner.
class HomeShellWiring final
{
public:
    HomeShellWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
