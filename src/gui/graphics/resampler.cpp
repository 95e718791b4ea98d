// The resampler: each pass turns lines of one length into lines of another through a table of taps.
#include "gui/graphics/resampler.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sora {

namespace {

// One target pixel of a pass: the source pixels it reads and their weights.
struct Taps {
  int first = 0;   // index into the pass's shared index and weight lists
  int count = 0;
  std::int64_t total = 0;  // the weights' sum when averaging, 0 for interpolation
};

struct PassPlan {
  std::vector<Taps> targets;
  std::vector<int> sources;
  std::vector<std::int64_t> weights;
  int shift = 0;  // for interpolation: the sum is shifted right by this
};

constexpr int kCubicBits = 20;
constexpr int kAreaBits = 18;

// Enlarging: target i reads around source position p = i × from / to with
// the Lagrange weights of its fraction f (x = f + 1); taps beyond the edge
// repeat the edge pixel.
PassPlan CubicPlan(int from, int to) {
  PassPlan plan;
  plan.shift = kCubicBits;
  const double scale = static_cast<double>(1 << kCubicBits);
  for (int i = 0; i < to; ++i) {
    const std::int64_t numerator = static_cast<std::int64_t>(i) * from;
    const int p = static_cast<int>(numerator / to);
    const double x = static_cast<double>(numerator % to) / to + 1;
    const double w[4] = {-(x - 1) * (x - 2) * (x - 3) / 6, x * (x - 2) * (x - 3) / 2, -x * (x - 1) * (x - 3) / 2,
                         x * (x - 1) * (x - 2) / 6};
    plan.targets.push_back({static_cast<int>(plan.sources.size()), 4, 0});
    std::int64_t rounded[4], total = 0;
    for (int k = 0; k < 4; ++k) total += rounded[k] = std::llround(w[k] * scale);
    // The four rounded weights may miss 2^20 by one or two, which the final
    // shift would turn into a flat white area losing a level in each pass;
    // the largest weight takes up the difference.
    *std::max_element(rounded, rounded + 4) += (std::int64_t{1} << kCubicBits) - total;
    for (int k = 0; k < 4; ++k) {
      plan.sources.push_back(std::clamp(p - 1 + k, 0, from - 1));
      plan.weights.push_back(rounded[k]);
    }
  }
  return plan;
}

// Reducing: target i covers source span [i × from / to, (i + 1) × from / to)
// measured in 18-bit fixed point; each source pixel weighs the part of it
// that lies inside the span.
PassPlan AreaPlan(int from, int to) {
  PassPlan plan;
  const std::int64_t one = std::int64_t{1} << kAreaBits;
  for (int i = 0; i < to; ++i) {
    const std::int64_t start = static_cast<std::int64_t>(i) * from * one / to;
    const std::int64_t end = static_cast<std::int64_t>(i + 1) * from * one / to;
    Taps taps{static_cast<int>(plan.sources.size()), 0, 0};
    for (std::int64_t s = start >> kAreaBits; s < from && (s << kAreaBits) < end; ++s) {
      const std::int64_t covered = std::min(end, (s + 1) << kAreaBits) - std::max(start, s << kAreaBits);
      if (covered <= 0) continue;
      plan.sources.push_back(static_cast<int>(s));
      plan.weights.push_back(covered);
      taps.total += covered;
      ++taps.count;
    }
    plan.targets.push_back(taps);
  }
  return plan;
}

std::uint32_t Channel(std::int64_t sum, const Taps& taps, int shift) {
  if (taps.total > 0) return static_cast<std::uint32_t>((sum + taps.total / 2) / taps.total);
  if (sum < 0) return 0;
  if (sum > (std::int64_t{255} << shift)) return 255;
  return static_cast<std::uint32_t>(sum >> shift);
}

// One row through the plan.
void RunLine(const PassPlan& plan, const std::uint32_t* in, std::uint32_t* out) {
  for (std::size_t i = 0; i < plan.targets.size(); ++i) {
    const Taps& taps = plan.targets[i];
    std::int64_t blue = 0, green = 0, red = 0;
    for (int k = taps.first; k < taps.first + taps.count; ++k) {
      const std::uint32_t cell = in[plan.sources[k]];
      const std::int64_t weight = plan.weights[k];
      blue += weight * (cell & 0xFF);
      green += weight * ((cell >> 8) & 0xFF);
      red += weight * ((cell >> 16) & 0xFF);
    }
    out[i] =
        Channel(red, taps, plan.shift) << 16 | Channel(green, taps, plan.shift) << 8 | Channel(blue, taps, plan.shift);
  }
}

PassPlan PlanFor(int from, int to) { return to > from ? CubicPlan(from, to) : AreaPlan(from, to); }

Bitmap Widened(const Bitmap& picture, int width) {
  if (picture.Width() == width) return picture;
  const PassPlan plan = PlanFor(picture.Width(), width);
  Bitmap result(width, picture.Height(), 24, 0);
  for (int y = 0; y < picture.Height(); ++y) RunLine(plan, picture.Row(y), result.Row(y));
  return result;
}

// The height pass goes row by row (whole source rows weighted into
// accumulators) so that it reads memory in order.
Bitmap Heightened(const Bitmap& picture, int height) {
  if (picture.Height() == height) return picture;
  const PassPlan plan = PlanFor(picture.Height(), height);
  const int width = picture.Width();
  Bitmap result(width, height, 24, 0);
  std::vector<std::int64_t> sums(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    const Taps& taps = plan.targets[static_cast<std::size_t>(y)];
    std::fill(sums.begin(), sums.end(), 0);
    for (int k = taps.first; k < taps.first + taps.count; ++k) {
      const std::uint32_t* in = picture.Row(plan.sources[k]);
      const std::int64_t weight = plan.weights[k];
      for (int x = 0; x < width; ++x) {
        sums[3 * x] += weight * (in[x] & 0xFF);
        sums[3 * x + 1] += weight * ((in[x] >> 8) & 0xFF);
        sums[3 * x + 2] += weight * ((in[x] >> 16) & 0xFF);
      }
    }
    std::uint32_t* out = result.Row(y);
    for (int x = 0; x < width; ++x)
      out[x] = Channel(sums[3 * x + 2], taps, plan.shift) << 16 | Channel(sums[3 * x + 1], taps, plan.shift) << 8 |
               Channel(sums[3 * x], taps, plan.shift);
  }
  return result;
}

}  // namespace

Bitmap Resampled(const Bitmap& picture, int width, int height) {
  if (width <= 0 || height <= 0 || picture.Empty()) return Bitmap();
  const Bitmap deep = picture.Bits() == 24 ? picture : picture.ConvertedTo(24);
  return Heightened(Widened(deep, width), height);
}

}  // namespace sora
