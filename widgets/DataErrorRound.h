#pragma once
// One showing of a read or a load on the pages. While a round is open the
// data-error warning of the number boxes comes once: its "忽略" covers every
// further out-of-range value of that round. Rounds nest; the outermost one
// ends the round.

class DataErrorRound
{
public:
    DataErrorRound();
    ~DataErrorRound();
    DataErrorRound(const DataErrorRound &) = delete;
    DataErrorRound &operator=(const DataErrorRound &) = delete;

    // Whether the open round has already shown its warning.
    static bool warned();
    // The warning was shown; outside a round this changes nothing.
    static void noteWarning();

private:
    static int s_depth;
    static bool s_warned;
};
