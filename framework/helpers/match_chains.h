// How the LZ77 packers find repetitions: the earlier positions of a source, chained by a 16-bit hash of
// their first bytes, nearest first. The chains lie in session_h16lz, so only one set exists at a time.
#pragma once

#include <algorithm>

#include "framework/helpers/scratch.h"

struct LzMatch {
    int length = 0;
    int distance = 0;
};

// `hash` takes the `HashedBytes` bytes at a position. `Window`, a power of two, is the longest distance.
template <int Window, int HashedBytes, int (*hash)(ByteView)>
class MatchChains {
public:
    explicit MatchChains(ByteView bytes) : source(bytes) {
        std::fill_n(session_h16lz.begin(), HEADS + Window, -Window - 1);
    }

    bool can_match(int position) const { return position + HashedBytes <= std::ssize(source); }

    // Offers `visit` the distances of up to `limit` candidates for as long as it returns true.
    // Positions must be asked for in ascending order.
    void search(int position, int limit, auto visit) {
        for (; chained < position; ++chained) {
            link(chained) = head(chained);
            head(chained) = chained;
        }
        for (int candidate = head(position); limit-- > 0; candidate = link(candidate))
            if (position - candidate > Window || !visit(position - candidate)) return;
    }

    bool repeats(int position, int distance) const { return source[position] == source[position - distance]; }

    int match_length(int position, int distance, int longest) const {
        int length = 0;
        while (length < longest && repeats(position + length, distance)) ++length;
        return length;
    }

private:
    static constexpr int HEADS = 1 << 16;
    static_assert(HEADS + Window <= std::ssize(session_h16lz));

    i32& head(int position) const { return session_h16lz[hash(source.subspan(position, HashedBytes))]; }
    static i32& link(int position) { return session_h16lz[HEADS + (position & (Window - 1))]; }

    ByteView source;
    int chained = 0; // the first position that is in no chain yet
};
