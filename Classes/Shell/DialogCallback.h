#pragma once

// Receives the answer of a modal dialog; `userData` is what the dialog was created with.
class DialogCallback {
public:
    virtual ~DialogCallback() = default;
    virtual void onNegativeClick(void* userData) = 0;
    virtual void onPositiveClick(void* userData) = 0;
};
