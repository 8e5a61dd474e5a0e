#pragma once

#include "StaggeredArray.h"

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// State, parameters and hydrograph of one VekSolver run. The run driver owns one of each,
// sizes the arrays once before the inputs are read and passes them to every step.
//
// Grid indexing: every array covers (0..mx, 0..ny), i along the river varying fastest.
// Nodes are i = 1..mx, j = 1..ny. Cell (i, j) lies between nodes i..i+1 and j..j+1. The
// xi-face (i, j) is the cell side on node line i from node (i, j) to (i, j+1); the eta-face
// (i, j) is the side on node line j from node (i, j) to (i+1, j).

namespace veks::solver {

// A grid array of the state.
using Field = engines::StaggeredVector;

constexpr int kMaxCheckPoints = 56;
constexpr int kMaxStructLines = 1000;
constexpr int kHydroCapacity = 10000;  // rows including the copy of the last row

// Settings of Case.dat plus the counts derived from them and from the grid file.
struct SolverParams {
    // [check write point]
    int n_chk = 0;
    std::array<int, kMaxCheckPoints + 1> chk_i{};  // entries 1..n_chk
    std::array<int, kMaxCheckPoints + 1> chk_j{};

    // [parameter]
    int ibed = 0;            // bed variation: 0 off, else on
    double dt = 0.0;         // time step [s], rounded to 1e-5 s
    double t_end_h = 0.0;    // end time [h]
    double t_out0_h = 0.0;   // first output [h]
    double dt_out_s = 0.0;   // output interval [s]
    double t_bed0_h = 0.0;   // start of the bed computation [h]
    double dt_mon_s = 900.0; // monitor interval [s]

    int nt = 0;        // number of time steps
    int n_out0 = 0;    // output-start step
    int n_outint = 0;  // output interval in steps
    int n_bed0 = 0;    // bed-start step

    // [flow condition]
    double n_case = 0.0;    // Manning roughness [s/m^(1/3)]; negative = per node from the grid
    int irough = 0;         // 1 uniform, 2 per node
    double alpha = 0.0;     // coefficient of the horizontal eddy viscosity
    double hst = 0.0;       // threshold depth of the wet/dry judgement [m]
    double slope = 0.0;     // bed slope I (1 / the value read)
    double inv_rmin = 0.0;  // 1 / minimum curvature radius [1/m], 0 when none
    double nu_num = 0.0;    // numerical-viscosity coefficient (never read from the file)

    // [bed variation condition]
    int iform = 1;   // bed-load formula 1..4
    int isus = 0;    // suspended load: 0 off
    double d = 0.0;      // grain diameter [m]
    double s = 0.0;      // specific gravity of the bed material
    double rho = 0.0;    // density of water
    double lambda = 0.0; // porosity of the bed
    double mu_s = 0.0;   // static friction coefficient
    double mu_k = 0.0;   // kinetic friction coefficient
    double kappa = 0.0;  // Karman constant
    double nstar = 0.0;  // N* of the secondary-flow term in the bed-load direction
    double scour_max = 0.0; // maximum scour depth [m]

    // [special set]
    int icont = 0;     // 1 = continue from the full-state file of an earlier run
    int idown = 1;     // downstream boundary: 1 level from the hydrograph, 2 uniform, 9 free
    int isecflow = 0;  // 1 = secondary flow in the flow computation
    int isecbed = 2;   // 0 = no secondary-flow term in the bed-load direction

    // [structure set for mesh]
    int imeshstr = 0;
    std::string meshstr_file;

    // [structure set for line]
    std::string line_file;
    int n_line = 0;
    std::array<int, kMaxStructLines + 1> line_i{};     // entries 1..n_line
    std::array<int, kMaxStructLines + 1> line_j{};
    std::array<int, kMaxStructLines + 1> line_type{};  // 1 xi-face, 2 eta-face, 3 both

    // [dump], [orifice]: read, not used
    double dump = 0.0;
    double orifice_a = 0.0;
    double orifice_b = 0.0;
    int orifice_c = 0;
    double orifice_d = 0.0;

    // From the grid file
    int n_attr = 0;       // attribute columns of calcdata.txt
    double dx_min = 0.0;  // shortest nonzero cell side [m]
};

// The discharge hydrograph of HQ.dat. Rows are numbered from 1; row n_hq + 1 repeats row n_hq.
struct Hydrograph {
    int n_hq = 0;          // number of rows
    int hq_interval = 0;   // time between rows [s]
    int hq_nstep = 0;      // time steps per row
    std::vector<double> hq_level = std::vector<double>(kHydroCapacity + 1, 0.0);  // [m]
    std::vector<double> hq_flow = std::vector<double>(kHydroCapacity + 1, 0.0);   // [m3/s]
};

// Console and run log of the solver. Abort messages go to both.
struct SolverIo {
    std::ostream& console;
    std::ostream& log;
};

struct SolverState {
    int mx = 0;  // nodes along the river
    int ny = 0;  // nodes across the river

    std::size_t idx(int i, int j) const
    {
        return static_cast<std::size_t>(i) + static_cast<std::size_t>(mx + 1) * j;
    }
    std::size_t node(int i, int j) const { return idx(i, j); }
    std::size_t cell(int i, int j) const { return idx(i, j); }
    std::size_t face(int i, int j) const { return idx(i, j); }
    std::size_t size() const { return static_cast<std::size_t>(mx + 1) * (ny + 1); }
    // Mean of the node array a over the four corners of cell (i, j).
    double cellMean(const Field& a, int i, int j) const
    {
        return 0.25
               * (a[node(i, j)] + a[node(i + 1, j)] + a[node(i, j + 1)] + a[node(i + 1, j + 1)]);
    }

