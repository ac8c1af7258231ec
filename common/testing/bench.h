#pragma once
// Timing for the benchmarks: min, median and max of several runs, in milliseconds.

#include <QElapsedTimer>
#include <QVector>
#include <algorithm>

namespace testing {

struct Figures {
    double min = 0, median = 0, max = 0;
};

inline Figures figuresOf(QVector<double> ms)
{
    if (ms.isEmpty()) return {};
    std::sort(ms.begin(), ms.end());
    return {ms.first(), ms[ms.size() / 2], ms.last()};
}

// Runs f `runs` times; whatever f returns is ignored (a returned value keeps the work from being optimised away).
template <typename F>
Figures measure(F&& f, int runs)
{
    QVector<double> ms;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        f();
        ms << t.nsecsElapsed() / 1e6;
    }
    return figuresOf(ms);
}

} // namespace testing
