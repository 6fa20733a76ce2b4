#include "data/CaseInsensitiveKey.h"

#include <QChar>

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

CaseInsensitiveKey::CaseInsensitiveKey(const QString &text) : m_text(text), m_folded(text)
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
            break;
        }
        if (folded != unit) {
            if (!out)
                out = m_folded.data();
            out[i] = QChar(char16_t(folded));
        }
    }
    if (!m_simple) {
        m_folded.clear();
        return;
    }
    // Units are 16 bits, so four of them packed from the top order as the
    // texts do; a shorter text has zeros there, which a unit 0 ties with.
    for (qsizetype i = 0; i < 4; ++i)
        m_head = (m_head << 16) | (i < size ? quint64(m_folded.at(i).unicode()) : 0);
}

int CaseInsensitiveKey::compare(const CaseInsensitiveKey &a, const CaseInsensitiveKey &b)
{
    if (!a.m_simple || !b.m_simple)
        return QString::compare(a.m_text, b.m_text, Qt::CaseInsensitive);
    if (a.m_head != b.m_head)
        return a.m_head < b.m_head ? -1 : 1;
    return QStringView(a.m_folded).compare(QStringView(b.m_folded), Qt::CaseSensitive);
}
