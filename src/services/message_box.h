#pragma once
// The application's message box and window helpers. While a box is up the form it belongs to
// (the main form unless another is given) shows a signal colour; afterwards it gets back the
// colour and caption the main form had when its load finished.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms.h"

namespace services {

// Shows Prompt with Buttons (missing: 16, critical icon and OK) and Title (missing: the
// platform's default title). Returns the answer, or nothing when the box failed.
std::optional<int> MyMsgBox(const std::string& Prompt, std::optional<int> Buttons,
                            std::optional<std::string> Title, int32_t BackColour,
                            std::optional<std::string> Caption = std::nullopt,
                            platform::Form* Frm = nullptr);

// A notice: the message becomes LastMsg and is shown in the application's box (OK with the
// critical icon unless other buttons are given; the platform's title unless another is given),
// the main form red while it is up. The answer goes to MsgAnswer (0 when the box failed) and is
// returned.
int Notice(const std::string& Message, std::optional<int> Buttons = std::nullopt,
           std::optional<std::string> Title = std::nullopt);

void SetFormTopMost(platform::Form& Frm);
void SetFormNotTopMost(platform::Form& Frm);

// For a form's query-unload event: hides the form instead of closing it when the user or the
// system closes it. Returns the new Cancel, also written into the caller's Cancel.
int16_t QueryUnloadHide(platform::Form& Frm, int UnloadMode, int16_t& Cancel);

}  // namespace services
