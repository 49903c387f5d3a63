#pragma once

#include <string>

namespace densilab {

enum class MessageIcon {
  Exclamation,  // with an OK button
  Question,     // with Yes and No, Yes the default
};

enum class MessageAnswer { Ok, Yes, No };

struct Message {
  std::string text;
  std::string title;
  MessageIcon icon = MessageIcon::Exclamation;
  friend bool operator==(const Message&, const Message&) = default;
};

// The modal message box: nothing else runs until it is answered.
class MessageService {
 public:
  virtual ~MessageService() = default;
  virtual MessageAnswer Show(const Message& message) = 0;
};

}  // namespace densilab
