/*
 * Runs lonplot in the current folder with the real settings dialog and returns its exit code.
 */
#include "DialogStart.h"
#include "LonPlot.h"

#include <iostream>

int main()
{
    veks::plot::SpawnDialogStart dialog;
    return veks::plot::LonPlotMain(".", std::cout, std::cerr, dialog);
}
