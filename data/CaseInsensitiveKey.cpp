#include "data/CaseInsensitiveKey.h"

#include <QChar>

#include <algorithm>

namespace {

// The folded form of one unit that is not a surrogate; what QString's
// case-insensitive comparison compares for it.
char32_t foldedUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? char32_t(unit + (u'a' - u'A')) : char32_t(unit);
    return QChar::toCaseFolded(char32_t(unit));
}

} // namespace

CaseInsensitiveKey::CaseInsensitiveKey(const QString &text) : m_text(text)
{
    const qsizetype size = text.size();
    const QChar *units = text.constData();
    QChar *out = nullptr; // the folded copy, made at the first unit that changes
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i].unicode();
        // Paired surrogates fold as one code point; such texts compare as
        // they are, which is rare enough to cost nothing.
        const char32_t folded = QChar::isSurrogate(unit) ? 0x10000 : foldedUnit(unit);
        if (folded > 0xFFFF) {
            m_simple = false;
            m_text = text;
            return;
        }
        if (folded != unit) {
            if (!out)
                out = m_text.data();
            out[i] = QChar(char16_t(folded));
        }
    }
    // Units are 16 bits, so eight of them packed from the top order as the
    // texts do; a shorter text has zeros there, which a unit 0 ties with.
    const QChar *folded = m_text.constData();
    for (qsizetype i = 0; i < 8; ++i)
        m_head[i / 4] = (m_head[i / 4] << 16) | (i < size ? quint64(folded[i].unicode()) : 0);
}

int CaseInsensitiveKey::compareTexts(const CaseInsensitiveKey &a, const CaseInsensitiveKey &b)
{
    if (a.m_simple && b.m_simple) {
        // Equal heads: the units both texts have among the first eight are
        // the same.
        const qsizetype same = std::min({qsizetype(8), a.m_text.size(), b.m_text.size()});
        return QStringView(a.m_text).sliced(same).compare(QStringView(b.m_text).sliced(same), Qt::CaseSensitive);
    }
    // A simple key's folded text compares case-insensitively as its text
    // does: folding a folded unit changes nothing.
    return QString::compare(a.m_text, b.m_text, Qt::CaseInsensitive);
}
