#pragma once
// KeyOrder: the order of std::string's operator< (byte by byte as unsigned char, then the
// shorter first) for maps keyed by text, made transparent so a lookup with a literal or a
// string_view builds no std::string. The keys of a cell's objects and attributes are short
// and mostly differ in their first letter, so the inline loop beats a call to memcmp.

#include <cstddef>
#include <string_view>

struct KeyOrder {
    using is_transparent = void;

    bool operator()(std::string_view a, std::string_view b) const noexcept {
        const std::size_t common = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < common; ++i) {
            const auto x = static_cast<unsigned char>(a[i]);
            const auto y = static_cast<unsigned char>(b[i]);
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
};
