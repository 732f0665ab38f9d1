#pragma once

namespace test
{

// Puts every static class and single instance of the app back to its first-use state: each
// class's state struct is assigned afresh, highest layer first. Fixtures call it before and
// after each test instead of listing the classes they happen to touch. Main thread only; the
// world and the objects a fixture made are its own to destroy.
void ResetAppState();

} // namespace test
