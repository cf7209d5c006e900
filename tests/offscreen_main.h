// The main() of the tests that need the real window: Qt's offscreen platform
// and the application object set up as the game's start-up sets it.
#pragma once

#include "qt/toolkit/application.h"

#include <QtTest>

namespace quellmark::tests {

template <typename TestClass>
int runOffscreen(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    toolkit::Application application(argc, argv);
    application.setTitle(QStringLiteral("Квортан"));
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace quellmark::tests
