#include "data/CaseInsensitiveKey.h"

#include <QChar>

#include <array>
#include <cstring>
#include <utility>

namespace {

// The folded form of one unit that is not a surrogate; what QString's
// case-insensitive comparison compares for it.
char16_t foldedUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
    return char16_t(QChar::toCaseFolded(char32_t(unit)));
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

CaseInsensitiveKey::CaseInsensitiveKey(QStringView text, quint32 tag)
    : m_tag(tag), m_shortSize(quint8(std::min(text.size(), qsizetype(255))))
{
    // Units are 16 bits, so eight of them packed from the top order as the
    // texts do; a shorter text has zeros there, which a unit 0 ties with.
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < 8; ++i) {
        const char16_t unit = i < size ? text[i].unicode() : 0;
        m_headOrders = m_headOrders && !QChar::isSurrogate(unit);
        m_head[i / 4] = (m_head[i / 4] << 16) | foldedUnit(unit);
    }
}

int CaseInsensitiveKey::compareTexts(const CaseInsensitiveKey &a, QStringView textA, const CaseInsensitiveKey &b,
                                     QStringView textB)
{
    if (!a.m_headOrders || !b.m_headOrders)
        return textA.compare(textB, Qt::CaseInsensitive);
    // Equal heads: the units both texts have among the first eight are the
    // same once folded, and the rest begins at a code point in both.
    const qsizetype common = std::min(textA.size(), textB.size());
    const qsizetype rest = std::min(qsizetype(8), common);
    const QChar *unitsA = textA.data();
    const QChar *unitsB = textB.data();
    // Texts compared in a sort share long stretches as they are, which are
    // passed four units at a time; only units that differ need folding.
    for (qsizetype i = rest; i < common; ++i) {
        while (i + 4 <= common && std::memcmp(unitsA + i, unitsB + i, 4 * sizeof(QChar)) == 0)
            i += 4;
        if (i == common)
            break;
        const char16_t unitA = unitsA[i].unicode();
        const char16_t unitB = unitsB[i].unicode();
        if (unitA == unitB)
            continue;
        if (QChar::isSurrogate(unitA) || QChar::isSurrogate(unitB))
            return sign(textA.sliced(rest).compare(textB.sliced(rest), Qt::CaseInsensitive));
        const char16_t foldedA = foldedUnit(unitA);
        const char16_t foldedB = foldedUnit(unitB);
        if (foldedA != foldedB)
            return foldedA < foldedB ? -1 : 1;
    }
    return textA.size() < textB.size() ? -1 : textA.size() > textB.size() ? 1 : 0;
}

bool CaseInsensitiveKey::sortByHeads(std::vector<CaseInsensitiveKey> &keys)
{
    // Least significant byte first, each pass keeping the order of the one
    // before; a byte all heads share needs no pass.
    constexpr int Bytes = 16;
    const auto byteOf = [](const CaseInsensitiveKey &key, int byte) {
        return unsigned(byte < 8 ? key.m_head[1] >> (8 * byte) : key.m_head[0] >> (8 * (byte - 8))) & 0xFFu;
    };
    std::array<std::array<std::size_t, 256>, Bytes> counts{};
    for (const CaseInsensitiveKey &key : keys) {
        if (!key.m_headOrders)
            return false;
        for (int byte = 0; byte < Bytes; ++byte)
            ++counts[byte][byteOf(key, byte)];
    }
    std::vector<CaseInsensitiveKey> spare(keys.size());
    for (int byte = 0; byte < Bytes; ++byte) {
        std::array<std::size_t, 256> &next = counts[byte];
        if (std::find(next.begin(), next.end(), keys.size()) != next.end())
            continue;
        std::size_t place = 0;
        for (std::size_t &count : next)
            place += std::exchange(count, place);
        for (const CaseInsensitiveKey &key : keys)
            spare[next[byteOf(key, byte)]++] = key;
        keys.swap(spare);
    }
    return true;
}

bool CaseInsensitiveKey::sortRun(Texted *begin, Texted *end, qsizetype offset)
{
    qsizetype longest = 0;
    bool unitsOrder = true;
    for (Texted *texted = begin; texted != end; ++texted) {
        const qsizetype size = texted->text.size();
        longest = std::max(longest, size);
        texted->units = 0;
        for (qsizetype i = offset; i < offset + 8; ++i) {
            const char16_t unit = i < size ? texted->text[i].unicode() : 0;
            unitsOrder = unitsOrder && !QChar::isSurrogate(unit);
            texted->units = (texted->units << 16) | foldedUnit(unit);
        }
    }
    if (longest <= offset) {
        // Equal up to where they end: the shorter text comes first, and texts
        // of one size are equal.
        const auto shorter = [](const Texted &a, const Texted &b) { return a.text.size() < b.text.size(); };
        std::sort(begin, end, shorter);
        return std::adjacent_find(begin, end, [](const Texted &a, const Texted &b) {
                   return a.text.size() == b.text.size();
               }) == end;
    }
    if (!unitsOrder) {
        std::sort(begin, end, [](const Texted &a, const Texted &b) {
            return compareTexts(a.key, a.text, b.key, b.text) < 0;
        });
        return std::adjacent_find(begin, end, [](const Texted &a, const Texted &b) {
                   return compareTexts(a.key, a.text, b.key, b.text) == 0;
               }) == end;
    }
    std::sort(begin, end, [](const Texted &a, const Texted &b) { return a.units < b.units; });
    bool distinct = true;
    for (Texted *first = begin; first != end;) {
        Texted *const last = std::find_if(first + 1, end, [first](const Texted &t) { return t.units != first->units; });
        if (last - first > 1)
            distinct = sortRun(first, last, offset + 8) && distinct;
        first = last;
    }
    return distinct;
}
