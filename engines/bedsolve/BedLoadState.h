#pragma once

#include "StaggeredArray.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// The run's shared state of bedsolve: parameters, the hydrograph table and the arrays over the
// node, cell and face indices 0..NI x 0..NJ (first index fastest, zero when allocated). Owned by
// the run driver; every step routine works on it directly.

namespace veks::bedsolve {

// A two-dimensional array over 0..ni x 0..nj, i fastest.
template <typename T>
class Grid2 {
public:
    void allocate(int ni, int nj)
    {
        m_stride = ni + 1;
        m_values.assign(static_cast<std::size_t>(ni + 1) * (nj + 1), T{});
    }
    T& operator()(int i, int j) { return m_values[i + m_stride * j]; }
    T operator()(int i, int j) const { return m_values[i + m_stride * j]; }
    // The values of row j, from i = 0.
    T* row(int j) { return m_values.data() + static_cast<std::size_t>(m_stride) * j; }
    const T* row(int j) const { return m_values.data() + static_cast<std::size_t>(m_stride) * j; }
    using Values = std::vector<T, engines::StaggeredAllocator<T>>;
    Values& values() { return m_values; }
    const Values& values() const { return m_values; }

private:
    Values m_values;
    int m_stride = 0;
};

using Field = Grid2<double>;
using Flags = Grid2<int>;

// Counters of the tiles that each band of rows of a wavefront has done, one a row (a band
// holds at least one row), each on a cache line of its own so that the thread that counts
// one does not slow the threads that read their neighbours.
class BandProgress {
public:
    void allocate(int rows) { m_done = std::make_unique<Counter[]>(rows); }
    std::atomic<int>& operator[](int band) { return m_done[band].done; }

private:
    struct alignas(64) Counter {
        std::atomic<int> done{0};
    };
    std::unique_ptr<Counter[]> m_done;
};

// Items 0..n-1 of work that the threads of a team take one at a time, each item once, in the
// order they ask.
class WorkPool {
public:
    // Before any thread takes from it, after every thread has finished with the last round.
    void reset(int items)
    {
        m_items = items;
        m_next->taken.store(0, std::memory_order_relaxed);
    }
    // The next item, or -1 when all are taken.
    int take()
    {
        std::atomic<int>& taken = m_next->taken;
        if (taken.load(std::memory_order_relaxed) >= m_items)
            return -1;
        const int item = taken.fetch_add(1, std::memory_order_relaxed);
        return item < m_items ? item : -1;
    }

private:
    struct alignas(64) Counter {
        std::atomic<int> taken{0};
    };
    int m_items = 0;
    std::unique_ptr<Counter> m_next = std::make_unique<Counter>();
};

// Scratch rows of W values for each thread of a team, one row of each kind a thread, the rows
// of one thread side by side, so that a thread's scratch stays in its core's cache from one
// row of the grid to the next.
class ThreadScratch {
public:
    // kStressCells: six rows, the cell means of txx, txy and tyy of two rows of cells.
    enum Kind {
        kFrictionPow,
        kShearDepthPow,
        kBedActive,
        kBedDepthPow,
        kBedStressPow,
        kStressCells,
        kKinds = kStressCells + 6
    };
    void allocate(int threads, std::size_t width)
    {
        // Whole cache lines a row, so that no two threads write one line.
        m_stride = (width + 7) / 8 * 8;
        m_threads = threads;
        m_values.assign(m_stride * kKinds * static_cast<std::size_t>(threads), 0.0);
    }
    // Room for at least this many threads.
    void reserveThreads(int threads)
    {
        if (threads > m_threads)
            allocate(threads, m_stride);
    }
    double* row(int thread, Kind kind)
    {
        return m_values.data() + m_stride * (static_cast<std::size_t>(thread) * kKinds + kind);
    }

private:
    std::vector<double, engines::StaggeredAllocator<double>> m_values;
    std::size_t m_stride = 0;
    int m_threads = 0;
};

// Case.dat in the order of its lines, and what is derived from it.
struct BedLoadParams {
    int continueRun = 0;       // 0 cold start, 1 continue from OUTCON.DAT
    int bedSwitch = 0;         // 1: sediment computation on
    double dt = 0.0;           // time step [s]
    double endHours = 0.0;     // length of the run [h]
    double outputStartHours = 0.0;  // first result block from this time on [h]
    double outputInterval = 0.0;    // time between result blocks [s]
    double bedStartHours = 0.0;     // sediment step from this time on [h]
    int advectionScheme = 0;   // non-zero: first-order upwind momentum advection
    int suspendedScheme = 0;   // 1: first-order upwind suspended load
    int bedLoadFormula = 0;    // 0 Meyer-Peter and Mueller, 1 Ashida and Michiue
    double manningN = 0.0;     // > 0 replaces the grid's roughness [s/m^(1/3)]
    double eddyViscosityCoefficient = 0.0;
    double minDepth = 0.0;     // dry below this depth [m]
    double inverseSlope = 0.0;
    double minCurvatureRadius = 0.0;  // smallest |streamline curvature radius| [m]
    int pickupFormula = 0;     // 1 exponential, else normal-distribution form
    double grainDiameter = 0.0;    // d [m]
    double specificGravity = 0.0;  // s
    double porosity = 0.0;
    double spiralFlowCoefficient = 0.0;
    double staticFriction = 0.0;
    double kineticFriction = 0.0;

