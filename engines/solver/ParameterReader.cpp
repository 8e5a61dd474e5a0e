/*
 * Turns the case parameter file into SolverParams and rejects values the run cannot use.
 * ReadParameterFile sets defaults, then walks the section headings and hands the reader to the
 * routine for that section, which takes its values in file order and echoes many of them to the
 * console. Times in hours or seconds become step counts while the [parameter] section is read, so
 * the time step is settled before any of them. CheckRunParameters is separate and expects a filled
 * SolverParams. ProbeContinueFlag runs the same reader silently and falls back to a bare scan of
 * the headings when that fails.
 */
#include "ParameterReader.h"

#include "FreeFormat.h"
#include "InputError.h"
#include "ItemReader.h"
#include "Rounding.h"
#include "RunFiles.h"

#include <cmath>
#include <ostream>
#include <sstream>

namespace veks::solver {

using engines::FreeLine;
using engines::Item;
using engines::ItemReader;
using engines::NearestAway;

namespace {

// Rounds a time already divided by the step to a whole count, halves going away from zero. NaN and
// infinity give 0 rather than an error, so a zero time step gets through reading.
int StepCount(double v, const ItemReader& file, const char* what)
{
    // A time step of 0 gives no finite count; CheckRunParameters reports it.
    if (!std::isfinite(v))
        return 0;
    const double r = std::round(v);
    // The range is tested on the rounded value: 2147483647.4 still fits, 2147483647.5 rounds to
    // 2147483648 and fails. It must come before the cast, since converting an out-of-range double
    // to int is undefined in C++.
    if (r > 2147483647.0 || r < -2147483648.0)
        file.fail(std::string(what) + " does not fit a step count");
    return static_cast<int>(NearestAway(v));
}

void ReadCheckPoints(ItemReader& f, SolverParams& p)
{
    // An unreadable count keeps the count of before and goes on with the next line.
    const std::vector<Item> count = f.read(1);
    // With an empty or null count p.n_chk stays at the 0 set by ReadParameterFile, or at the count
    // of an earlier [check write point] section, and that many point lines are then read.
    if (!count.empty() && !count[0].null) {
        if (const std::optional<int> n = engines::ParseInt(count[0].text))
            p.n_chk = *n;
    }
    // Tested before the loop because n_chk bounds the index into chk_i and chk_j. Points are
    // stored from index 1.
    if (p.n_chk < 0 || p.n_chk > kMaxCheckPoints) {
        f.fail("[check write point]: " + std::to_string(p.n_chk)
               + " check points, at most " + std::to_string(kMaxCheckPoints));
    }
    for (int k = 1; k <= p.n_chk; ++k) {
        const std::vector<Item> items = f.read(2);
        f.assign(items, 0, p.chk_i[k]);
        f.assign(items, 1, p.chk_j[k]);
    }
}

void ReadParameterSection(ItemReader& f, SolverParams& p, std::ostream& console)
{
    p.ibed = f.readInt();
    p.dt = f.readReal();
    p.t_end_h = f.readReal();
    p.t_out0_h = f.readReal();
    p.dt_out_s = f.readReal();
    p.t_bed0_h = f.readReal();
    p.dt_mon_s = f.readReal();

    // The step is rounded to 1e-5 s through single precision, as every engine does.
    const double scaled =
        engines::ThroughSingle(static_cast<double>(NearestAway(p.dt * 100000.0)));
    // From here on dt is the rounded step, and the counts below divide by it. An input of
    // 0.0123456 scales to 1234.56, rounds to 1235 and gives 0.01235. An input under 0.000005
    // becomes 0, which CheckRunParameters rejects.
    p.dt = scaled / 100000.0;
    // Hours need the factor 3600, while the output interval below is already in seconds. With dt =
    // 0.5, an end time of 2 h gives 2 / 0.5 * 3600 = 14400 steps and an interval of 60 s gives
    // 120.
    p.nt = StepCount(p.t_end_h / p.dt * 3600.0, f, "the end time");
    p.n_out0 = StepCount(p.t_out0_h / p.dt * 3600.0, f, "the output start");
    p.n_outint = StepCount(p.dt_out_s / p.dt, f, "the output interval");
    p.n_bed0 = StepCount(p.t_bed0_h / p.dt * 3600.0, f, "the bed start");
    // The monitor interval is taken in whole steps where it is used; it must fit one.
    if (p.dt > 0.0 && !(std::abs(p.dt_mon_s / p.dt) <= 2147483647.0))
        f.fail("the monitor interval does not fit a step count");

    console << FreeLine("タイムステップ：dt=").real(p.dt).str() << '\n';
    console << FreeLine("計算終了時間    ：").real(p.t_end_h).integer(p.nt).str() << '\n';
    console << FreeLine("計算開始時間    ：").real(p.t_out0_h).integer(p.n_out0).str() << '\n';
    console << FreeLine("計算出力間隔    ：").real(p.dt_out_s).integer(p.n_outint).str()
            << '\n';
    console << FreeLine("河床変動の開始：").real(p.t_bed0_h).integer(p.n_bed0).str() << '\n';
    console << '\n';
}

void ReadFlowSection(ItemReader& f, SolverParams& p, std::ostream& console)
{
    p.n_case = f.readReal();
    p.alpha = f.readReal();
    p.hst = f.readReal();
    const double inverseSlope = f.readReal();
    const double rmin = f.readReal();
    p.nu_num = 0.0;
    // The sign of n_case selects the roughness mode: a negative value means roughness set by
    // position (2), zero or above means one value for the whole grid (1).
    p.irough = p.n_case < 0.0 ? 2 : 1;
    // The file holds 1/I, so 500 becomes a slope of 0.002. An entry of 0 makes the slope infinite,
    // which CheckRunParameters looks for.
    p.slope = 1.0 / inverseSlope;
    // A radius of 0 or less is stored as an inverse of 0, which avoids the division; 20 becomes
    // 0.05.
    p.inv_rmin = rmin > 0.0 ? 1.0 / rmin : 0.0;

    if (p.irough == 1)
        console << FreeLine("粗度係数、全座標同じ").real(p.n_case).str() << '\n';
    else
        console << FreeLine("粗度係数、座標設定による").real(p.n_case).str() << '\n';
    console << FreeLine("水平渦動粘性係数のα：").real(p.alpha).str() << '\n';
    console << '\n';
}

void ReadBedSection(ItemReader& f, SolverParams& p, std::ostream& console)
{
    p.iform = f.readInt();
    p.isus = f.readInt();
    p.d = f.readReal();
    p.s = f.readReal();
    p.rho = f.readReal();
    p.lambda = f.readReal();
    p.mu_s = f.readReal();
    p.mu_k = f.readReal();
    p.kappa = f.readReal();
    p.nstar = f.readReal();
    p.scour_max = f.readReal();

    // The values above are read whatever ibed is, to keep the place in the file. The echo depends
    // on ibed, so it appears only if [parameter] came earlier with ibed = 1.
    if (p.ibed == 1) {
        if (p.iform == 1)
            console << "掃流砂式：meyer-peter muller\n";
        else if (p.iform == 2)
            console << "掃流砂式：芦田・道上\n";
        console << FreeLine("Ｎ*").real(p.nstar).str() << '\n';
        console << FreeLine("最大洗掘深さ設定").real(p.scour_max).str() << '\n';
        console << '\n';
    }
}

void ReadSpecialSection(ItemReader& f, SolverParams& p, std::ostream& console)
{
    // icont must stay the first value of this section: the fallback scan in ProbeContinueFlag
    // takes the first value after the heading as the flag.
    p.icont = f.readInt();
    p.idown = f.readInt();
    p.isecflow = f.readInt();
    p.isecbed = f.readInt();

    if (p.isecflow == 1)
        console << "流れ計算で２次流計算を行う設定になっています。\n";
    if (p.isecbed == 0)
        console << "掃流砂に２次流を考慮しない設定になっています。\n";
    if (p.idown == 2)
        console << "下流端水位が等流水深設定になっています\n";
    else if (p.idown == 9)
        console << "下流端水位がフリーになっています\n";
}

void ReadStructureLines(ItemReader& f, SolverParams& p, const std::string& workDir)
{
    p.line_file = f.readText();
    // The table sits in a file of its own with its own reader, so errors in it are raised through
    // lines, not f.
    ItemReader lines = ItemReader::FromFile(ResolvePath(workDir, p.line_file));
    const int count = lines.readInt();
    // The count bounds the index into the line arrays, which are filled from 1, so it is tested
    // before the loop.
    if (count < 0 || count > kMaxStructLines) {
        lines.fail(std::to_string(count) + " structure lines, at most "
                   + std::to_string(kMaxStructLines));
    }
    for (int k = 1; k <= count; ++k) {
        const std::vector<Item> items = lines.read(3);
        if (items.size() < 3)
            lines.fail("a structure line needs i, j and its type");
        lines.assign(items, 0, p.line_i[k]);
        lines.assign(items, 1, p.line_j[k]);
        lines.assign(items, 2, p.line_type[k]);
    }
    // Set after the last row, so n_line never counts rows that failed to read.
    p.n_line = count;
}

// The name of the next section line (a line opening with "[", cut to 255 bytes, trailing
// blanks dropped); nothing at the end of the file.
std::optional<std::string> NextSection(ItemReader& f)
{
    // Lines that do not open with "[" are passed over, which also skips values a section routine
    // left unread and the body of an unknown section.
    while (std::optional<std::string> line = f.readLine()) {
        if (line->size() > 255)
            line->resize(255);
        if (line->empty() || (*line)[0] != '[')
            continue;
        // The search always finds something, because the line starts with "[". Blanks go after the
        // cut to 255 bytes, so "[end]  " compares equal to "[end]".
        const std::size_t last = line->find_last_not_of(" \t");
        return line->substr(0, last + 1);
    }
    return std::nullopt;
}

}  // namespace

void ReadParameterFile(ItemReader& f, SolverParams& p, const std::string& workDir,
                       std::ostream& console)
{
    // Defaults for settings whose section may be absent. Fields not listed here keep what the
    // caller put in p.
    p.icont = 0;
    p.isecflow = 0;
    p.imeshstr = 0;
    p.iform = 1;
    p.isecbed = 2;
    p.isus = 0;
    p.n_chk = 0;
    p.dt_mon_s = 900.0;
    p.idown = 1;

    for (;;) {
        const std::optional<std::string> section = NextSection(f);
        // The dereference below relies on fail throwing.
        if (!section)
            f.fail("the file ends before [end]");
        const std::string& name = *section;
        console << name << " \n";
        // The sole normal way out. Sections may come in different orders, and a repeated one
        // overwrites the values of the earlier one.
        if (name == "[end]")
            return;
        if (name == "[check write point]")
            ReadCheckPoints(f, p);
        else if (name == "[parameter]")
            ReadParameterSection(f, p, console);
        else if (name == "[flow condition]")
            ReadFlowSection(f, p, console);
        else if (name == "[bed variation condition]")
            ReadBedSection(f, p, console);
        else if (name == "[special set]")
            ReadSpecialSection(f, p, console);
        else if (name == "[structure set for mesh]") {
            // The file name is kept and the flag raised; unlike the structure-line table, the mesh
            // file is not opened here.
            p.imeshstr = 1;
            p.meshstr_file = f.readText();
        } else if (name == "[structure set for line]")
            ReadStructureLines(f, p, workDir);
        else if (name == "[dump]")
            p.dump = f.readReal();
        else if (name == "[orifice]") {
            p.orifice_a = f.readReal();
            p.orifice_b = f.readReal();
            p.orifice_c = f.readInt();
            p.orifice_d = f.readReal();
        }
    }
}

std::optional<int> ProbeContinueFlag(const std::string& path, const std::string& workDir)
{
    try {
        ItemReader file = ItemReader::FromFile(path);
        SolverParams p;
        std::ostringstream quiet;
        // The full read comes first, with the echo going to a discarded stream. CheckRunParameters
        // is not called, so the flag returned may be something other than 0 or 1.
        ReadParameterFile(file, p, workDir, quiet);
        return p.icont;
    } catch (const engines::InputError&) {
    }
    // A file that fails elsewhere still tells its continue flag: the first value after each
    // "[special set]" line, the last one standing. A flag that cannot be read leaves it open.
    try {
        // Opened afresh, because the failed read stopped partway through the file.
        ItemReader file = ItemReader::FromFile(path);
        int icont = 0;
        // End of file ends the scan without an error. A file lacking "[end]" whose [special set]
        // starts with 1 fails the full read, yet gives 1 here.
        while (const std::optional<std::string> name = NextSection(file)) {
            if (*name == "[end]")
                break;
            if (*name != "[special set]")
                continue;
            const std::vector<Item> value = file.read(1);
            const std::optional<int> flag =
                value.empty() || value[0].null ? std::nullopt : engines::ParseInt(value[0].text);
            if (!flag)
                return std::nullopt;
            icont = *flag;
        }
        // Without a [special set] this is 0, the same default ReadParameterFile uses.
        return icont;
    } catch (const engines::InputError&) {
        return std::nullopt;
    }
}

namespace {

// With the bed computed, grain values that the sediment formulas divide by or take the root or
// logarithm of; empty when they are usable.
std::string BedMaterialProblem(const SolverParams& p)
{
    if (p.ibed == 0)
        return std::string();
    // The tests here are written as negated comparisons so that NaN, for which every comparison is
    // false, is reported too.
    if (!(p.d > 0.0))
        return FreeLine("粒径が 0 以下です: d=").real(p.d).str();
    if (!(p.s > 1.0))
        return FreeLine("河床材料の比重が 1 以下です: s=").real(p.s).str();
    if (!(p.lambda >= 0.0 && p.lambda < 1.0))
        return FreeLine("河床の空隙率は 0 以上 1 未満です: lambda=").real(p.lambda).str();
    if (!(p.kappa > 0.0))
        return FreeLine("カルマン定数が 0 以下です: kappa=").real(p.kappa).str();
    return std::string();
}

}  // namespace

void CheckRunParameters(const SolverParams& p, const std::string& paramFile,
                        std::ostream& console)
{
    // The first problem found is the one reported. The time step is tested first because the
    // monitor test divides by it. The output interval was rounded, so 0.5 s at dt = 1 counts as
    // one step and passes, while the monitor interval is truncated, so 0.9 s gives 0 and is
    // refused.
    std::string reason;
    if (!(p.dt > 0.0))
        reason = FreeLine("タイムステップが 0 以下です: dt=").real(p.dt).str();
    else if (!std::isfinite(p.slope))
        reason = "河床勾配の逆数 1/I が 0 です";
    else if (!(p.hst > 0.0))
        reason = FreeLine("水域陸域の判定水深が 0 以下です: hst=").real(p.hst).str();
    else if (p.n_outint < 1)
        reason = FreeLine("計算出力間隔がタイムステップの半分より短いです:")
                     .real(p.dt_out_s)
                     .real(p.dt)
                     .str();
    else if (p.icont != 0 && p.icont != 1)
        reason = FreeLine("継続計算の設定は 0 か 1 です: icont=").integer(p.icont).str();
    else if (engines::TruncateToward0(p.dt_mon_s / p.dt) < 1)
        reason = FreeLine("モニター出力間隔がタイムステップより短いです:")
                     .real(p.dt_mon_s)
                     .real(p.dt)
                     .str();
    if (reason.empty())
        reason = BedMaterialProblem(p);
    // The strength of the secondary flow divides by the Karman constant, which only the bed
    // section gives.
    if (reason.empty() && p.isecflow == 1 && !(p.kappa > 0.0))
        reason = FreeLine("二次流の計算に要るカルマン定数が 0 以下です ([bed variation "
                          "condition] の kappa): kappa=")
                     .real(p.kappa)
                     .str();
    if (reason.empty())
        return;
    console << reason << '\n';
    // The console gets the bare reason; the exception adds the file name for whoever catches it.
    throw engines::InputError(paramFile + ": " + reason);
}

}  // namespace veks::solver
