#include "widgets/DataErrorWarning.h"

bool DataErrorWarning::s_shown = false;

void DataErrorWarning::newImage()
{
    s_shown = false;
}

bool DataErrorWarning::shown()
{
    return s_shown;
}

void DataErrorWarning::noteShown()
{
    s_shown = true;
}
