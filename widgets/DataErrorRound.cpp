/*
 * Counts open rounds in a static depth; the flag is cleared when the last open round is destroyed.
 */
#include "widgets/DataErrorRound.h"

int DataErrorRound::s_depth = 0;
bool DataErrorRound::s_warned = false;

DataErrorRound::DataErrorRound()
{
    ++s_depth;
}

DataErrorRound::~DataErrorRound()
{
    if (--s_depth == 0)
        s_warned = false;
}

bool DataErrorRound::warned()
{
    return s_depth > 0 && s_warned;
}

void DataErrorRound::noteWarning()
{
    if (s_depth > 0)
        s_warned = true;
}
