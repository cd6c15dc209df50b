#pragma once
// Step or frame times of a run in constant memory, however long the run: a count and a sum
// per log-spaced bucket (128 a doubling, from 1 µs to over two minutes), so a percentile is
// the mean of the samples in its bucket — exact where the samples in a bucket are equal,
// else within 0.6% — while the mean and the maximum are exact.

#include <cstdint>
#include <vector>

namespace kw {

class TimeHistogram {
public:
    TimeHistogram();

    // One sample in milliseconds (NaN and negative count as 0).
    void Add(double ms);
    // Samples added so far.
    uint64_t count() const { return count_; }
    // The mean of every sample; 0 without samples.
    double Mean() const;
    // The largest sample; 0 without samples.
    double Max() const { return max_; }
    // The nearest-rank percentile q (0..1): the sample at rank round(q × (count − 1)) of the
    // sorted samples, as its bucket knows it; 0 without samples.
    double Percentile(double q) const;

private:
    static int Bucket(double ms);

    std::vector<uint64_t> counts_;  // samples per bucket; bucket 0 holds those under 1 µs
    std::vector<double> sums_;      // their sum per bucket
    uint64_t count_ = 0;
    double sum_ = 0;
    double max_ = 0;
};

}  // namespace kw
