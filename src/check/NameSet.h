// Sets of names looked up by string_view without making a string: the
// game's commands, variables and keys, and the aliases a checked file
// defines.
#pragma once

#include "rules/ConsoleWords.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace velkard::check {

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
        std::transform(lower.begin(), lower.end(), lower.begin(), rules::lowerAscii);
        return lower;
    }
    static std::size_t hash(std::string_view name)
    {
        // A rotate and an exclusive or for each byte, the shortest chain of
        // steps; the multiply at the end spreads it to the top bits, which
        // pick the slot.
        std::uint64_t hash = name.size();
        for (const char c : name)
            hash = std::rotl(hash, 5) ^ static_cast<unsigned char>(rules::lowerAscii(c));
        return static_cast<std::size_t>(hash * 0x9E3779B97F4A7C15ull);
    }
    static bool same(std::string_view held, std::string_view name)
    {
        return held.size() == name.size()
            && std::equal(held.begin(), held.end(), name.begin(),
                [](char h, char c) { return h == rules::lowerAscii(c); });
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
        static const std::array<std::uint64_t, 2> key = drawKey();
        std::uint64_t hash = key[0] ^ name.size();
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < name.size(); ++i) {
            word |= std::uint64_t(static_cast<unsigned char>(rules::lowerAscii(name[i]))) << (8 * (i % 8));
            if (i % 8 == 7 || i + 1 == name.size()) {
                hash = mix(word ^ key[1], hash ^ 0x9E3779B97F4A7C15ull);
                word = 0;
            }
        }
        return static_cast<std::size_t>(mix(hash, key[0] ^ 0xA0761D6478BD642Full));
    }

private:
    static std::uint64_t mix(std::uint64_t a, std::uint64_t b)
    {
        __extension__ using Wide = unsigned __int128;
        const Wide product = Wide(a) * b;
        return std::uint64_t(product) ^ std::uint64_t(product >> 64);
    }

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
        for (std::size_t slot = Rule::hash(name) >> shift_;; slot = (slot + 1) & (slots_.size() - 1)) {
            if (slots_[slot] == 0)
                return nullptr;
            const std::string& held = names_[slots_[slot] - 1];
            if (Rule::same(held, name))
                return &held;
        }
    }
    bool contains(std::string_view name) const { return find(name) != nullptr; }

    // Adds name unless the set holds it already.
    void insert(std::string_view name)
    {
        if (contains(name))
            return;
        names_.push_back(Rule::held(name));
        if (names_.size() * 2 > slots_.size())
            rehash(std::max<std::size_t>(slots_.size() * 2, 16));
        else
            place(names_.size());
    }

private:
    void rehash(std::size_t size)
    {
        slots_.assign(size, 0);
        shift_ = 64;
        for (std::size_t n = size; n > 1; n /= 2)
            --shift_;
        for (std::size_t i = 1; i <= names_.size(); ++i)
            place(i);
    }
    void place(std::size_t index)
    {
        std::size_t slot = Rule::hash(names_[index - 1]) >> shift_;
        while (slots_[slot] != 0)
            slot = (slot + 1) & (slots_.size() - 1);
        slots_[slot] = index;
    }

    std::vector<std::string> names_;
    std::vector<std::size_t> slots_; // 1 + an index into names_; 0 for a free slot
    int shift_ = 64;
};

using FoldedNames = NameSet<FoldedName>;
using KeyedFoldedNames = NameSet<KeyedFoldedName>;

} // namespace velkard::check
