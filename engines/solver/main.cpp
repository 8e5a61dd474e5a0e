/*
 * Settles the threading first, then runs the solver in the current folder.
 */
#include "EngineThreads.h"
#include "SolverMain.h"

#include <iostream>

int main(int, char** argv)
{
    veks::engines::RestartWithPassiveThreads(argv);
    veks::engines::ChooseEngineThreads();
    return veks::solver::SolverMain(".", std::cout);
}
