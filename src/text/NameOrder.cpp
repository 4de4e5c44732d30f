#include "text/NameOrder.h"

#include "text/DisplayText.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace velkard::gui {
namespace {

using Index = std::uint32_t;

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kLastPrintable = 0x7e;
// The 95 printable characters' ranks fit in 7 bits, nine of them in 64.
constexpr int kRankBits = 7;
constexpr std::size_t kPrefixLength = 9;

bool isPrintableAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return static_cast<unsigned char>(c) >= kFirstPrintable
            && static_cast<unsigned char>(c) <= kLastPrintable;
    });
}

// How many bytes two names share at their start, eight at a time.
std::size_t commonPrefix(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x != y)
                return i + std::size_t(std::countr_zero(x ^ y) / 8);
        }
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// Whether text a comes before text b in the lists, their names' bytes
// breaking ties.
class TextOrder
{
public:
    TextOrder()
    {
        collator_.setCaseSensitivity(Qt::CaseInsensitive);
        isC_ = collator_.locale().language() == QLocale::C;
    }

    bool less(const QString& a, const std::string& aBytes, const QString& b, const std::string& bBytes) const
    {
        const int byText = collator_.compare(a, b);
        return byText != 0 ? byText < 0 : aBytes < bBytes;
    }

    const QCollator& collator() const { return collator_; }
    bool isC() const { return isC_; }

    // The collator's ranks of the printable ASCII characters, each alone:
    // equal for two it holds equal ("a" and "A").
    std::array<unsigned char, 128> asciiRanks() const
    {
        std::array<QString, kLastPrintable - kFirstPrintable + 1> singles;
        for (unsigned char c = kFirstPrintable; c <= kLastPrintable; ++c)
            singles[c - kFirstPrintable] = QString(QLatin1Char(char(c)));
        std::sort(singles.begin(), singles.end(),
            [&](const QString& a, const QString& b) { return collator_.compare(a, b) < 0; });
        std::array<unsigned char, 128> ranks {};
        unsigned char rank = 0;
        for (std::size_t i = 0; i < singles.size(); ++i) {
            if (i == 0 || collator_.compare(singles[i - 1], singles[i]) != 0)
                ++rank;
            ranks[singles[i].front().unicode()] = rank;
        }
        return ranks;
    }

private:
    QCollator collator_;
    bool isC_ = false;
};

// Sorts names and their texts outright: by keys made once, as comparing
// anew in each step of a sort costs more (the C language's keys disagree
// with its comparison, so there it compares).
void sortOutright(ListedNames& names, const TextOrder& order)
{
    std::vector<Index> positions(names.bytes.size());
    for (Index i = 0; i < positions.size(); ++i)
        positions[i] = i;
    if (order.isC()) {
        std::sort(positions.begin(), positions.end(), [&](Index a, Index b) {
            return order.less(names.texts[a], names.bytes[a], names.texts[b], names.bytes[b]);
        });
    } else {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(positions.size());
        for (const QString& text : std::as_const(names.texts))
            keys.push_back(order.collator().sortKey(text));
        std::sort(positions.begin(), positions.end(), [&](Index a, Index b) {
            const int byKey = keys[a].compare(keys[b]);
            return byKey != 0 ? byKey < 0 : names.bytes[a] < names.bytes[b];
        });
    }
    ListedNames sorted;
    sorted.texts.reserve(qsizetype(positions.size()));
    sorted.bytes.reserve(positions.size());
    for (const Index position : positions) {
        sorted.texts.append(std::move(names.texts[position]));
        sorted.bytes.push_back(std::move(names.bytes[position]));
    }
    names = std::move(sorted);
}

// Names of printable ASCII alone, gathered to be sorted: their bytes one
// after another in one buffer, which a sort reads in place of the scattered
// names.
class AsciiNames
{
public:
    AsciiNames(std::size_t names, std::size_t bytes)
    {
        keyed_.reserve(names);
        buffer_.reserve(bytes);
    }

    void add(std::string_view name)
    {
        keyed_.push_back({ 0, Index(buffer_.size()), Index(name.size()) });
        buffer_.append(name);
    }

