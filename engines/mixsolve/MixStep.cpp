#include "MixStep.h"

#include "EngineThreads.h"
#include "MixBedLoad.h"
#include "MixCurve.h"
#include "MixFlow.h"
#include "MixState.h"
#include "MixTrace.h"
#include "TeamRegion.h"

namespace veks::mixsolve {

int MixThreads(const MixRun& r)
{
    // A step passes 19 barriers (27 with sediment); on a grid of a few thousand cells a thread,
    // the waits of a busy machine cost what the second thread saves, so each thread takes twice
    // the engines' floor.
    return engines::StepThreads(r.a.H.values().size() / 2);
}

void MixStep(MixRun& r)
{
    engines::OnTeam(MixThreads(r), [&r] {
        FLOW_CALCULATION(r);
        engines::OnFirstThread([&r] { Mark(r.trace, "3"); });
        CURVE(r);
        engines::OnFirstThread([&r] { Mark(r.trace, "4"); });
        // The clock was advanced on one thread before the barrier that ended the flow pass.
        if (r.p.ICAL == 2 && r.p.TIME >= r.p.TBED)
            BED_LOAD(r);
        engines::OnFirstThread([&r] { Mark(r.trace, "5"); });
    });
}

}  // namespace veks::mixsolve
