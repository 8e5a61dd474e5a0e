/*
 * Runs xsplot in the current directory and returns its exit code.
 */
#include "DialogStart.h"
#include "XsPlot.h"

#include <iostream>

int main()
{
    veks::plot::SpawnDialogStart dialog;
    return veks::plot::XsPlotMain(".", std::cout, std::cerr, dialog);
}
