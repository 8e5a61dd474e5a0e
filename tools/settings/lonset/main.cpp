/*
 * Runs the first-build dialog with a dot as decimal point; the exit code is 0 however it ends.
 */
#include "NumericLocale.h"
#include "lonset/TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    UseDotDecimalPoint();
    QApplication::setApplicationDisplayName(QStringLiteral("Specify longitudinal profiles"));
    lonset::TForm1 form;
    form.show();
    app.exec();
    return 0;
}
