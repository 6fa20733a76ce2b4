#include "services/TimeRandomKey.h"

#include "services/Numbers.h"
#include "services/UiServices.h"

QString timeStampDigits(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    return zeroPadded(date.year(), 4) + zeroPadded(date.month(), 2) + zeroPadded(date.day(), 2)
           + zeroPadded(time.hour(), 2) + zeroPadded(time.minute(), 2) + zeroPadded(time.second(), 2);
}

QString funMakeTimeRandomKey()
{
    // One reading of the clock, so that the date and the time belong together.
    return timeStampDigits(ui().currentDateTime()) + zeroPadded(ui().randomBetween(1, 999999), 6);
}
