#pragma once
// Medians the benches of one run leave here, so that main can print each
// page's cost beside the plain page's as a ratio.

#include <cstdio>
#include <map>
#include <string>

class MedianBoard
{
public:
    static void note(const std::string &name, double ms) { board()[name] = ms; }
    // Prints "name / reference = ratio (target)", when both ran; a target
    // of 0 is none.
    static void printRatio(const std::string &name, const std::string &reference, double target)
    {
        const auto a = board().find(name);
        const auto b = board().find(reference);
        if (a == board().end() || b == board().end() || b->second <= 0)
            return;
        std::printf("%-30s %8.2f ms / %-24s %8.2f ms = %5.2fx", name.c_str(), a->second, reference.c_str(),
                    b->second, a->second / b->second);
        if (target > 0)
            std::printf(" (target <= %.1fx)", target);
        std::printf("\n");
    }

private:
    static std::map<std::string, double> &board()
    {
        static std::map<std::string, double> medians;
        return medians;
    }
};