    // Run scalars that the steps change.
    int it = 0;         // step in progress (0 during the set-up)
    double time = 0.0;  // time of the current step [s]
    int ierr = 0;       // abort flag: a step sets 1 after writing its message
    int hq_row = 1;     // hydrograph row in use
    int hq_step = 0;    // steps taken within that row
    double q_in = 0.0;  // inflow discharge of the current step [m3/s]
    double w0 = 0.0;    // settling velocity [m/s]

    // Grid (node values unless marked)
    Field x, y;   // plan coordinates [m]
    Field z;      // bed elevation as read [m]
    Field n;      // Manning roughness, cell after the grid reader [s/m^(1/3)]
    std::vector<int> bedflag;   // erodible flag: cell for i < mx, j < ny; node flag elsewhere
    std::vector<int> cellflag;  // cell erodible flag (>= 3 corners set)
    Field veg;    // vegetation per cell; -1 where none
    Field mask;   // structure value per cell; 0 open, else closed

    // Metrics (node)
    Field x_xi, x_eta, y_xi, y_eta;  // grid derivatives [m]
    Field J;                         // Jacobian [1/m2]
    Field xi_x, xi_y, eta_x, eta_y;  // inverse metrics [1/m]

    // Flow
    Field u, v;               // node Cartesian velocity [m/s]
    Field speed;              // node speed sqrt(u2 + v2) [m/s]
    Field qx, qy;             // node Cartesian unit discharge [m2/s]
    Field qxi, qeta;          // face contravariant unit discharge [m/s]
    Field U, V;               // face contravariant velocity [1/s]
    Field qxi_new, qeta_new;  // face discharge at the new level [m/s]
    Field h, h_new;           // cell depth [m]
    Field zb, zb_new;         // cell bed elevation [m]
    Field zb0;                // cell initial bed elevation [m]
    Field zb0_copy;           // second copy of the initial bed (monitor) [m]
    Field curv;               // node streamline curvature 1/r [1/m]
    Field curvw;              // node curvature weight, 1
    Field txx, txy, tyy;      // node Reynolds stresses per unit mass [m2/s2]
    Field sfxi, sfeta;        // face secondary-flow terms
    Field dh, dh_prev;        // cell depth increments [m]
    Field dqxi, dqxi_prev;    // xi-face momentum increments [m/s]
    Field dqeta, dqeta_prev;  // eta-face momentum increments [m/s]

    // Sediment
    Field qbx, qby;       // node bed-load flux [m2/s]
    Field qbxi, qbeta;    // face contravariant bed-load flux
    Field dz, dz_prev;    // cell bed-elevation increments [m]
    Field c, c_new;       // cell depth-averaged suspended concentration
    Field cbe, cb;        // cell near-bed concentrations of the exchange term
    Field E;              // node near-bed equilibrium concentration
    Field ce;             // node equilibrium depth-averaged concentration
    Field Kh;             // cell dispersion coefficient [m2/s]
    Field dc, dc_prev;    // cell concentration increments

    // Grid values derived once from the metrics (ComputeGridMetrics): cell means and face
    // means of the Jacobian and the inverse metrics.
    Field Jc;                              // cell mean of J [1/m2]
    Field Jf_xi, Jf_eta;                   // xi-face and eta-face mean of J
    Field xix_fxi, xiy_fxi, etax_fxi, etay_fxi;      // xi-face means [1/m]
    Field xix_feta, xiy_feta, etax_feta, etay_feta;  // eta-face means [1/m]
    Field xix_c, xiy_c, etax_c, etay_c;              // cell means [1/m]
    Field invJ, invJc, invJf_xi, invJf_eta;          // 1 / J, 1 / means [m2]
    // Products of the face means: g11 = |grad xi|^2 and g12 = grad xi . grad eta on the
    // xi-faces, g22 = |grad eta|^2 and g12 on the eta-faces [1/m2].
    Field g11_fxi, g12_fxi, g22_feta, g12_feta;

    // Values of the current step that several faces or nodes share, each computed once.
    Field h_node;              // node mean of the cells with h > 0 [m]
    Field hf13_xi, hf13_eta;   // h_f^(-1/3) of the face depth [m^(-1/3)]

    // Scratch arrays of the steps, sized with the state; a step may use them freely
    // within one call and must not expect their contents to survive it.
    std::array<Field, 3> work;

    // Scratch rows of the threads of a step: kThreadRows rows of rowStride elements for each of
    // rowThreads threads, every row on cache lines of its own, so that the rows of two threads
    // never share a line. Their contents do not survive a routine.
    static constexpr int kThreadRows = 23;
    Field threadRows;
    std::size_t rowStride = 0;
    int rowThreads = 0;
    // Makes room for the rows of the given number of threads; allocates only where it has
    // less. Called outside any parallel region.
    void reserveThreadRows(int threads);

    // Sizes every array to (mx + 1) x (ny + 1) and clears the state: reals 0, veg -1,
    // curvw 1, run scalars to their start values.
    void allocate(int mx_, int ny_);
    void clear();
};

}  // namespace veks::solver
