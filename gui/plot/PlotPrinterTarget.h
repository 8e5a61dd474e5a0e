#pragma once

#include "PlotPainterTarget.h"

#include <QPainter>

class QPrinter;

// The printer target: draws pages on a QPrinter of the caller, one printer page per page end.
// The print job begins with the first drawing, so that a paper form at the head of the file
// still sets the first page; page ends after the last drawing start no empty sheet, those
// before it do (a blank page keeps its sheet).
class TPlotPrinterTarget : public TPlotPainterTarget {
public:
    explicit TPlotPrinterTarget(QPrinter& printer) : m_printer(printer) {}
    ~TPlotPrinterTarget() override;

    int DeviceKind() const override { return 2; }
    bool Begin(TWinPlot& plot) override;
    bool PageEnd(TWinPlot& plot) override;
    void ApplyPaperForm(TWinPlot& plot) override;
    void End(TWinPlot& plot) override;
    void ClearBackground(TWinPlot&) override {}
    bool Failed() const override { return m_failed; }

    // Sheets begun so far in this job.
    int PagesStarted() const { return m_pagesStarted; }

protected:
    QPainter* ActivePainter() override;

private:
    QPrinter& m_printer;
    QPainter m_painter;
    int m_pendingPages = 0;
    int m_pagesStarted = 0;
    bool m_failed = false;
};
