#pragma once

#include "StaggeredArray.h"

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

// The run's shared state of mixsolve: the case parameters, the sizes and derived scalars, the
// run constants, and one struct of arrays (first index fastest, indices from 1). Owned by the
// run driver; every routine works on it directly.

namespace veks::mixsolve {

// A two-dimensional array over 1..nx x 1..ny, with one spare index on every side so that the
// one-sided edge formulas never leave the storage.
class Array2 {
public:
    void allocate(int nx, int ny)
    {
        m_stride = nx + 2;
        m_values.assign(static_cast<std::size_t>(nx + 2) * (ny + 2), 0.0);
    }
    double& operator()(int i, int j) { return m_values[index(i, j)]; }
    double operator()(int i, int j) const { return m_values[index(i, j)]; }
    std::size_t index(int i, int j) const { return static_cast<std::size_t>(i + m_stride * j); }
    // Row j, indexed by i.
    const double* row(int j) const { return m_values.data() + index(0, j); }
    engines::StaggeredVector& values() { return m_values; }
    const engines::StaggeredVector& values() const { return m_values; }

private:
    engines::StaggeredVector m_values;
    int m_stride = 0;
};

// An array over 1..nx x 1..ny x 1..nk x 1..nl (nl 1 for three dimensions).
class Array4 {
public:
    void allocate(int nx, int ny, int nk, int nl)
    {
        m_nx = nx;
        m_ny = ny;
        m_nk = nk;
        m_values.assign(static_cast<std::size_t>(nx) * ny * nk * nl, 0.0);
    }
    double& operator()(int i, int j, int k, int m = 1) { return m_values[index(i, j, k, m)]; }
    double operator()(int i, int j, int k, int m = 1) const { return m_values[index(i, j, k, m)]; }
    engines::StaggeredVector& values() { return m_values; }
    const engines::StaggeredVector& values() const { return m_values; }

private:
    std::size_t index(int i, int j, int k, int m) const
    {
        return (i - 1)
               + static_cast<std::size_t>(m_nx)
                     * ((j - 1)
                        + static_cast<std::size_t>(m_ny)
                              * ((k - 1) + static_cast<std::size_t>(m_nk) * (m - 1)));
    }

    engines::StaggeredVector m_values;
    int m_nx = 0;
    int m_ny = 0;
    int m_nk = 0;
};

// The grid-constant coefficients of a face between two neighbouring nodes, from the metrics of
// the two cell points at its ends: those of the face's own index (mx, my), of the other index
// (ox, oy), and the Jacobian jf; and the products the momentum and transport terms take of them.
struct FaceCoefficients {
    double mx = 0.0, my = 0.0, ox = 0.0, oy = 0.0, jf = 0.0;
    double own = 0.0, cross = 0.0;  // mx mx + my my, mx ox + my oy
    // The stress coefficients over jf: mx mx, my my, 2 mx my, mx ox, my oy, mx oy + my ox.
    double sUU = 0.0, sVV = 0.0, sUV = 0.0, sUUx = 0.0, sVVx = 0.0, sUVx = 0.0;
    // Changes of the own coefficients across the face (between its cell points) and along it
    // (between the cell-point means around its two nodes).
    double dxAcross = 0.0, dxNodes = 0.0, dyAcross = 0.0, dyNodes = 0.0;
    // Distances of the face's two nodes and of its two cell points.
    double nodes = 0.0, points = 0.0;
};

// The face coefficients of one row of a FaceTable, for the row kernels: the record of face i
// assembled from the rows of its coefficients.
struct FaceRow {
    const double *mx, *my, *ox, *oy, *jf, *own, *cross, *sUU, *sVV, *sUV, *sUUx, *sVVx, *sUVx;
    const double *dxAcross, *dxNodes, *dyAcross, *dyNodes, *nodes, *points;
    FaceCoefficients operator[](int i) const
    {
        return {mx[i],       my[i],      ox[i],       oy[i],      jf[i],
                own[i],      cross[i],   sUU[i],      sVV[i],     sUV[i],
                sUUx[i],     sVVx[i],    sUVx[i],     dxAcross[i], dxNodes[i],
                dyAcross[i], dyNodes[i], nodes[i],    points[i]};
    }
};

// Face coefficients over the node indices, each coefficient an array of its own laid out as
// an Array2, so that a row loop reads every coefficient it takes as a stream of its own.
class FaceTable {
public:
    void allocate(int nx, int ny)
    {
        for (Array2* c : columns())
            c->allocate(nx, ny);
    }
    FaceCoefficients operator()(int i, int j) const { return row(j)[i]; }
    void set(int i, int j, const FaceCoefficients& f)
    {
        const double values[] = {f.mx,       f.my,      f.ox,       f.oy,       f.jf,
                                 f.own,      f.cross,   f.sUU,      f.sVV,      f.sUV,
                                 f.sUUx,     f.sVVx,    f.sUVx,     f.dxAcross, f.dxNodes,
                                 f.dyAcross, f.dyNodes, f.nodes,    f.points};
        const auto c = columns();
        for (std::size_t k = 0; k < c.size(); ++k)
            (*c[k])(i, j) = values[k];
    }
    // The columns that loops reading no more of a face take alone.
    const Array2& jf() const { return m_jf; }
    const Array2& own() const { return m_own; }
    const Array2& cross() const { return m_cross; }
    const Array2& nodes() const { return m_nodes; }