    long long KEND = 0;  // number of steps
    long long KMOD = 0;  // steps between result blocks
    double slope = 0.0;
    double kappa = 0.0;
    double g = 0.0;
    double dxi = 1.0;
    double deta = 1.0;
    double sm1 = 0.0;  // s - 1
};

// HQ.dat: rows 1..nhq of downstream level [m] and inflow [m3/s].
struct BedLoadHydrograph {
    int nhq = 0;
    int hqInterval = 0;  // time between rows [s]
    long long hqSteps = 0;
    std::vector<double> hqH;  // index 1..nhq
    std::vector<double> hqQ;
};

struct BedLoadState {
    int NI = 0;
    int NJ = 0;
    long long KSTEP = 0;
    double T0 = 0.0;    // start time [s]
    double time = 0.0;  // current time [s]
    int hqRow = 1;
    long long hqSubstep = 0;
    bool sedimentStarted = false;  // the sediment branch has run once

    // Grid and metrics (nodes).
    Field x, y, zn, zn0, mann;
    Flags flgn;
    Field xxi, xet, yxi, yet, J, xix, xiy, etx, ety;
    // Means of J and the inverse metrics over the two nodes of a face, set with the metrics:
    // the i-face (i, j) joins the nodes (i, j) and (i, j + 1), the j-face (i, j) the nodes
    // (i, j) and (i + 1, j).
    struct FaceMeans {
        Field J, xix, xiy, etx, ety;
    };
    FaceMeans iFace, jFace;
    Field Jcell;  // Jc of the cells 1..NI-1 x 1..NJ-1, set with the metrics
    // Cells.
    Field zc, zc0, h, hN, dhdtOld;
    Flags flgc;
    // Set with hN for the momentum steps: the levels h + zc and hN + zc.
    Field level, newLevel;
    // Faces.
    Field Qxi, QxiN, Qet, QetN, Uxi, Vet, dQxiOld, dQetOld, Uq, Vq;
    // Nodes.
    Field u, v, qx, qy, uq, vq, rc, ustar, txx, txy, tyy;
    // Sediment.
    std::vector<double> dcl, w0;  // per row i
    std::vector<double> taucRow;  // critical Shields number of row i's grain, per step
    std::vector<double> pickupTable;  // 1..1000
    Field pick, cs, csNew, dcsOld, dzbSusp, suspSource;
    // Set with pick for the suspended load: the mean friction velocity of each cell and, on
    // the wet cells where it exceeds 1e-6, beta = 15 w0 / u* and exp(-beta) of its exchange.
    Field cellFriction, exchangeBeta, exchangeDecay;
    // Dispersion of the suspended load on the i-faces (i, j) (between the cells (i - 1, j) and
    // (i, j)) and the j-faces (i, j) (between (i, j - 1) and (i, j)), set from the flow of the
    // step: the weights of the concentration differences along and across the face's normal
    // index, and the face depth.
    struct DispersionFaces {
        Field along, across, depth;
    };
    DispersionFaces iDispersion, jDispersion;
    Field qbxi, qbet, dzdt, dzdtOld;
    Field qbxNode, qbyNode;  // bed-load vector at the nodes [m2/s]
    BandProgress suspendedProgress;  // the wavefront of the suspended load
    WorkPool bedLoadNodeWork;  // the node segments of the bed load, see BedLoadBed.h
    // The friction powers of the faces and nodes of a row in hand, and the bed-load marks and
    // powers of its nodes, which the row loops take from a scalar pass before them; the cell
    // means of the stresses that the momentum of a row reads.
    ThreadScratch scratch;

    void allocate(int ni, int nj);
    // Jacobian means of the i-face (i, j), the j-face (i, j) and the cell (i, j).
    double Jf(int i, int j) const { return 0.5 * (J(i, j) + J(i, j + 1)); }
    double Jg(int i, int j) const { return 0.5 * (J(i, j) + J(i + 1, j)); }
    double Jc(int i, int j) const
    {
        return 0.25 * (J(i, j) + J(i + 1, j) + J(i, j + 1) + J(i + 1, j + 1));
    }
    int centreNode() const { return static_cast<int>(NJ * 0.5 + 0.6); }
};

}  // namespace veks::bedsolve
