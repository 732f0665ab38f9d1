#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// Listens to the log, from construction to destruction, for warnings that a sprite, picture,
// texture or template component was not found or could not be cloned, and keeps them until
// taken. Log lines may come from any thread; Take is for the main thread.
class MissingPieceWatch final
{
public:
    MissingPieceWatch();
    ~MissingPieceWatch();
    MissingPieceWatch(const MissingPieceWatch&) = delete;
    MissingPieceWatch& operator=(const MissingPieceWatch&) = delete;

    // A warning or error that tells of a missing piece.
    static bool IsMissingPiece(std::string_view message);
    // The warnings since the last Take, each once, in the order first logged.
    std::vector<std::string> Take();

private:
    int listener = 0;
    std::mutex guard;
    std::vector<std::string> seen;
};

} // namespace pelluvia
