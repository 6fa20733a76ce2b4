#include "services/Cursor.h"

#include "services/UiServices.h"

namespace Cursor {
void setWait()
{
    if (hasUiServices())
        ui().setCursor(CursorShape::Wait);
}

void setStandard()
{
    if (hasUiServices())
        ui().setCursor(CursorShape::Standard);
}

void setFinger()
{
    if (hasUiServices())
        ui().setCursor(CursorShape::Finger);
}
} // namespace Cursor
