#pragma once

#include <string>

namespace pelluvia
{

// The hint vocabulary of the task models: the kinds of hint buttons and the paid hints a
// task offers. The task screens' hints panel shows these records.
class HintsPanel final
{
public:
    HintsPanel() = delete;

    // Kinds of hint buttons.
    enum class HintButtonName
    {
        HelpText = 0,
        HelpHand = 1,
        FirstLetter = 2,
        BibleHint = 3,
        FriendHelp = 4,
    };

    // One paid hint of a task.
    struct HintProp
    {
        HintButtonName name = HintButtonName::HelpText;
        // Price in diamonds; 0 is free.
        int score = 0;
        // Cool-down in seconds; below 1 there is none.
        int timer = 0;
        // For a Bible hint it ends with the reference in braces.
        std::u16string text;
        std::u16string bibleReference;
        bool isDisable = false;
        // Voice-over span in seconds.
        float voStart = 0.0f;
        float voEnd = 0.0f;
    };
};

} // namespace pelluvia
