// Sets of names looked up by string_view without making a string: the
// game's commands, variables and keys, and the aliases a checked file
// defines.
#pragma once

#include "game/ConsoleWords.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velkard::game {

// How a set of names holds, hashes and compares them: as spelt
// (variables), or in ASCII without regard to case (commands, aliases, keys;
// held in lower case, so that a lookup folds only the name it looks up).
struct ExactName
{
    static std::string held(std::string_view name) { return std::string(name); }
    static std::size_t hash(std::string_view name) { return std::hash<std::string_view>()(name); }
    static bool same(std::string_view held, std::string_view name) { return held == name; }
};

struct FoldedName
{
    static std::string held(std::string_view name)
    {
        std::string lower(name);
        std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
        return lower;
    }
    static std::size_t hash(std::string_view name)
    {
        // A rotate and an exclusive or for each byte, the shortest chain of
        // steps; the multiply at the end spreads it to the top bits, which
        // pick the slot.
        std::uint64_t hash = name.size();
        for (const char c : name)
            hash = std::rotl(hash, 5) ^ static_cast<unsigned char>(lowerAscii(c));
        return static_cast<std::size_t>(hash * 0x9E3779B97F4A7C15ull);
    }
    static bool same(std::string_view held, std::string_view name)
    {
        return held.size() == name.size()
            && std::equal(
                held.begin(), held.end(), name.begin(), [](char h, char c) { return h == lowerAscii(c); });
    }
};

// The same as FoldedName, hashed with a key drawn for each process: for
// names a file defines, so that no file can be written whose names all fall
// on one slot and make each lookup walk them all. Eight folded bytes at a
// time are multiplied with the key into 128 bits and the halves folded
// together, as the seeded hashes of language runtimes' maps do.
struct KeyedFoldedName : FoldedName
{
    static std::size_t hash(std::string_view name)
    {
        const std::array<std::uint64_t, 2>& key = processKey();
        std::uint64_t hash = key[0] ^ name.size();
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < name.size(); ++i) {
            word |= std::uint64_t(static_cast<unsigned char>(lowerAscii(name[i]))) << (8 * (i % 8));
            if (i % 8 == 7 || i + 1 == name.size()) {
                hash = mix(word ^ key[1], hash ^ 0x9E3779B97F4A7C15ull);
                word = 0;
            }
        }
        return static_cast<std::size_t>(mix(hash, key[0] ^ 0xA0761D6478BD642Full));
    }

protected:
    static std::uint64_t mix(std::uint64_t a, std::uint64_t b)
    {
        __extension__ using Wide = unsigned __int128;
        const Wide product = Wide(a) * b;
        return std::uint64_t(product) ^ std::uint64_t(product >> 64);
    }

    static const std::array<std::uint64_t, 2>& processKey()
    {
        static const std::array<std::uint64_t, 2> key = drawKey();
        return key;
    }

private:
    static std::array<std::uint64_t, 2> drawKey()
    {
        try {
            std::random_device random;
            const auto draw = [&] { return (std::uint64_t(random()) << 32) ^ random(); };
            return { draw(), draw() };
        } catch (const std::exception&) {
            // No source of randomness: the time and an address of the
            // program's, placed anew at each start, which a file cannot
            // know either.
            static const char anchor = 0;
            const auto now = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
            return { now, std::uint64_t(reinterpret_cast<std::uintptr_t>(&anchor)) };
        }
    }
};

