#pragma once
// The mouse cursor is a state, not Qt's override stack: each call sets it.

namespace Cursor {
void setWait();
void setStandard();
void setFinger();
} // namespace Cursor
