#pragma once
// When the data-error warning of the number boxes comes, decided here alone.
// It comes once for each image the pages show: a connect (both units'
// reads), a file load and a recall bring a new image; showing its values
// again (another output, another page, the second unit's read, a refresh)
// warns no more, whatever the answer was. After a confirmed "恢复出厂" it
// does not come at all until the device link ends.

#include <QtGlobal>

// Set by a confirmed "恢复出厂" in the data-error box: later out-of-range
// values load silently. Cleared by "忽略" and when the device link ends.
extern quint8 g_suppressDataErrorBox;

class DataErrorWarning
{
public:
    // A new image is coming: its first out-of-range value warns again.
    static void newImage();
    // Whether a value out of its limits brings the warning now; true once
    // for each image: the caller shows it and then tells the answer.
    static bool take();
    static void answered(bool restoreFactory);
    // The device link has ended.
    static void linkEnded();

private:
    static bool s_shown;
};
