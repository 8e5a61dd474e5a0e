/*
 * Gives the run's grid, class and layer arrays their storage, filled with zeros, from the sizes
 * held in the run itself. NX, NY, NK and p.NL must therefore be set first, and a second call wipes
 * whatever the arrays held. The hydrograph vectors ZDO and QUP are not sized here.
 */
#include "MixState.h"

namespace veks::mixsolve {

void MixRun::allocate()
{
    MixArrays& s = a;
    for (Array2* f : {&s.TE1, &s.TE2, &s.TE3, &s.TE4, &s.NTE1, &s.X, &s.Y, &s.XFL, &s.YFL,
                      &s.G11X, &s.G22Y, &s.GUXFL, &s.GUYFL, &s.EAXFL, &s.EAYFL, &s.TRAFL,
                      &s.RDY, &s.ZBG, &s.H, &s.Z, &s.UX, &s.VY, &s.HPR, &s.ZPR, &s.UXPR,
                      &s.VYPR, &s.HPR1, &s.ZPR1, &s.UCFL, &s.VCFL, &s.RN, &s.RUUHFL, &s.RVVHFL,
                      &s.RUVHFL, &s.UG, &s.VG, &s.ZG, &s.DZG, &s.ZB, &s.ZBINI, &s.ZBPR,
                      &s.ZBROCK, &s.CMN, &s.VEGE, &s.VEGEH, &s.ZBVEGE, &s.EMB, &s.ET, &s.NB,
                      &s.DM, &s.UBEDFL, &s.VBEDFL, &s.UBEDCFL, &s.VBEDCFL, &s.RAFL, &s.DZB1,
                      &s.FRAMEC, &s.FRAMES, &s.FRC, &s.FRU, &s.FRV, &s.DFE, &s.DFN, &s.DZSUM,
                      &s.QUF, &s.QVF, &s.RUUN, &s.RVVN, &s.RUVN, &s.DXXI, &s.DYXI, &s.DXET,
                      &s.DYET, &s.CDS, &s.CDB})
        f->allocate(NX, NY);
    s.XIF.allocate(NX, NY);
    s.ETF.allocate(NX, NY);
    s.QCR.assign(NX + 2, 0.0);
    s.FREE1.assign(NX + 2, 0.0);
    // Classes count from 1, so the vector has one more element and index 0 stays unused.
    s.DI.assign(NK + 1, 0.0);
    s.FM.allocate(NX, NY, NK, 1);
    s.FT.allocate(NX, NY, NK, 1);
    // The only array here with a real fourth dimension, the deposit layers.
    s.FD.allocate(NX, NY, NK, p.NL);
    for (Array4* f : {&s.QBX, &s.QBY, &s.QSU, &s.CAPR, &s.CA, &s.QSX, &s.QSY, &s.BETA, &s.EXPB,
                      &s.FXI, &s.FETA, &s.DZBN})
        f->allocate(NX, NY, NK, 1);
    s.DZBP.assign(NK + 1, 0.0);
    s.W0.assign(NK + 1, 0.0);
}

}  // namespace veks::mixsolve
