/*
 * Sizes and zeroes the arrays of the run's state for one grid, and must run before anything
 * indexes them.
 */
#include "BedLoadState.h"

#include <omp.h>

namespace veks::bedsolve {

// The fields share one size and so one stride, which lets the suspended load index them through
// plain pointers. A field left out of these lists would have no storage. Calling this again
// discards the old values.
void BedLoadState::allocate(int ni, int nj)
{
    NI = ni;
    NJ = nj;
    for (Field* f : {&x, &y, &zn, &zn0, &mann, &xxi, &xet, &yxi, &yet, &J, &xix, &xiy, &etx,
                     &ety, &zc, &zc0, &h, &hN, &dhdtOld, &Qxi, &QxiN, &Qet, &QetN, &Uxi, &Vet,
                     &dQxiOld, &dQetOld, &Uq, &Vq, &u, &v, &qx, &qy, &uq, &vq, &rc, &ustar,
                     &txx, &txy, &tyy, &pick, &cs, &csNew, &dcsOld, &dzbSusp, &suspSource,
                     &qbxi, &qbet, &dzdt, &dzdtOld, &qbxNode, &qbyNode, &Jcell, &level, &newLevel,
                     &cellFriction, &exchangeBeta, &exchangeDecay})
        f->allocate(ni, nj);
    for (DispersionFaces* d : {&iDispersion, &jDispersion})
        for (Field* f : {&d->along, &d->across, &d->depth})
            f->allocate(ni, nj);
    for (FaceMeans* m : {&iFace, &jFace})
        for (Field* f : {&m->J, &m->xix, &m->xiy, &m->etx, &m->ety})
            f->allocate(ni, nj);
    for (Flags* f : {&flgn, &flgc})
        f->allocate(ni, nj);
    // Enough for one band per row of cells, the most the sweep uses.
    suspendedProgress.allocate(nj + 1);
    scratch.allocate(omp_get_max_threads(), static_cast<std::size_t>(ni) + 1);
    dcl.assign(ni + 1, 0.0);
    w0.assign(ni + 1, 0.0);
    taucRow.assign(ni + 1, 0.0);
    // Index 0 is unused; lookups run from 1 to 1000.
    pickupTable.assign(1001, 0.0);
}

}  // namespace veks::bedsolve
