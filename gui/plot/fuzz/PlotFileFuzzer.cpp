// Plot-command files: counted, then played onto a bitmap page.
#include "FuzzEnvironment.h"
#include "PlotPatterns.h"
#include "PlotPrinter.h"
#include "WinPlot.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment& env = FuzzEnvironment::instance();
    // The initialiser runs once per process, so the printer is hidden and red.bmp saved before the
    // first input is played, and not again for each one.
    static const bool picture = [&] {
        PlotPrinter::SetSystemPrinterHidden(true);
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        return red.save(env.folder() + "/red.bmp");
    }();
    (void)picture;
    const QString path = env.write("fuzz.plt", data, size);
    TWinPlot counter;
    counter.CountPages(path);
    TWinPlot plot;
    plot.PatternList = PlotPatterns::BuiltInPatterns();
    QImage page;
    plot.Bitmap = &page;
    plot.DrawToBitmap(path, 0, "");
    // The page is declared after plot and so destroyed before it; clearing the pointer keeps plot
    // from outliving its target.
    plot.Bitmap = nullptr;
    return 0;
}
