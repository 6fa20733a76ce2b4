#pragma once
// Numbers read from and written as text, independent of the locale.

#include <QString>
#include <QStringView>

// The leading whole number of a text: an optional sign and digits, no
// whitespace skipped; 0 when the text does not begin with one ("005" -> 5).
// Saturates instead of overflowing.
qint64 numericValue(QStringView text);
// As numericValue, with an optional fraction ("600.5" -> 600.5).
double numericValueReal(QStringView text);
// No leading zeros, no grouping, "-" when negative.
QString decimalText(qint64 value);
// Zero-padded to at least `width` digits (the "0000" and "00000" patterns).
QString zeroPadded(qint64 value, int width);
