// Host::Culture: a language's number symbols (separators, group sizes, percent and currency signs),
// for the few texts formatted for the player's language; the formatter's default is the invariant
// one. Read from any thread; set the current culture on the main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Host {

struct Culture {
    std::string Name;  // "" for the invariant culture
    std::string DecimalSeparator = ".";
    std::string GroupSeparator = ",";
    // Sizes of the digit groups from the decimal point leftwards; the last size repeats, a 0 ends grouping.
    std::vector<int> GroupSizes = {3};
    std::string NegativeSign = "-";
    std::string PercentSymbol = "%";
    std::string PerMilleSymbol = "\xE2\x80\xB0";  // U+2030
    std::string CurrencySymbol = "\xC2\xA4";      // U+00A4
    std::string NaNSymbol = "NaN";
    std::string PositiveInfinitySymbol = "Infinity";
    std::string NegativeInfinitySymbol = "-Infinity";
    int NumberDecimalDigits = 2;    // default precision of "F" and "N"
    int PercentDecimalDigits = 2;   // of "P"
    int CurrencyDecimalDigits = 2;  // of "C"
    // 0 "¤n", 1 "n¤", 2 "¤ n", 3 "n ¤".
    int CurrencyPositivePattern = 0;
    // 0 "(¤n)"; 1 the minus sign before the positive form.
    int CurrencyNegativePattern = 0;
    // 0 "n %", 1 "n%", 2 "%n"; negative values put the minus sign first.
    int PercentPositivePattern = 0;

    static const Culture& Invariant();
    // The culture the game formats for its language; the invariant culture until one is set.
    static std::shared_ptr<const Culture> Current();
    static void SetCurrent(Culture culture);
};

}  // namespace Host
