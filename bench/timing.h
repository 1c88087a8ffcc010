// Timing shared by the benchmarks: medians, so that one slow run on a shared machine does not
// move a figure.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <functional>

inline double Median(QList<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median of runs calls of work, in milliseconds.
inline double MedianMs(int runs, const std::function<void()>& work) {
  QList<double> times;
  QElapsedTimer timer;
  for (int i = 0; i < runs; ++i) {
    timer.start();
    work();
    times.append(timer.nsecsElapsed() / 1e6);
  }
  return Median(times);
}
