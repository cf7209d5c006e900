// The main() of the tests that need the real window: Qt's offscreen platform
// and the application object set up as the game's start-up sets it.
#pragma once

#include "engine/controls.h"
#include "qt/toolkit/application.h"

#include <QtTest>

namespace quellmark::tests {

// Unless a test asks for other screens, one desktop screen (1920 x 1080) on
// which the window's design place fits: Qt's offscreen platform would
// otherwise give an 800 x 800 one.
template <typename TestClass>
int runOffscreen(int argc, char **argv)
{
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen:")))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUELLMARK_TEST_SCREENS "/desktop.json");
    toolkit::Application application(argc, argv);
    application.setTitle(
        QString::fromUtf8(kApplicationTitle.data(), static_cast<qsizetype>(kApplicationTitle.size())));
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace quellmark::tests
