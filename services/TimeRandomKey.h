#pragma once

#include <QString>

// 20 digits: local date and time (yyyyMMddhhmmss, clock taken once) and a
// random number from 1 to 999999 written with six digits.
QString funMakeTimeRandomKey();
