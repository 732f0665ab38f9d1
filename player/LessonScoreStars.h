#pragma once

namespace pelluvia
{

// Stand-in: holds the lesson score stars' style switch, set by the navigation choice, for later work.
class LessonScoreStars final
{
public:
    LessonScoreStars() = delete;

    static inline bool starsWoScoresStyle = false;
};

} // namespace pelluvia
