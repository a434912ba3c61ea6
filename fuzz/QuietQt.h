#pragma once
// Included by each fuzz target once: the code under test writes qDebug lines
// on every input, which would drown libFuzzer's own output. Warnings stay.

#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    return 0;
}
