#pragma once

#include "content/TaskScreen.h"

namespace pelluvia
{

// Stand-in: holds the task screens' shared style switch for later work.
// The base of every task screen; what the lesson reads and drives of it is TaskScreen's.
class TaskScript : public TaskScreen
{
public:
    // The done button's new style, set by the navigation choice.
    static inline bool newDoneButtonStyle = false;
};

} // namespace pelluvia
