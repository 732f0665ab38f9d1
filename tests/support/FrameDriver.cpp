#include "tests/support/FrameDriver.h"
