/*
 * Tells for each strip of a history whether it meets all the criteria set in a filter.
 * StripsPassing folds the filter's texts once, works out each strip's state from its control, note
 * and corrective action, and joins the criteria. Names and notes are compared through
 * SearchFolded, which walks UTF-8 bytes and asks FoldedVowel about the accented ones.
 */
#include "control/strip_filter.h"

#include <cstddef>

#include "control/qc_log.h"

namespace densilab {
namespace {

// The blanks around a name typed or stored are no part of it.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  // Text of blanks only ends here; substr would throw on npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The Latin-1 letter U+00C0..U+00FF (its second UTF-8 byte after 0xC3, as
// 0x80..0xBF) folded: lower case, a vowel without its accent; 0 for one
// kept as it is (ñ, ç, ß...).
char FoldedVowel(unsigned char second) {
  // Small letters lie 0x20 above their capitals, except at 0x97, the multiplication sign. É ends
  // in 0x89, becomes 0xA9 and folds to e.
  const unsigned char lower = second >= 0x80 && second <= 0x9E && second != 0x97 ? second + 0x20 : second;
  if (lower >= 0xA0 && lower <= 0xA5) return 'a';
  if (lower >= 0xA8 && lower <= 0xAB) return 'e';
  if (lower >= 0xAC && lower <= 0xAF) return 'i';
  if (lower >= 0xB2 && lower <= 0xB6) return 'o';
  if (lower >= 0xB9 && lower <= 0xBC) return 'u';
  return 0;
}

}  // namespace

bool StripFilter::Empty() const {
  // A name of blanks counts as unset, but the note text is not trimmed, so a single space is a
  // criterion.
  return !attention && !needsAction && !withoutNote && !flagged && !setAside && Trimmed(operatorName).empty() &&
         noteText.empty();
}

std::string SearchFolded(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (c == 0xC3 && i + 1 < text.size()) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if (const char vowel = FoldedVowel(second)) {
        out += vowel;
      } else {
        out += static_cast<char>(c);
        // Ñ, Ç and the other capitals of the block as their small letter.
        out += static_cast<char>(second >= 0x80 && second <= 0x9E && second != 0x97 ? second + 0x20 : second);
      }
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::vector<bool> StripsPassing(const ProcessorHistory& history, const StripFilter& filter) {
  std::vector<bool> passing(history.strips.size(), true);
  if (filter.Empty()) return passing;
  const std::vector<StripAction> actions = CorrectiveActions(history);
  const std::string who = SearchFolded(Trimmed(filter.operatorName));
  const std::string text = SearchFolded(filter.noteText);
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    const StripRecord& strip = history.strips[i];
    const std::optional<StripControl>& control = history.control[i];
    const bool needsAction = NeedsAction(history, i);
    const bool flagged = !strip.Excluded() && control && control->Trend();
    const bool noted = !strip.note.empty();
    // A note settles a run rule flag, but a strip that needs action also has to have its action
    // closed.
    const bool attention = !strip.Excluded() && ((needsAction && (!noted || actions[i].open)) || (flagged && !noted));
    // A criterion that is not set makes its part true. The name must match whole, so "ana" finds
    // "Ana" but not "Ana María", while the note text may stand anywhere in the note.
    passing[i] = (!filter.attention || attention) && (!filter.needsAction || needsAction) &&
                 (!filter.withoutNote || !noted) && (!filter.flagged || flagged) &&
                 (!filter.setAside || strip.Excluded()) &&
                 (who.empty() || SearchFolded(Trimmed(strip.operatorName)) == who) &&
                 (text.empty() || SearchFolded(strip.note).find(text) != std::string::npos);
  }
  return passing;
}

}  // namespace densilab
