#pragma once
// The data-error warning of the number boxes comes once for each image the
// pages show. A connect (both units' reads), a file load and a recall bring
// a new image; showing its values again (another output, another page, the
// second unit's read, a refresh) warns no more, whatever the answer was.

class DataErrorWarning
{
public:
    // A new image is coming: its first out-of-range value warns again.
    static void newImage();
    // Whether the image on the pages has had its warning.
    static bool shown();
    static void noteShown();

private:
    static bool s_shown;
};
