# Physics steps of the time loop, their tests and the time-step benchmark.
target_sources(engines_solver PRIVATE
    BedEvolution.cpp BedEvolution.h
    BedLoad.cpp BedLoad.h
    BoundaryConditions.cpp BoundaryConditions.h
    Continuity.cpp Continuity.h
    Curvature.cpp Curvature.h
    EddyViscosity.cpp EddyViscosity.h
    Momentum.cpp Momentum.h
    PhysicsConstants.h
    SecondaryFlow.cpp SecondaryFlow.h
    SuspendedLoad.cpp SuspendedLoad.h
)

veks_add_gtest(engines_solver_physics_tests
    SOURCES
        tests/PhysicsTestGrid.cpp tests/PhysicsTestGrid.h
        tests/PhysicsRoutinesTest.cpp
        tests/FlowTest.cpp
        tests/SedimentTest.cpp
        tests/CaseFolder.cpp tests/CaseFolder.h
        tests/PhysicsRunTest.cpp
    LIBS engines_solver)
target_compile_options(engines_solver_physics_tests PRIVATE -ffp-contract=off)
target_compile_definitions(engines_solver_physics_tests PRIVATE
    VEKS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(engines_solver_physics_tests PROPERTIES AUTOMOC OFF)
add_dependencies(engines_solver_physics_tests VekSolver install_data)
add_subdirectory(bench)