// Names as spelt, hashed with the same key: the names a checked file uses,
// looked up once for each command it runs. Eight bytes at a time are read
// as one word, as the file spells them.
struct KeyedExactName : KeyedFoldedName
{
    static std::string held(std::string_view name) { return std::string(name); }
    static std::size_t hash(std::string_view name)
    {
        const std::array<std::uint64_t, 2>& key = processKey();
        const char* bytes = name.data();
        const std::size_t size = name.size();
        std::uint64_t hash = key[0] ^ size;
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8)
            hash = mix(load<8>(bytes + i) ^ key[1], hash ^ 0x9E3779B97F4A7C15ull);
        const std::size_t rest = size - i;
        if (rest > 0) {
            // The last one to seven bytes in one word, from two loads that
            // may overlap (or three bytes of a shorter rest).
            const std::uint64_t tail = rest >= 4 ? load<4>(bytes + i) | (load<4>(bytes + size - 4) << 32)
                                                 : std::uint64_t(static_cast<unsigned char>(bytes[i]))
                    | (std::uint64_t(static_cast<unsigned char>(bytes[i + rest / 2])) << 8)
                    | (std::uint64_t(static_cast<unsigned char>(bytes[size - 1])) << 16);
            hash = mix(tail ^ key[1], hash ^ 0x9E3779B97F4A7C15ull);
        }
        return static_cast<std::size_t>(mix(hash, key[0] ^ 0xA0761D6478BD642Full));
    }
    static bool same(std::string_view held, std::string_view name)
    {
        const std::size_t size = name.size();
        if (held.size() != size)
            return false;
        const char* a = held.data();
        const char* b = name.data();
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8)
            if (load<8>(a + i) != load<8>(b + i))
                return false;
        const std::size_t rest = size - i;
        if (rest >= 4)
            return load<4>(a + i) == load<4>(b + i) && load<4>(a + size - 4) == load<4>(b + size - 4);
        for (; i < size; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

private:
    template <std::size_t N> static std::uint64_t load(const char* bytes)
    {
        std::conditional_t<N == 8, std::uint64_t, std::uint32_t> word;
        std::memcpy(&word, bytes, N);
        return word;
    }
};

// A set of names. The check looks up the name of every command it reads,
// and the standard unordered sets divide twice for each lookup, which costs
// more than the rest of it: this one keeps a table of a power of two slots,
// open addressed, and picks the slot with the hash's top bits.
template <typename Rule> class NameSet
{
public:
    // The name as it was added, or nullptr.
    const std::string* find(std::string_view name) const
    {
        if (names_.empty())
            return nullptr;
        const std::size_t hash = Rule::hash(name);
        const std::uint32_t tag = tagOf(hash);
        for (std::size_t slot = hash >> shift_;; slot = (slot + 1) & (slots_.size() - 1)) {
            const Slot held = slots_[slot];
            if (held.index == 0)
                return nullptr;
            // The hash's low bits first: most names that share a slot differ
            // there, and no string is compared for them.
            if (held.tag == tag && Rule::same(names_[held.index - 1], name))
                return &names_[held.index - 1];
        }
    }
    bool contains(std::string_view name) const { return find(name) != nullptr; }

    // Adds name unless the set holds it already.
    void insert(std::string_view name) { add(name); }

    // The index of name in the order names were added, adding it first
    // when the set does not hold it.
    std::size_t add(std::string_view name)
    {
        if (const std::string* held = find(name))
            return static_cast<std::size_t>(held - names_.data());
        names_.push_back(Rule::held(name));
        if (names_.size() * 2 > slots_.size())
            rehash(std::max<std::size_t>(slots_.size() * 2, 16));
        else
            place(names_.size());
        return names_.size() - 1;
    }

    // The index of name, or npos.
    std::size_t indexOf(std::string_view name) const
    {
        const std::string* held = find(name);
        return held ? static_cast<std::size_t>(held - names_.data()) : std::string_view::npos;
    }

    std::size_t size() const { return names_.size(); }
    const std::string& at(std::size_t index) const { return names_.at(index); }

private:
    struct Slot
    {
        std::uint32_t index; // 1 + an index into names_; 0 for a free slot
        std::uint32_t tag; // the low bits of the name's hash
    };

    static std::uint32_t tagOf(std::size_t hash) { return static_cast<std::uint32_t>(hash); }

    void rehash(std::size_t size)
    {
        slots_.assign(size, Slot { 0, 0 });
        shift_ = 64;
        for (std::size_t n = size; n > 1; n /= 2)
            --shift_;
        for (std::size_t i = 1; i <= names_.size(); ++i)
            place(i);
    }
    void place(std::size_t index)
    {
        const std::size_t hash = Rule::hash(names_[index - 1]);
        std::size_t slot = hash >> shift_;
        while (slots_[slot].index != 0)
            slot = (slot + 1) & (slots_.size() - 1);
        slots_[slot] = { static_cast<std::uint32_t>(index), tagOf(hash) };
    }

    std::vector<std::string> names_;
    std::vector<Slot> slots_;
    int shift_ = 64;
};

using FoldedNames = NameSet<FoldedName>;
using KeyedFoldedNames = NameSet<KeyedFoldedName>;

} // namespace velkard::game
