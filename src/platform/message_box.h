#pragma once
// Modal message boxes: a prompt, a style number (buttons plus icon), an optional title and the
// answer. Style and answer numbers are the platform's own, which the callers compare.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace box {
inline constexpr int OkOnly = 0;
inline constexpr int YesNo = 4;
inline constexpr int Critical = 16;
inline constexpr int Information = 64;
inline constexpr int ButtonMask = 7;

inline constexpr int AnswerOk = 1;
inline constexpr int AnswerCancel = 2;
inline constexpr int AnswerYes = 6;
inline constexpr int AnswerNo = 7;
}  // namespace box

struct MessageBoxRequest {
    std::string prompt;
    int style = box::OkOnly;
    std::optional<std::string> title;  // none: the platform's default application title
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box and waits for the answer. A Yes/No box answers only Yes or No: Escape or
    // closing the box does not count as an answer.
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// Boxes on the terminal, for runs without a window system: the prompt goes to stderr and the
// answer is read from stdin. A Yes/No box asks again until it gets y or n; when the input has
// ended, nobody can answer and the program ends.
class ConsoleMessageBoxes final : public MessageBoxes {
public:
    int Show(const MessageBoxRequest& request) override;
};

// Boxes answered from a script, for tests. Each expected box gives its answer, optionally a text
// its prompt must contain and an action to run while it is up. Every box shown is recorded. A box
// that nobody expected, or whose prompt does not match, goes to the unexpected handler (the test
// support turns it into a test failure) and is answered OK, or Yes on a Yes/No box.
class ScriptedMessageBoxes final : public MessageBoxes {
public:
    struct Expected {
        int answer = box::AnswerOk;
        std::string prompt_contains;
        std::function<void()> while_up;
    };
    using UnexpectedHandler = std::function<void(const std::string& why)>;

    explicit ScriptedMessageBoxes(UnexpectedHandler on_unexpected = nullptr)
        : on_unexpected_(std::move(on_unexpected)) {}

    ScriptedMessageBoxes& Expect(int answer, std::string prompt_contains = "",
                                 std::function<void()> while_up = nullptr);
    int Show(const MessageBoxRequest& request) override;

    const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
    size_t Pending() const { return expected_.size(); }

private:
    UnexpectedHandler on_unexpected_;
    std::deque<Expected> expected_;
    std::vector<MessageBoxRequest> shown_;
};

}  // namespace platform
