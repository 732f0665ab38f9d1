#pragma once

namespace pelluvia
{

// The lesson's score stars. Only the style switch the navigation choice sets is here; the widget comes with
// the lesson-player work.
class LessonScoreStars final
{
public:
    LessonScoreStars() = delete;

    static inline bool starsWoScoresStyle = false;
};

} // namespace pelluvia
