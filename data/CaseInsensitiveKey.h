#pragma once
// A text's sort key for many case-insensitive comparisons, as a sort makes
// them: each comparison gives the sign of QString::compare(a, b,
// Qt::CaseInsensitive), independent of the locale. A key holds the text's
// first eight units folded, which decide most comparisons, and no copy of
// the text: where the first units tie, the comparison reads the texts
// themselves, folding the units that differ.

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <algorithm>
#include <vector>

class CaseInsensitiveKey {
public:
    CaseInsensitiveKey() = default;
    // The key of `text`, with `tag`, a number of the caller's own that the
    // key carries along (a sort's row, say).
    explicit CaseInsensitiveKey(QStringView text, quint32 tag = 0);

    quint32 tag() const { return m_tag; }

    // Negative, zero or positive as QString::compare(textOf(a), textOf(b),
    // Qt::CaseInsensitive), where textOf(key) gives the text of the key.
    template <typename TextOf>
    static int compare(const CaseInsensitiveKey &a, const CaseInsensitiveKey &b, const TextOf &textOf)
    {
        if (a.m_headOrders && b.m_headOrders) {
            if (a.m_head[0] != b.m_head[0])
                return a.m_head[0] < b.m_head[0] ? -1 : 1;
            if (a.m_head[1] != b.m_head[1])
                return a.m_head[1] < b.m_head[1] ? -1 : 1;
            // Both within their heads: the shorter text comes first.
            if (a.m_shortSize <= 8 && b.m_shortSize <= 8)
                return a.m_shortSize < b.m_shortSize ? -1 : a.m_shortSize > b.m_shortSize ? 1 : 0;
        }
        return compareTexts(a, textOf(a), b, textOf(b));
    }

    // Sorts `keys` ascending as compare() orders them; keys that compare
    // equal end in no particular order. True when no two keys compare
    // equal.
    template <typename TextOf>
    static bool sort(std::vector<CaseInsensitiveKey> &keys, const TextOf &textOf);

private:
    struct Texted;

    // The keys in the order of their heads, by the heads' bytes; false (and
    // the keys as they were) when some key's head does not order it.
    static bool sortByHeads(std::vector<CaseInsensitiveKey> &keys);
    // Sorts keys whose texts share their first `offset` folded units by the
    // next eight, and so on; true when no two texts are equal.
    static bool sortRun(Texted *begin, Texted *end, qsizetype offset);
    static int compareTexts(const CaseInsensitiveKey &a, QStringView textA, const CaseInsensitiveKey &b,
                            QStringView textB);

    // The first eight folded units, four to a word, the first in the top bits.
    quint64 m_head[2] = {0, 0};
    quint32 m_tag = 0;
    // No surrogate among the first eight units, so that the head orders the
    // text (a surrogate pair folds and compares as one code point).
    bool m_headOrders = true;
    // The text's size up to 255; more counts as 255.
    quint8 m_shortSize = 0;
};

// A key in a run of equal heads, with its text and the folded units of the
// text the run is sorted by.
struct CaseInsensitiveKey::Texted {
    CaseInsensitiveKey key;
    QStringView text;
    unsigned __int128 units = 0;
};

template <typename TextOf>
bool CaseInsensitiveKey::sort(std::vector<CaseInsensitiveKey> &keys, const TextOf &textOf)
{
    const auto compareKeys = [&textOf](const CaseInsensitiveKey &a, const CaseInsensitiveKey &b) {
        return compare(a, b, textOf);
    };
    if (!sortByHeads(keys)) {
        std::sort(keys.begin(), keys.end(), [&](const auto &a, const auto &b) { return compareKeys(a, b) < 0; });
        return std::adjacent_find(keys.begin(), keys.end(),
                                  [&](const auto &a, const auto &b) { return compareKeys(a, b) == 0; })
               == keys.end();
    }
    // Only keys with the same first units are left to order among
    // themselves, by their texts, which are looked up once for each.
    bool distinct = true;
    std::vector<Texted> run;
    for (auto first = keys.begin(); first != keys.end();) {
        const auto end = std::find_if(first + 1, keys.end(), [&first](const CaseInsensitiveKey &key) {
            return key.m_head[0] != first->m_head[0] || key.m_head[1] != first->m_head[1];
        });
        const auto withinHead = [](const CaseInsensitiveKey &key) { return key.m_shortSize <= 8; };
        if (end - first > 1 && std::all_of(first, end, withinHead)) {
            // Equal up to where they end: the shorter text comes first,
            // and texts of one size are equal.
            const auto size = [](const CaseInsensitiveKey &key) { return key.m_shortSize; };
            std::sort(first, end, [&size](const auto &a, const auto &b) { return size(a) < size(b); });
            distinct = distinct && std::adjacent_find(first, end, [&size](const auto &a, const auto &b) {
                                       return size(a) == size(b);
                                   }) == end;
        } else if (end - first > 1) {
            run.clear();
            for (auto key = first; key != end; ++key)
                run.push_back({*key, textOf(*key)});
            distinct = sortRun(run.data(), run.data() + run.size(), 8) && distinct;
            std::transform(run.begin(), run.end(), first, [](const auto &texted) { return texted.key; });
        }
        first = end;
    }
    return distinct;
}
