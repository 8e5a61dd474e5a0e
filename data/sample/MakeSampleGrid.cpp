// make_sample_grid [sample folder]: rewrites the sample's calcdata.txt and calcdata.csv with the
// grid generator.

#include "SampleGrid.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString sample = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(VEKS_SAMPLE_DIR);
    QString reason;
    if (!MakeSampleGrid(sample, sample + "/Sample.file/calcdata.txt", &reason)) {
        std::fprintf(stderr, "make_sample_grid: %s\n", reason.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s/Sample.file/calcdata.txt and calcdata.csv written\n", sample.toLocal8Bit().constData());
    return 0;
}
