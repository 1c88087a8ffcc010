// Timing shared by the benchmarks: medians, so that one slow run on a shared machine does not
// move a figure; a figure and its baseline are timed in turns, so that both see the machine as
// it is in the same moments.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <functional>
#include <utility>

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

// The medians of runs calls each of work and baseline, called in turns, in milliseconds.
inline std::pair<double, double> MediansInTurnsMs(int runs, const std::function<void()>& work,
                                                  const std::function<void()>& baseline) {
  QList<double> workTimes, baselineTimes;
  QElapsedTimer timer;
  for (int i = 0; i < runs; ++i) {
    timer.start();
    work();
    workTimes.append(timer.nsecsElapsed() / 1e6);
    timer.start();
    baseline();
    baselineTimes.append(timer.nsecsElapsed() / 1e6);
  }
  return {Median(workTimes), Median(baselineTimes)};
}