    FaceRow row(int j) const
    {
        auto at = [j](const Array2& c) { return c.row(j); };
        return {at(m_mx),       at(m_my),      at(m_ox),    at(m_oy),       at(m_jf),
                at(m_own),      at(m_cross),   at(m_sUU),   at(m_sVV),      at(m_sUV),
                at(m_sUUx),     at(m_sVVx),    at(m_sUVx),  at(m_dxAcross), at(m_dxNodes),
                at(m_dyAcross), at(m_dyNodes), at(m_nodes), at(m_points)};
    }

private:
    std::array<Array2*, 19> columns()
    {
        return {&m_mx,       &m_my,      &m_ox,    &m_oy,       &m_jf,
                &m_own,      &m_cross,   &m_sUU,   &m_sVV,      &m_sUV,
                &m_sUUx,     &m_sVVx,    &m_sUVx,  &m_dxAcross, &m_dxNodes,
                &m_dyAcross, &m_dyNodes, &m_nodes, &m_points};
    }

    Array2 m_mx, m_my, m_ox, m_oy, m_jf, m_own, m_cross, m_sUU, m_sVV, m_sUV, m_sUUx, m_sVVx,
        m_sUVx, m_dxAcross, m_dxNodes, m_dyAcross, m_dyNodes, m_nodes, m_points;
};

// Case.dat in the order of its lines.
struct MixParams {
    int ICAL = 1;        // 1 flow only, 2 bed deformation
    int ISTART = 1;      // 1 cold start, else hot start from Flow.prn
    double TIME = 0.0;   // start time, then the clock [s]
    double TBED = 0.0;   // start of bed deformation [s]
    double TEND = 0.0;   // end of the run [s]
    double DT = 0.0;     // time step of flow [s]
    double DTOUT = 0.0;  // interval of result blocks and restart files [s]
    double DTDISP = 0.0; // interval of the console status block [s]
    double CSEC = 0.0;   // coefficient for secondary flow
    double DUNI = 0.0;   // grain diameter of uniform sand [m]
    int IVEGD = 0;
    int IVEGH = 0;
    int IBED = 1;        // 1 uniform, 2 mixed sand
    int ISUS = 1;        // 1 bed load, 2 bed and suspended load
    int IPICK = 1;
    int IRIGID = 0;
    double QSRATIO = 1.0;
    double DTRATIO = 1.0;  // clock advance per pass over DT
    double EM = 0.0;       // exchange-layer thickness [m]
    int NL = 5;            // deposit layers
    int NBINI = 3;         // initial deposit layers
};

// The run constants that the cold start sets and Flow.prn carries.
struct MixConstants {
    double RSV1 = 0.0, RSV2 = 0.0, RSV3 = 0.0, RSV4 = 0.0;
    double ONEA = 1.0, ONEB = 1.0, ONEC = 1.0, ONED = 1.0, ZEROA = 0.0;
    double C0005 = 0.0;
    double GRAV = 0.0, KAPPA = 0.0;
    double CMU = 0.0, SIGE = 0.0, C1E = 0.0, C2E = 0.0, SIGK = 0.0;
    double ANU = 0.0, CDIFF = 0.0, AR = 0.0, AS = 0.0, SG = 0.0, SG1 = 0.0;
    double C04A = 0.0, CDVEG = 0.0;
    int IOPT1 = 0, IOPT2 = 0, IOPT3 = 0;
    int ITVD = 0, ISECFLOW = 0, ISCHEME = 0, IBEG = 0;
    // Set by the start completion on both starts.
    int ISLOPE = 2;
    double MUK = 0.0, MUS = 0.0, EMMIN = 0.0, EMD = 0.0;
};

// Every array of the run.
struct MixArrays {
    // Grid nodes as read.
    Array2 TE1, TE2, TE3, TE4, NTE1;
    // Cell geometry and metrics.
    Array2 X, Y, XFL, YFL, G11X, G22Y, GUXFL, GUYFL, EAXFL, EAYFL, TRAFL, RDY, ZBG;
    // Flow state, the new-time copies and the copies of the step's start.
    Array2 H, Z, UX, VY, HPR, ZPR, UXPR, VYPR, HPR1, ZPR1, UCFL, VCFL, RN;
    Array2 RUUHFL, RVVHFL, RUVHFL;
    // Faces between nodes (i, j) and (i + 1, j), and between (i, j) and (i, j + 1).
    FaceTable XIF, ETF;
    // The direction of the first index at the cell points (cosine, sine), and the Manning
    // factor sqrt(g n^2 / h^(1/3)) of the friction velocity at the cell points and at the two
    // kinds of momentum face, from the strip depths of the pass.
    Array2 FRAMEC, FRAMES, FRC, FRU, FRV;
    // The conserved momentum of every face of a stage (h u / J, h v / J) and the node means
    // of the cell stresses.
    Array2 QUF, QVF, RUUN, RVVN, RUVN;
    // The derivatives of CellPointDerivatives, and for CURVE the spacing of a cell point's
    // neighbours along i and the sum of the distances of its two sides to the nearer bank.
    Array2 DXXI, DYXI, DXET, DYET, CDS, CDB;
    // Seepage.
    Array2 UG, VG, ZG, DZG;
    // Bed and its attributes.
    Array2 ZB, ZBINI, ZBPR, ZBROCK, CMN, VEGE, VEGEH, ZBVEGE, EMB, ET, NB, DM;
    // Near-bed flow.
    Array2 UBEDFL, VBEDFL, UBEDCFL, VBEDCFL, RAFL;
    std::vector<double> QCR, FREE1;  // 1..NX
    std::vector<double> DI;          // 1..NK
    std::vector<double> ZDO, QUP;    // 1..NHQ
    Array4 FM, FT, FD;
    // Sediment step: bed-load rates, pick-up, concentrations and suspended fluxes per class,
    // the bed change of the step and the class changes of the node being booked.
    Array4 QBX, QBY, QSU, CAPR, CA, QSX, QSY;
    Array2 DZB1;
    std::vector<double> DZBP;  // 1..NK
    // The pass's settling velocities (1..NK), the diffusion of the suspended load through the
    // faces of XIF and ETF, and settling over diffusion with its exp(-beta) per node and class.
    std::vector<double> W0;
    Array2 DFE, DFN;
    Array4 BETA, EXPB;
    // Bed-load fluxes of the classes through the faces of XIF and ETF, and the class changes of
    // the nodes with their sum, before they are booked.
    Array4 FXI, FETA, DZBN;
    Array2 DZSUM;
};

// The console of the run: where records go and whether an operator can confirm.
struct MixConsole {
    std::ostream* out = nullptr;
    bool waits = false;  // stdin is a terminal that has not ended
    bool noted = false;  // the note of a run that does not wait is out
    bool english = false;
};

class MixTrace;

struct MixRun {
    MixParams p;
    MixConstants c;
    MixArrays a;
    int NI = 0, NJ = 0, NX = 0, NY = 0, NK = 1, JC = 0;
    int NHQ = 0;
    double DTHQ = 0.0;  // time between hydrograph rows [s]
    double SLOPE = 0.0, BDOWN = 0.0, DXDOWN = 0.0, DXUP = 0.0, ZSHIFT = 0.0, VEGFAC = 1.0;
    double QIN = 0.0, ZDOWN = 0.0;
    double ACCOUT = 0.0;  // time since the last result block [s]
    double TDISP = 0.0;   // time since the last status block [s]
    double FRDOWN = 0.0, FRUP = 0.0;
    int ISTAGE = 1;
    // Largest wave speeds |u| + sqrt(g h) along and across the grid's first index, which both
    // momentum components of stage 2 take [m/s].
    double cuUX = 0.0, cvUX = 0.0;
    std::string captions[2];
    MixConsole io;
    MixTrace* trace = nullptr;  // the trace file of a program run  // the grid file's first two attribute captions, 15 characters

    void allocate();
};

}  // namespace veks::mixsolve
