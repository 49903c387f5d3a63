#pragma once

#include <deque>
#include <vector>

#include "strip/message_service.h"

namespace densilab::testing {

// Records every message box and answers as told: questions take the next
// queued answer (Yes when none is queued), exclamations are acknowledged.
class FakeMessages : public MessageService {
 public:
  MessageAnswer Show(const Message& message) override {
    shown.push_back(message);
    if (message.icon != MessageIcon::Question) return MessageAnswer::Ok;
    if (answers.empty()) return MessageAnswer::Yes;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<Message> shown;
  std::deque<MessageAnswer> answers;
};

}  // namespace densilab::testing
