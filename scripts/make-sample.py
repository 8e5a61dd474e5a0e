#!/usr/bin/env python3
"""Writes the surveyed sections of the bundled sample project data/sample, a synthetic, gently
curved reach of ten sections with block-division flags (Sample.file/Surface.csv), and its one
case (Case1: Case.dat, HQ.dat, Property.dat). The rest of the project is what VekS saves when
a user makes a new project from those sections and divides it: after this script, run
  VEKS_REMAKE_SAMPLE=1 QT_QPA_PLATFORM=offscreen build/tests/veks_parts_tests \
      --gtest_filter='SampleProject.*'
which makes the project so with the program's own windows and writes it over the sample.

Distances rise upstream, so the last section is the inflow: the grid's first row."""

import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sample")
FILE_DIR = os.path.join(ROOT, "Sample.file")
CASE_DIR = os.path.join(FILE_DIR, "Case1")

SECTIONS = 10          # surveyed sections, 100 m apart
SPACING = 100.0        # m along the centre line
ROWS_PER_GAP = 5       # grid rows per survey interval (as the sample is divided)
RADIUS = 900.0         # m, radius of the centre-line arc
SLOPE = 1.0 / 1000.0
ROUGH_CHANNEL = 0.030
ROUGH_PLAIN = 0.040
BED0 = 20.0            # m, thalweg elevation at the downstream section

# Lateral positions from end 1 (left bank) to end 2 (right bank) and the cross-section shape:
# floodplains 1.6 m above the thalweg, banks, a 28 m channel with a gently dished bed.
LATERALS = [0.0, 4.0, 8.0, 11.0, 14.0, 18.0, 22.0, 26.0, 30.0, 34.0, 37.0, 40.0, 44.0, 48.0]
FLAGS = {0: 1, 3: 2, 10: 3, 13: 4}     # block-division points: bank tops and bank toes


def section_shape(lateral):
    if lateral <= 8.0 or lateral >= 40.0:
        return 1.6
    if lateral < 11.0:
        return 1.6 * (11.0 - lateral) / 3.0 + 0.2
    if lateral > 37.0:
        return 1.6 * (lateral - 37.0) / 3.0 + 0.2
    return 0.2 * ((lateral - 24.0) / 13.0) ** 2


def roughness(lateral):
    """Roughness of the stretch from this point to the next: the bank slopes are as rough as
    the floodplains. A grid block takes the roughness of its first flagged point."""
    return ROUGH_PLAIN if (lateral < 11.0 or lateral >= 37.0) else ROUGH_CHANNEL


def centre(s):
    """Plan point and left normal of the centre line at distance s [m] from the inflow."""
    a = s / RADIUS
    x = RADIUS * math.sin(a)
    y = RADIUS * (1.0 - math.cos(a))
    tx, ty = math.cos(a), math.sin(a)
    return x, y, -ty, tx


def section_points(s):
    """End points of the section at distance s from the inflow: end 1 on the left bank."""
    x, y, nx, ny = centre(s)
    half = 0.5 * (LATERALS[-1] - LATERALS[0])
    return (x + nx * half, y + ny * half), (x - nx * half, y - ny * half)


def crlf(path, lines):
    with open(path, "w", newline="") as f:
        for line in lines:
            f.write(line + "\r\n")


def write_surface():
    lines = []
    # Sections in ascending distance: the downstream section first (0.000 km).
    for k in range(SECTIONS):
        s_from_inflow = (SECTIONS - 1 - k) * SPACING
        (x1, y1), (x2, y2) = section_points(s_from_inflow)
        bed = BED0 + SLOPE * k * SPACING
        header = "".join("%15.4f," % v for v in (k * SPACING / 1000.0, 10.0, x1, y1, x2, y2))
        lines.append(header + "%15d," % len(LATERALS))
        lines.append("," + "".join("%15.4f," % v for v in LATERALS))
        lines.append("," + "".join("%15.4f," % (bed + section_shape(v)) for v in LATERALS))
        lines.append("," + "".join("%15.4f," % roughness(v) for v in LATERALS))
        lines.append("," + "".join("%15d," % FLAGS.get(n, 0) for n in range(len(LATERALS))))
        lines.append("," + "".join("%15d," % 1 for _ in LATERALS))
    crlf(os.path.join(FILE_DIR, "Surface.csv"), lines)


def normal_level(q):
    """Water level at the downstream section for the Manning normal depth of discharge q,
    on the sample's cross-section (bisection on the level)."""
    lo, hi = BED0, BED0 + 5.0
    for _ in range(100):
        level = 0.5 * (lo + hi)
        area = conv = 0.0
        for a, b in zip(LATERALS, LATERALS[1:]):
            d = level - BED0 - 0.5 * (section_shape(a) + section_shape(b))
            if d > 0:
                n = 0.5 * (roughness(a) + roughness(b))
                area += d * (b - a)
                conv += (b - a) * d ** (5.0 / 3.0) / n
        if conv * math.sqrt(SLOPE) < q:
            lo = level
        else:
            hi = level
    return level


def write_case(ni, nj):
    os.makedirs(CASE_DIR, exist_ok=True)

    def value(v, text):
        return "    %9s   !%s" % (v, text)

    dat = [
        "[check write point]", value(2, "number of check points"),
        value("%d,%d" % (10, 7), "check point 1 (i,j)"),
        value("%d,%d" % (ni - 5, 7), "check point 2 (i,j)"),
        "[parameter]",
        value(1, "bed variation (0: off)"), value("0.1", "time step (s)"),
        value("1.0", "end time (h)"), value("0.0", "first output (h)"),
        value("600.0", "output interval (s)"), value("0.1", "bed start (h)"),
        value("300.0", "monitor interval (s)"),
        "[flow condition]",
        value("-1", "roughness (negative: from the grid)"), value("0.2", "eddy viscosity alpha"),
        value("0.01", "threshold depth (m)"), value("1000", "1/I"),
        value("10.0", "minimum curvature radius (m)"),
        "[bed variation condition]",
        value(1, "bed-load formula"), value(1, "suspended load (0: off)"),
        value("0.0005", "grain diameter (m)"), value("2.65", "specific gravity"),
        value("1.0", "density of water"), value("0.4", "porosity"),
        value("0.7", "static friction coefficient"), value("0.35", "kinetic friction coefficient"),
        value("0.4", "Karman constant"), value("7.0", "N*"),
        value("2.0", "maximum scour depth (m)"),
        "[special set]",
        value(0, "continue"), value(1, "downstream boundary"),
        value(1, "secondary flow"), value(2, "secondary flow in bed load"),
        "[end]",
    ]
    crlf(os.path.join(CASE_DIR, "Case.dat"), dat)

    flows = [40.0, 80.0, 120.0, 60.0, 40.0]
    hq = ["%10d,%10d," % (len(flows), 900), "         H,         Q,"]
    hq += ["%10.5f,%10.5f," % (normal_level(q), q) for q in flows]
    crlf(os.path.join(CASE_DIR, "HQ.dat"), hq)

    crlf(os.path.join(CASE_DIR, "Property.dat"), [
        "Title =SampleFlood", "Author   =VekS", "Date   =2026/12/18",
        "Comment =A one-hour flood over a curved sand-bed reach", "HQ File =HQ.dat",
        "Calculated   =0", "Method   =0", "Method =0"])


def main():
    os.makedirs(FILE_DIR, exist_ok=True)
    write_surface()
    write_case((SECTIONS - 1) * ROWS_PER_GAP + 1, len(LATERALS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
