#pragma once
// A text folded once for many case-insensitive comparisons, as a sort makes
// them: each comparison gives the sign of QString::compare(a, b,
// Qt::CaseInsensitive) without folding both texts again, independent of the
// locale.

#include <QString>
#include <QtGlobal>

class CaseInsensitiveKey {
public:
    CaseInsensitiveKey() = default;
    explicit CaseInsensitiveKey(const QString &text);

    // Negative, zero or positive as QString::compare(a, b, Qt::CaseInsensitive).
    static int compare(const CaseInsensitiveKey &a, const CaseInsensitiveKey &b)
    {
        if (a.m_simple && b.m_simple) {
            if (a.m_head[0] != b.m_head[0])
                return a.m_head[0] < b.m_head[0] ? -1 : 1;
            if (a.m_head[1] != b.m_head[1])
                return a.m_head[1] < b.m_head[1] ? -1 : 1;
        }
        return compareTexts(a, b);
    }

private:
    static int compareTexts(const CaseInsensitiveKey &a, const CaseInsensitiveKey &b);

    // The first eight folded units, four to a word, the first in the top bits.
    quint64 m_head[2] = {0, 0};
    // Each UTF-16 unit folded as QString::compare folds it; for a text with
    // surrogates (not simple) the text as given.
    QString m_text;
    bool m_simple = true;
};
