#include "SolverMain.h"

#include <iostream>

int main()
{
    return veks::solver::SolverMain(".", std::cout);
}
