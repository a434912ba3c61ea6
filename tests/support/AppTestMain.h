#pragma once
// main() of a test that needs the program's own application object: the
// event loop gives up the link data lock while it sleeps, as in app/main.cpp.

#include "app/HarloApplication.h"
#include "device/LinkDataLock.h"

#include <QtTest>

#define HARLO_APP_TEST_MAIN(TestClass)                                                                       \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        HarloApplication app(argc, argv);                                                                    \
        releaseLinkDataLockWhileIdle();                                                                      \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
