/*
 * Runs the dialog on its own and returns 0 however it was closed.
 */
#include "NumericLocale.h"
#include "xsset/TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Must follow QApplication, which on Unix takes over the locale of the environment.
    UseDotDecimalPoint();
    QApplication::setApplicationDisplayName(QStringLiteral("xsset"));
    xsset::TForm1 form;
    form.show();
    app.exec();
    return 0;
}
