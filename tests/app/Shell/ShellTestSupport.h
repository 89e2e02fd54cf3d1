/*
 * Gives each shell test binary one main() that runs its test class inside a throwaway settings
 * home and a live application object, so whatever the code under test reads or writes through
 * standard paths stays in a temporary directory.
 */
#pragma once
// Shared by the shell's Qt tests: a private settings home, so the tests never
// touch the user's settings, and the application object.

#include "XApplication.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The environment and test mode are set before XApplication is built, so anything it reads at
// start-up already sees them. The temporary directory lives for the whole run and removes itself
// on return. AA_Use96Dpi makes pixel sizes independent of the screen.
#define OSTREL_SHELL_TEST_MAIN(TestClass)                                                    \
    int main(int argc, char** argv)                                                          \
    {                                                                                        \
        QTemporaryDir home;                                                                  \
        qputenv("HOME", home.path().toUtf8());                                               \
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());                      \
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());                          \
        QStandardPaths::setTestModeEnabled(true);                                            \
        XApplication app(argc, argv);                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                             \
        TestClass test;                                                                      \
        return QTest::qExec(&test, argc, argv);                                              \
    }
