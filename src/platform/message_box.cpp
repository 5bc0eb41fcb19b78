#include "platform/message_box.h"

#include <iostream>

#include "platform/seams.h"

namespace platform {

namespace {
bool IsYesNo(int style) { return (style & box::ButtonMask) == box::YesNo; }
}  // namespace

int ConsoleMessageBoxes::Show(const MessageBoxRequest& request) {
    std::cerr << "[" << request.title.value_or("Corvantix") << "] " << request.prompt << "\n";
    if (!IsYesNo(request.style)) {
        std::cerr << "(press Enter) ";
        std::string line;
        std::getline(std::cin, line);
        return box::AnswerOk;
    }
    for (std::string line;;) {
        std::cerr << "(y/n) ";
        // Without input nobody can ever answer; ending here is not the same as a No answer.
        if (!std::getline(std::cin, line)) {
            std::cerr << "\nNo answer can be read; the program ends.\n";
            EndProcess(EndPath::Immediate);
        }
        if (line == "y" || line == "Y") return box::AnswerYes;
        if (line == "n" || line == "N") return box::AnswerNo;
    }
}

ScriptedMessageBoxes& ScriptedMessageBoxes::Expect(int answer, std::string prompt_contains,
                                                   std::function<void()> while_up) {
    expected_.push_back({answer, std::move(prompt_contains), std::move(while_up)});
    return *this;
}

int ScriptedMessageBoxes::Show(const MessageBoxRequest& request) {
    shown_.push_back(request);
    const int fallback = IsYesNo(request.style) ? box::AnswerYes : box::AnswerOk;
    if (expected_.empty()) {
        if (on_unexpected_) on_unexpected_("unexpected message box: " + request.prompt);
        return fallback;
    }
    Expected next = std::move(expected_.front());
    expected_.pop_front();
    if (request.prompt.find(next.prompt_contains) == std::string::npos) {
        if (on_unexpected_)
            on_unexpected_("message box \"" + request.prompt + "\" does not contain \"" +
                           next.prompt_contains + "\"");
        return fallback;
    }
    if (next.while_up) next.while_up();
    return next.answer;
}

}  // namespace platform
