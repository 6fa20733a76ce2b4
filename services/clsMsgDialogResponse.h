#pragma once

// The answer of one message dialog: the field of the button that closed it is
// true; all false when it closed otherwise.
class clsMsgDialogResponse {
public:
    bool ActionButton = false;
    bool AlternateActionButton = false;
    bool CancelButton = false;
};
