/*
 * Answers the records pages for one level. For each measure (time, 3BV/s, RQP, IOS, IOE) and each
 * selection (all games, games with right clicks, games without), it finds the index of the best
 * game and the mean of the 25 best, and it also formats scores as text. Each measure is a type
 * whose static members give a record's value, the start value, the strict better test and the
 * number that is summed. BestTracker and TopTracker take records fed by ForEachLevelRecord, and
 * WithMeasure turns a runtime measure into that type. The page functions serve all five measures
 * and three selections in one scan of the table.
 */
#include "stats/records.h"

#include <algorithm>
#include <cmath>

#include "core/FData.h"
#include "stats/decimaltext.h"

namespace quorlet {

namespace {

constexpr int kTopCount = 25;
// Scans stop after this many slots even when no slot with day 0 was met first.
constexpr uint32_t kScanLimit = 262144; // the end slot itself is never scanned

// (seconds, hundredths) ordered seconds first; hundredths fit a byte.
uint32_t TimeKey(const TGameRecord& r) {
    // For example, 12.34 s gives 12 << 8 | 34 = 3106. The start key stands for 999.99 s, and a
    // time must be strictly below it to count.
    return uint32_t{r.timeSec} << 8 | r.timeHund;
}
constexpr uint32_t kTimeStartKey = 999u << 8 | 99u;

float IoeOf(const TGameRecord& r) {
    const int clicks = int{r.rightClicks} + r.leftClicks + r.doubleClicks;
    // A game with no clicks has IOE 0 rather than a division by zero.
    if (clicks == 0) return 0;
    return static_cast<float>(static_cast<long double>(r.bbbv) / clicks);
}

bool InSelection(const TGameRecord& r, TRecordSelection selection) {
    switch (selection) {
    case TRecordSelection::All: return true;
    case TRecordSelection::Flag: return r.rightClicks > 0;
    case TRecordSelection::NoFlag: return r.rightClicks == 0;
    }
    return false;
}

// The measures as types so the scans compile to tight loops. Each gives the record's value,
// the start value, strict "better" and the number added to a top-25 sum.
struct TimeMeasure {
    using Value = uint32_t;
    static Value Of(const TGameRecord& r) { return TimeKey(r); }
    static constexpr Value Start() { return kTimeStartKey; }
    static bool Better(Value a, Value b) { return a < b; }
    static long double Number(const TGameRecord& r) { return r.timeSec + r.timeHund / 100.0L; }
    // Top-25 passes take a time only when strictly better than the start.
    static bool QualifiesForTop(Value v) { return v < Start(); }
    static constexpr float Incomplete() { return 999.99f; }
};

template <typename Get> struct HigherFloatMeasure {
    using Value = float;
    static Value Of(const TGameRecord& r) { return Get{}(r); }
    // With a start of 0 and a strict Better, a value of 0 never becomes a best record, though it
    // can still enter a top 25.
    static constexpr Value Start() { return 0.0f; }
    static bool Better(Value a, Value b) { return a > b; }
    static long double Number(const TGameRecord& r) { return Of(r); }
    // Passes take "better than or equal", so the start value itself qualifies (NaN never does).
    static bool QualifiesForTop(Value v) { return v >= Start(); }
    static constexpr float Incomplete() { return 0.0f; }
};

struct GetBBBVs {
    float operator()(const TGameRecord& r) const { return r.bbbvsExact; }
};
struct GetIOS {
    float operator()(const TGameRecord& r) const { return r.ios; }
};
struct GetIOE {
    float operator()(const TGameRecord& r) const { return IoeOf(r); }
};
using BBBVsMeasure = HigherFloatMeasure<GetBBBVs>;
using IOSMeasure = HigherFloatMeasure<GetIOS>;
using IOEMeasure = HigherFloatMeasure<GetIOE>;

struct RQPMeasure {
    using Value = float;
    static Value Of(const TGameRecord& r) { return r.rqp; }
    // Lower is better here. A best must be below 999.99, but a top-25 entry may equal it.
    static constexpr Value Start() { return 999.99f; }
    static bool Better(Value a, Value b) { return a < b; }
    static long double Number(const TGameRecord& r) { return r.rqp; }
    static bool QualifiesForTop(Value v) { return v <= Start(); }
    static constexpr float Incomplete() { return 999.99f; }
};

bool TableEmpty() {
    // Slot 0 holding no day means the table has no games. Every public query checks this before
    // scanning.
    return GameHistory[0].day == 0;
}

// Best of one measure and selection; the earliest of equal values stays.
template <typename M> struct BestTracker {
    typename M::Value best = M::Start();
    int32_t index = kRecordNone;
    void Offer(const TGameRecord& r, int32_t i) {
        const auto v = M::Of(r);
        // Strict comparison keeps the earliest of equal values, and a NaN never replaces anything.
        if (M::Better(v, best)) {
            best = v;
            index = i;
        }
    }
};

// The 25 best values of one measure and selection, best first. Equal values are
// interchangeable in the mean, so which of equal records is kept does not matter.
template <typename M> struct TopTracker {
    std::array<typename M::Value, kTopCount> values{};
    std::array<long double, kTopCount> numbers{};
    int count = 0;
    void Offer(const TGameRecord& r) {
        const auto v = M::Of(r);
        if (!M::QualifiesForTop(v)) return;
        // When the list is full, a newcomer must be strictly better than the last kept value. It
        // then starts in the last slot, overwriting it, and slides up past every worse value.
        if (count == kTopCount && !M::Better(v, values[kTopCount - 1])) return;
        int pos = count < kTopCount ? count++ : kTopCount - 1;
        while (pos > 0 && M::Better(v, values[pos - 1])) {
            values[pos] = values[pos - 1];
            numbers[pos] = numbers[pos - 1];
            --pos;
        }
        values[pos] = v;
        numbers[pos] = M::Number(r);
    }
    // Summed best first, each step rounded to float, as the pass-by-pass mean does.
    float Mean() const {
        // Fewer than 25 qualifying games give the measure's incomplete value (999.99 or 0) instead
        // of a mean.
        if (count < kTopCount) return M::Incomplete();
        float sum = 0;
        for (int k = 0; k < kTopCount; ++k)
            sum = static_cast<float>(sum + numbers[k]);
        return static_cast<float>(sum / 25.0L);
    }
};

template <typename F> void ForEachLevelRecord(uint8_t level, F&& f) {
    for (uint32_t i = 0; i < kScanLimit; ++i) {
        const TGameRecord& r = GameHistory[i];
        // Records after the first slot with day 0 are never visited.
        if (r.day == 0) break;
        if (r.level == level) f(r, static_cast<int32_t>(i));
    }
}

template <typename M> int32_t BestOf(uint8_t level, TRecordSelection selection) {
    BestTracker<M> tracker;
    ForEachLevelRecord(level, [&](const TGameRecord& r, int32_t i) {
        if (InSelection(r, selection)) tracker.Offer(r, i);
    });
    return tracker.index;
}

template <typename M> float TopOf(uint8_t level, TRecordSelection selection) {
    TopTracker<M> tracker;
    ForEachLevelRecord(level, [&](const TGameRecord& r, int32_t) {
        if (InSelection(r, selection)) tracker.Offer(r);
    });
    return tracker.Mean();
}

template <typename M> float TopByPasses(uint8_t level, TRecordSelection selection) {
    // Each of the 25 passes rescans the level for the best record not yet picked. picked holds the
    // indices already used, so each pass also costs a check against every earlier pick.
    std::array<int32_t, kTopCount> picked{};
    float sum = 0;
    for (int pass = 0; pass < kTopCount; ++pass) {
        auto best = M::Start();
        int32_t found = kRecordNone;
        ForEachLevelRecord(level, [&](const TGameRecord& r, int32_t i) {
            if (!InSelection(r, selection)) return;
            for (int k = 0; k < pass; ++k)
                if (picked[k] == i) return;
            const auto v = M::Of(r);
            // Time takes only strictly better values; the others better or equal.
            const bool take =
                std::is_same_v<M, TimeMeasure> ? M::Better(v, best) : !M::Better(best, v) && v == v;
            // For 3BV/s, IOS and IOE, !Better(best, v) means v >= best, so of equal values the
            // later record wins. For RQP it means v <= best. v == v keeps NaN out.
            if (take) {
                best = v;
                found = i;
            }
        });
        // A pass that finds nothing means fewer than 25 qualifying games remain, so the incomplete
        // value is returned.
        if (found == kRecordNone) return M::Incomplete();
        picked[pass] = found;
        sum = static_cast<float>(sum + M::Number(GameHistory[found]));
    }
    return static_cast<float>(sum / 25.0L);
}

// Calls f with the measure type for a runtime measure.
template <typename F> auto WithMeasure(TRecordMeasure measure, F&& f) {
    // IOE and any value outside the listed cases fall through to IOEMeasure.
    switch (measure) {
    case TRecordMeasure::Time: return f(TimeMeasure{});
    case TRecordMeasure::BBBVs: return f(BBBVsMeasure{});
    case TRecordMeasure::RQP: return f(RQPMeasure{});
    case TRecordMeasure::IOS: return f(IOSMeasure{});
    case TRecordMeasure::IOE: break;
    }
    return f(IOEMeasure{});
}

// Beginner records carry IOS 0, so its IOS queries answer "none" at once.
bool SkipsLevel(uint8_t level, TRecordMeasure measure) {
    return measure == TRecordMeasure::IOS && level == 0;
}

// A finite, non-negative value rounded half up to `significant` digits (never into its whole
// part), in fixed notation: 2.34549999237f gives "2.345500".
std::string FixedToSignificantDigits(long double value, int significant) {
    // 40 digits decide the rounding of the first few exactly.
    TDecimalDigits number = ScientificDigits(value, 40);
    // The digit count never drops below the whole part's length: with 7 significant digits,
    // 1234567.8 keeps 7 digits and 123456789 keeps 9.
    RoundToDigits(number, static_cast<std::size_t>(std::max(significant, number.exponent + 1)));
    std::string& digits = number.digits;
    const int exponent = number.exponent;
    // A value below 1 gets "0." and the zeros before its first significant digit: exponent -3 puts
    // "0.00" before the digits.
    if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(exponent + 1);
    // A whole part longer than the kept digits is padded with zeros before the point is placed.
    if (digits.size() < whole) digits.append(whole - digits.size(), '0');
    return digits.substr(0, whole) + "." + digits.substr(whole);
}

// A non-negative fixed-notation text "123.4567..." rounded half up to three decimals.
std::string RoundToThreeDecimals(std::string text) {
    if (text.find('.') == std::string::npos) text += '.';
    const std::size_t point = text.find('.');
    // Padding to four decimals makes sure the fourth, which decides the rounding, always exists.
    if (text.size() < point + 5) text.append(point + 5 - text.size(), '0');
    std::string digits = text.substr(0, point) + text.substr(point + 1, 3);
    // With the point removed, the three kept decimals are rounded up when the fourth is 5 or more.
    // A true result from IncrementDigits puts a '1' in front.
    if (text[point + 4] >= '5' && IncrementDigits(digits)) digits.insert(digits.begin(), '1');
    return digits.substr(0, digits.size() - 3) + "." + digits.substr(digits.size() - 3);
}

} // namespace

int32_t BestRecordIndex(uint8_t level, TRecordSelection selection, TRecordMeasure measure) {
    // An empty table, or IOS at level 0, gives kRecordNone without a scan.
    if (TableEmpty() || SkipsLevel(level, measure)) return kRecordNone;
    return WithMeasure(measure, [&](auto m) { return BestOf<decltype(m)>(level, selection); });
}

float Top25Average(uint8_t level, TRecordSelection selection, TRecordMeasure measure) {
    // These early exits return 0 for every measure, time and RQP included, unlike the trackers'
    // incomplete values.
    if (TableEmpty() || SkipsLevel(level, measure)) return 0;
    return WithMeasure(measure, [&](auto m) { return TopOf<decltype(m)>(level, selection); });
}

// The mean is reached by 25 rescans instead of one tracked scan, with the same early exits as
// Top25Average.
float Top25AverageByPasses(uint8_t level, TRecordSelection selection, TRecordMeasure measure) {
    if (TableEmpty() || SkipsLevel(level, measure)) return 0;
    return WithMeasure(measure, [&](auto m) { return TopByPasses<decltype(m)>(level, selection); });
}

namespace {

// The page's trackers for one measure: all games, and flagging or no-flagging by the record.
template <typename M, typename Tracker> struct PageColumn {
    std::array<Tracker, kRecordSelectionCount> bySelection{};
    template <typename... Args> void Offer(const TGameRecord& r, Args... args) {
        // Every record goes to slot 0 and to either slot 1 (right clicks) or slot 2 (none), so one
        // scan serves all three selections.
        bySelection[0].Offer(r, args...);
        bySelection[r.rightClicks > 0 ? 1 : 2].Offer(r, args...);
    }
};

} // namespace

TRecordIndexPage BestRecordPage(uint8_t level) {
    TRecordIndexPage page;
    // Cells start as kRecordNone, so an empty table or a selection with no qualifying game reads
    // as no record.
    for (auto& row : page)
        row.fill(kRecordNone);
    if (TableEmpty()) return page;
    PageColumn<TimeMeasure, BestTracker<TimeMeasure>> time;
    PageColumn<BBBVsMeasure, BestTracker<BBBVsMeasure>> bbbvs;
    PageColumn<RQPMeasure, BestTracker<RQPMeasure>> rqp;
    PageColumn<IOSMeasure, BestTracker<IOSMeasure>> ios;
    PageColumn<IOEMeasure, BestTracker<IOEMeasure>> ioe;
    ForEachLevelRecord(level, [&](const TGameRecord& r, int32_t i) {
        time.Offer(r, i);
        bbbvs.Offer(r, i);
        rqp.Offer(r, i);
        ios.Offer(r, i);
        ioe.Offer(r, i);
    });
    for (int s = 0; s < kRecordSelectionCount; ++s) {
        page[0][s] = time.bySelection[s].index;
        page[1][s] = bbbvs.bySelection[s].index;
        page[2][s] = rqp.bySelection[s].index;
        // IOS is still tracked at level 0, but its row is forced to none there.
        page[3][s] = level == 0 ? kRecordNone : ios.bySelection[s].index;
        page[4][s] = ioe.bySelection[s].index;
    }
    return page;
}

TRecordAveragePage Top25AveragePage(uint8_t level) {
    TRecordAveragePage page{};
    if (TableEmpty()) return page;
    PageColumn<TimeMeasure, TopTracker<TimeMeasure>> time;
    PageColumn<BBBVsMeasure, TopTracker<BBBVsMeasure>> bbbvs;
    PageColumn<RQPMeasure, TopTracker<RQPMeasure>> rqp;
    PageColumn<IOSMeasure, TopTracker<IOSMeasure>> ios;
    PageColumn<IOEMeasure, TopTracker<IOEMeasure>> ioe;
    ForEachLevelRecord(level, [&](const TGameRecord& r, int32_t) {
        time.Offer(r);
        bbbvs.Offer(r);
        rqp.Offer(r);
        // At level 0, IOS is not offered at all, and its row is set to 0 below.
        if (level != 0) ios.Offer(r);
        ioe.Offer(r);
    });
    for (int s = 0; s < kRecordSelectionCount; ++s) {
        page[0][s] = time.bySelection[s].Mean();
        page[1][s] = bbbvs.bySelection[s].Mean();
        page[2][s] = rqp.bySelection[s].Mean();
        page[3][s] = level == 0 ? 0.0f : ios.bySelection[s].Mean();
        page[4][s] = ioe.bySelection[s].Mean();
    }
    return page;
}

float RecordIOE(int32_t index) {
    // An index outside the table's slots gives 0.
    if (index < 0 || index >= static_cast<int32_t>(kHistorySlots)) return 0;
    return IoeOf(GameHistory[index]);
}

std::string ScoreToStr(long double value) {
    const long double v = std::fabs(value);
    // Rounding twice turns 2.34549999237f first into "2.345500" at seven significant digits, then
    // into "2.346" at three decimals, where rounding once would give 2.345.
    std::string text = std::isnan(v)   ? "nan"
                       : std::isinf(v) ? "inf"
                                       : RoundToThreeDecimals(FixedToSignificantDigits(v, 7));
    // The sign is added only when a non-zero digit survives, so -0.0004 shows as "0.000", not
    // "-0.000".
    if (std::signbit(value) && text.find_first_not_of("0.") != std::string::npos)
        text.insert(text.begin(), '-');
    const auto dot = text.find('.');
    // Without doDotSeparator the decimal point becomes a comma.
    if (dot != std::string::npos && !Options.doDotSeparator) text[dot] = ',';
    return text;
}

// Each use defines six queries, for example Best3BVsIndex, Best3BVsFlagIndex, Best3BVsNFIndex and
// Top25Avg3BVs with its Flag and NF forms. No pass-based form is generated.
#define QUORLET_RECORD_QUERIES(Measure, Name)                                                                \
    int32_t Best##Name##Index(uint8_t level) {                                                               \
        return BestRecordIndex(level, TRecordSelection::All, TRecordMeasure::Measure);                       \
    }                                                                                                        \
    int32_t Best##Name##FlagIndex(uint8_t level) {                                                           \
        return BestRecordIndex(level, TRecordSelection::Flag, TRecordMeasure::Measure);                      \
    }                                                                                                        \
    int32_t Best##Name##NFIndex(uint8_t level) {                                                             \
        return BestRecordIndex(level, TRecordSelection::NoFlag, TRecordMeasure::Measure);                    \
    }                                                                                                        \
    float Top25Avg##Name(uint8_t level) {                                                                    \
        return Top25Average(level, TRecordSelection::All, TRecordMeasure::Measure);                          \
    }                                                                                                        \
    float Top25Avg##Name##Flag(uint8_t level) {                                                              \
        return Top25Average(level, TRecordSelection::Flag, TRecordMeasure::Measure);                         \
    }                                                                                                        \
    float Top25Avg##Name##NF(uint8_t level) {                                                                \
        return Top25Average(level, TRecordSelection::NoFlag, TRecordMeasure::Measure);                       \
    }

QUORLET_RECORD_QUERIES(Time, Time)
QUORLET_RECORD_QUERIES(BBBVs, 3BVs)
QUORLET_RECORD_QUERIES(RQP, RQP)
QUORLET_RECORD_QUERIES(IOS, IOS)
QUORLET_RECORD_QUERIES(IOE, IOE)

#undef QUORLET_RECORD_QUERIES

} // namespace quorlet
