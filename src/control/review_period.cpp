/*
 * Counts what a span of days holds and decides whether a signature over it can be accepted.
 * ContentsOf does the counting, and SigningRefusal takes that result as an argument, so the caller
 * must count the same history and days that the signature names. A refusal is returned as text,
 * the first that applies, and an empty string means none does.
 */
#include "control/review_period.h"

#include <algorithm>

#include "control/qc_log.h"

namespace densilab {
namespace {

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

PeriodContents ContentsOf(const ProcessorHistory& history, const std::string& fromDay, const std::string& toDay,
                          const std::string& today) {
  PeriodContents out;
  for (const StripRecord& strip : history.strips) {
    if (strip.Day() >= fromDay && strip.Day() <= toDay) ++out.strips;
  }
  const std::vector<StripAction> actions = CorrectiveActions(history);
  for (std::size_t i : StripsNeedingAction(history, fromDay, toDay)) {
    ++out.needingAction;
    if (!actions[i].noted) ++out.withoutAction;
  }
  out.missingDays = int(MissingDays(history, fromDay, std::min(toDay, today)).size());
  return out;
}

std::string ShownDay(const std::string& day) {
  // A text under ten characters comes back unchanged, and anything after the tenth is dropped, so
  // a full date and time can be passed too.
  if (day.size() < 10) return day;
  return day.substr(8, 2) + "/" + day.substr(5, 2) + "/" + day.substr(0, 4);
}

std::string SignerRefusal(const SignatureRecord& signature, const std::string& today) {
  if (Blank(signature.name)) return "falta el nombre de quien firma";
  // A period ending today passes; later end days are refused.
  if (signature.toDay > today) {
    return "el periodo del " + ShownDay(signature.fromDay) + " al " + ShownDay(signature.toDay) +
           " no ha terminado (hoy es " + ShownDay(today) + "): solo se firma lo que ya ha pasado";
  }
  return {};
}

std::string SigningRefusal(const ProcessorHistory& history, const SignatureRecord& signature,
                           const PeriodContents& contents, const std::string& today) {
  if (std::string refusal = SignerRefusal(signature, today); !refusal.empty()) return refusal;
  const std::string& name = history.processor.name;
  const std::string period = "del " + ShownDay(signature.fromDay) + " al " + ShownDay(signature.toDay);
  // Has to come before front() and back(), which are undefined on an empty container.
  if (history.strips.empty()) return name + " no tiene ninguna tira: no hay nada que firmar";
  const std::string first = history.strips.front().Day();
  const std::string last = history.strips.back().Day();
  if (signature.toDay < first || signature.fromDay > last) {
    return "el periodo " + period + " queda fuera del registro de " + name + ", que va del " + ShownDay(first) +
           " al " + ShownDay(last);
  }
  // Reached by a period inside the record that falls in a gap between strips; one with its days
  // reversed can also arrive here, as ContentsOf counts nothing in it.
  if (contents.strips == 0) return name + " no tiene ninguna tira " + period + ": no hay nada que firmar";
  // No strip without action, a meaning other than Approved, or a comment with more than whitespace
  // is each enough to let the signature through.
  if (signature.meaning == SignatureMeaning::Approved && contents.withoutAction > 0 && Blank(signature.comment)) {
    return name + " tiene " + std::to_string(contents.withoutAction) +
           (contents.withoutAction == 1 ? " tira " : " tiras ") + period +
           (contents.withoutAction == 1 ? " que necesita acción y no la tiene registrada"
                                        : " que necesitan acción y no la tienen registrada") +
           ": se puede firmar «revisado», o «aprobado» con un "
           "comentario que diga por qué";
  }
  return {};
}

}  // namespace densilab
