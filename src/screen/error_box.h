#pragma once
// The box exit of the screen routines' error handlers: the message just recorded in LastMsg is
// traced and shown with the information icon, titled with the trapped error's description, and
// the answer is kept in MsgAnswer.
#include "platform/message_box.h"
#include "services/errors.h"
#include "services/message_box.h"
#include "services/trace.h"

namespace screen {

inline void ReportErrorInBox() {
    services::ErrorState& e = services::errorState();
    services::fnDebug(e.LastMsg);
    e.MsgAnswer =
        services::MyMsgBox(e.LastMsg, platform::box::Information, e.ErrDesc, services::ReportColour)
            .value_or(0);
}

}  // namespace screen
