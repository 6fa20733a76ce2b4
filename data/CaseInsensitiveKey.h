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
    static int compare(const CaseInsensitiveKey &a, const CaseInsensitiveKey &b);

private:
    QString m_text;       // as given
    QString m_folded;     // each UTF-16 unit folded as QString::compare folds it
    quint64 m_head = 0;   // the first four folded units, the first in the top bits
    bool m_simple = true; // no surrogates: m_folded decides
};
