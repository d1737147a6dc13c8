#pragma once
// The slot machine's pure rules: what a spin costs on the day and what each result pays.

#include <string>

namespace slot_rules {

// Symbols on each reel ("sm_item1.png" .. "sm_item11.png"); index i shows frame i + 1.
constexpr int kSymbolCount = 11;

// The price of the next spin: 10 coins more for every spin already used today.
inline int spinPrice(int spinsToday) { return spinsToday * 10; }

// The spin button's text for that price: "FREE" for the first spin of the day.
inline std::string priceText(int spinsToday) {
    return spinsToday == 0 ? std::string("FREE") : std::to_string(spinPrice(spinsToday));
}

// Coins paid for a result: `winIndex` is the symbol of three equal ones, -1 for none.
inline int payout(int winIndex) {
    switch (winIndex) {
    case -1: return 10;
    case 3: return 40;
    case 6: return 20;
    case 7: return 80;
    case 8: return 40;
    case 9: return 10;
    case 10: return 150;
    default: return 0;
    }
}

// The picture of a result: its symbol, or "sm_item12.png" without three equal ones.
inline std::string resultFrame(int winIndex) {
    return "sm_item" + std::to_string(winIndex >= 0 ? winIndex + 1 : 12) + ".png";
}

} // namespace slot_rules
