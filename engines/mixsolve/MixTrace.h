#pragma once

#include <string>

// The trace of the last pass ("Overflow.dat"): each pass overwrites the record of the one
// before in place, at a fixed length, so that the file never needs truncating.

namespace veks::mixsolve {

class MixTrace {
public:
    explicit MixTrace(const std::string& path);
    ~MixTrace();
    MixTrace(const MixTrace&) = delete;
    MixTrace& operator=(const MixTrace&) = delete;

    void mark(const char* marker);
    // A marker with the clock and a depth.
    void mark(const char* marker, double t, double depth);
    void time(double t, double level);
    void rewrite();

private:
    int m_fd = -1;
    std::string m_text;
};

// A marker to the trace of a run that keeps one.
void Mark(MixTrace* trace, const char* marker);

}  // namespace veks::mixsolve
