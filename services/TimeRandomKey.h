#pragma once

#include <QDateTime>
#include <QString>

// 14 digits: year (4), month, day, hour 0-23, minute, second (2 each).
QString timeStampDigits(const QDateTime &moment);

// 20 digits: local date and time (yyyyMMddhhmmss, clock taken once) and a
// random number from 1 to 999999 written with six digits.
QString funMakeTimeRandomKey();
