#include "services/TimeRandomKey.h"

#include "services/Numbers.h"
#include "services/UiServices.h"

#include <QDateTime>

QString funMakeTimeRandomKey()
{
    // One reading of the clock, so that the date and the time belong together.
    const QDateTime now = ui().currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return zeroPadded(date.year(), 4) + zeroPadded(date.month(), 2) + zeroPadded(date.day(), 2)
           + zeroPadded(time.hour(), 2) + zeroPadded(time.minute(), 2) + zeroPadded(time.second(), 2)
           + zeroPadded(ui().randomBetween(1, 999999), 6);
}