    // The names in list order, each shown as it is. Such a name sorts, for
    // the collators of nearly every language, as the sequence of its
    // characters' ranks alone: sorted so by their bytes, their texts are
    // made in that order and each neighbouring pair checked with the
    // collator itself, which gives the exact order for one comparison per
    // name. Where a check fails (a language that sorts two letters as one,
    // as Czech does "ch"), they are sorted outright.
    // bytes is given the names, its strings reused.
    ListedNames sorted(const TextOrder& order, std::vector<std::string>&& bytes)
    {
        const std::array<unsigned char, 128> ranks = order.asciiRanks();
        const auto rank = [&](char c) { return ranks[static_cast<unsigned char>(c)]; };
        // The ranks of each name's first characters packed into one number
        // decide most comparisons without reading the name.
        for (Keyed& entry : keyed_) {
            const std::string_view name = nameOf(entry);
            for (std::size_t at = 0; at < kPrefixLength; ++at)
                entry.prefix = (entry.prefix << kRankBits) | (at < name.size() ? rank(name[at]) : 0);
        }
        sortByPrefix();
        // Names alike in their first characters' ranks, by all of them.
        const auto byRanks = [&](const Keyed& a, const Keyed& b) {
            const std::string_view x = nameOf(a);
            const std::string_view y = nameOf(b);
            const std::size_t n = std::min(x.size(), y.size());
            for (std::size_t i = commonPrefix(x, y); i < n; ++i)
                if (rank(x[i]) != rank(y[i]))
                    return rank(x[i]) < rank(y[i]);
            return x.size() != y.size() ? x.size() < y.size() : x < y;
        };
        for (auto run = keyed_.begin(); run != keyed_.end();) {
            const auto end = std::find_if(
                run + 1, keyed_.end(), [&](const Keyed& entry) { return entry.prefix != run->prefix; });
            if (end - run > 1)
                std::sort(run, end, byRanks);
            run = end;
        }
        ListedNames listed;
        listed.texts.reserve(qsizetype(keyed_.size()));
        listed.bytes = std::move(bytes);
        listed.bytes.resize(keyed_.size());
        for (std::size_t i = 0; i < keyed_.size(); ++i) {
            const std::string_view name = nameOf(keyed_[i]);
            listed.texts.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
            listed.bytes[i].assign(name);
        }
        // In the "C" language the collator compares letter by letter with
        // case folded, which is the order of the ranks: nothing to check.
        if (order.isC())
            return listed;
        for (std::size_t i = 1; i < listed.bytes.size(); ++i)
            if (!order.less(listed.texts[qsizetype(i - 1)], listed.bytes[i - 1], listed.texts[qsizetype(i)],
                    listed.bytes[i])) {
                sortOutright(listed, order);
                break;
            }
        return listed;
    }

private:
    struct Keyed
    {
        std::uint64_t prefix;
        Index offset;
        Index size;
    };

    // Sorts by prefix, eleven bits at a time from the lowest (a radix sort:
    // a few passes over the names rather than some twenty comparisons
    // each), skipping the digits that all the names share, as the start of
    // a folder's names often is.
    void sortByPrefix()
    {
        constexpr int kDigitBits = 11;
        constexpr std::size_t kDigits = std::size_t(1) << kDigitBits;
        if (keyed_.size() < 2)
            return;
        std::vector<Keyed> spare(keyed_.size());
        std::vector<Index> counts(kDigits);
        for (int shift = 0; shift < kRankBits * int(kPrefixLength); shift += kDigitBits) {
            const auto digit = [&](const Keyed& entry) { return (entry.prefix >> shift) & (kDigits - 1); };
            std::fill(counts.begin(), counts.end(), 0);
            for (const Keyed& entry : keyed_)
                ++counts[digit(entry)];
            if (counts[digit(keyed_.front())] == keyed_.size())
                continue; // this digit is the same in every name
            Index start = 0;
            for (Index& count : counts)
                start += std::exchange(count, start);
            for (const Keyed& entry : keyed_)
                spare[counts[digit(entry)]++] = entry;
            keyed_.swap(spare);
        }
    }

    std::string_view nameOf(const Keyed& entry) const
    {
        return std::string_view(buffer_).substr(entry.offset, entry.size);
    }

    std::string buffer_;
    std::vector<Keyed> keyed_;
};

} // namespace

ListedNames inListOrder(std::vector<std::string> names, const NameMask* mask)
{
    // The names kept, in two groups: printable ASCII, shown as it is, and
    // the others, decoded.
    std::size_t bytes = 0;
    for (const std::string& name : names)
        bytes += name.size();
    AsciiNames ascii(names.size(), bytes);
    ListedNames others;
    for (std::string& name : names) {
        if (isPrintableAscii(name)) {
            if (!mask || mask->matchesAscii(name))
                ascii.add(name);
        } else {
            QString text = displayName(name);
            if (!mask || mask->matches(text)) {
                others.texts.append(std::move(text));
                others.bytes.push_back(std::move(name));
            }
        }
    }
    const TextOrder order;
    ListedNames sorted = ascii.sorted(order, std::move(names));
    if (others.bytes.empty())
        return sorted;
    sortOutright(others, order);
    ListedNames listed;
    listed.texts.reserve(sorted.texts.size() + others.texts.size());
    listed.bytes.reserve(sorted.bytes.size() + others.bytes.size());
    std::size_t a = 0;
    std::size_t o = 0;
    const auto take = [&](ListedNames& from, std::size_t& at) {
        listed.texts.append(std::move(from.texts[qsizetype(at)]));
        listed.bytes.push_back(std::move(from.bytes[at]));
        ++at;
    };
    while (a < sorted.bytes.size() && o < others.bytes.size()) {
        if (order.less(
                others.texts[qsizetype(o)], others.bytes[o], sorted.texts[qsizetype(a)], sorted.bytes[a]))
            take(others, o);
        else
            take(sorted, a);
    }
    while (a < sorted.bytes.size())
        take(sorted, a);
    while (o < others.bytes.size())
        take(others, o);
    return listed;
}

} // namespace velkard::gui
