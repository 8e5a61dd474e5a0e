/*
 * Reads the result file in two stages: the head with the node counts and node table, then one time
 * block per call of nextBlock into the same arrays. readHead must come first because it sizes
 * these arrays; skipHead returns to the first block for another pass. Numbers stored as floats go
 * through value(), which enforces a common range.
 */
#include "PlotResult.h"

#include "InputError.h"

#include <cmath>

namespace veks::plot {

using veks::engines::InputError;
using veks::engines::Item;
using veks::engines::ItemReader;

namespace {

// Values the drawing can scale and round to hundredths, far past any length or level [m].
constexpr double kLargestValue = 1.0e15;

}  // namespace

float PlotResult::value(double v) const
{
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too.
    if (!(std::fabs(v) <= kLargestValue))
        m_reader.fail("a value is not a number between -1e15 and 1e15");
    return static_cast<float>(v);
}

float PlotResult::value(const Item& item) const
{
    return value(m_reader.toReal(item));
}

PlotResult::PlotResult(const std::string& path) : m_reader(ItemReader::FromFile(path)) {}

void PlotResult::readCounts()
{
    m_reader.rewind();
    for (int k = 0; k < 2; ++k) {
        if (!m_reader.readLine())
            m_reader.fail("the head ends early");
    }
    hst = value(m_reader.readReal());
    const std::vector<Item> counts = m_reader.read(2);
    if (counts.size() < 2 || counts[0].null || counts[1].null)
        m_reader.fail("the node counts are missing");
    const int ni = m_reader.toInt(counts[0]);
    const int nj = m_reader.toInt(counts[1]);
    // The head alone holds a line per node: no count may claim more than the file has.
    const long long nodes = static_cast<long long>(ni) * nj;
    if (ni < 2 || nj < 2 || nodes > static_cast<long long>(m_reader.lineCount()))
        m_reader.fail("node counts " + std::to_string(ni) + " x " + std::to_string(nj)
                      + " do not fit the file");
    nx = ni;
    ny = nj;
    if (!m_reader.readLine())
        m_reader.fail("the head ends early");
}

void PlotResult::readHead()
{
    readCounts();
    const std::size_t n = static_cast<std::size_t>(nx) * ny;
    x.assign(n, 0.0f);
    y.assign(n, 0.0f);
    z0.assign(n, 0.0f);
    h.assign(n, 0.0f);
    zb.assign(n, 0.0f);
    for (int i = 1; i <= nx; ++i) {
        for (int j = 1; j <= ny; ++j) {
            const std::vector<Item> row = m_reader.read(5);
            if (row.size() < 5)
                m_reader.fail("a node row is short");
            // Rows come with j running fastest, but storage has i running fastest. With nx = 3,
            // node (2, 3) goes to 1 + 2 * 3 = 7.
            const std::size_t k = at(i, j);
            x[k] = value(row[2]);
            y[k] = value(row[3]);
            z0[k] = value(row[4]);
        }
    }
}

// Passes over one line per node and leaves the arrays, z0 included, untouched.
void PlotResult::skipHead()
{
    readCounts();
    for (int k = 0; k < nx * ny; ++k) {
        if (!m_reader.readLine())
            m_reader.fail("the head ends early");
    }
}

bool PlotResult::nextBlock()
{
    const auto timeItems = m_reader.readOrEnd(1);
    if (!timeItems || timeItems->empty())
        return false;
    const float t = value(timeItems->front());
    if (!m_reader.readLine())
        return false;
    // An error raised with the reader at the end of the file means a block cut short and ends the
    // blocks quietly; the same error further up is a real one and goes on to the caller.
    try {
        for (int i = 1; i <= nx; ++i) {
            for (int j = 1; j <= ny; ++j) {
                const std::vector<Item> row = m_reader.read(7);
                if (row.size() < 7)
                    m_reader.fail("a result row is short");
                const std::size_t k = at(i, j);
                h[k] = value(row[4]);
                zb[k] = value(row[5]);
            }
        }
    } catch (const InputError&) {
        if (m_reader.atEnd())
            return false;
        throw;
    }
    // Set only once the block is complete. After a false return h and zb may already hold part of
    // the broken block.
    time = t;
    return true;
}

}  // namespace veks::plot
