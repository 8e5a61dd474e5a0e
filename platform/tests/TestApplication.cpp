/*
 * Creates the QApplication on the first call and leaves it alive afterwards.
 */
#include "TestApplication.h"

#include <QApplication>

void EnsureApplication()
{
    // QApplication keeps references to argc and argv, so they must outlive this call.
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}
