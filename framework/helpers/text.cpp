// Comparing without regard to case, and matching wildcards.
#include "framework/helpers/text.h"

#include "framework/helpers/types.h"

int compare_ignoring_case(std::string_view left, std::string_view right) {
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i)
        if (const int difference = lcase(u8(left[i])) - lcase(u8(right[i]))) return difference;
    return (left.size() > right.size()) - (left.size() < right.size());
}

bool globbing(std::string_view pattern, std::string_view name, bool fold_case) {
    const auto matches = [fold_case](char wanted, char found) {
        return wanted == '?' || (fold_case ? ucase(wanted) == ucase(found) : wanted == found);
    };
    // A mismatch lets the last star take one more character. Earlier stars never need to.
    bool star_seen = false;
    std::string_view pattern_after_star;
    std::string_view name_after_star;
    while (!name.empty()) {
        if (pattern.starts_with('*')) {
            pattern.remove_prefix(1);
            star_seen = true;
            pattern_after_star = pattern;
            name_after_star = name;
        } else if (!pattern.empty() && matches(pattern.front(), name.front())) {
            pattern.remove_prefix(1);
            name.remove_prefix(1);
        } else if (star_seen) {
            name_after_star.remove_prefix(1);
            pattern = pattern_after_star;
            name = name_after_star;
        } else {
            return false;
        }
    }
    return pattern.find_first_not_of('*') == pattern.npos;
}

int multiglobbing(std::string_view patterns, std::string_view name, bool fold_case) {
    for (int position = 1;; ++position) {
        const std::size_t end = patterns.find(';');
        if (globbing(patterns.substr(0, end), name, fold_case)) return position;
        if (end == patterns.npos) return 0;
        patterns.remove_prefix(end + 1);
    }
}
