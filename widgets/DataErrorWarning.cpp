/*
 * Two flags gate the warning: take() sets the one for the image, and answered() sets or clears the
 * one that outlasts images.
 */
#include "widgets/DataErrorWarning.h"

quint8 g_suppressDataErrorBox = 0;

bool DataErrorWarning::s_shown = false;

void DataErrorWarning::newImage()
{
    s_shown = false;
}

bool DataErrorWarning::take()
{
    if (g_suppressDataErrorBox != 0 || s_shown)
        return false;
    s_shown = true;
    return true;
}

void DataErrorWarning::answered(bool restoreFactory)
{
    g_suppressDataErrorBox = restoreFactory ? 1 : 0;
}

void DataErrorWarning::linkEnded()
{
    g_suppressDataErrorBox = 0;
}
