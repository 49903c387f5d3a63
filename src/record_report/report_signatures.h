#pragma once

#include <QDate>
#include <map>
#include <vector>

#include "control/signed_changes.h"

namespace densilab {

class ReportPage;

// The signatures a report prints, by processor: each with the change-log
// rows that changed its period after it was signed.
using ReportSignatures = std::map<RecordId, std::vector<SignatureReview>>;

// The signatures whose period shares a day with the report's, in the order
// signed.
std::vector<const SignatureReview*> SignaturesOfPeriod(const std::vector<SignatureReview>& reviews, QDate from,
                                                       QDate to);

// A processor's signature block: without `signatures` the two empty lines
// "Realizado por" and "Revisado por"; with them, each signature of the period
// (meaning, name, date and time, its period, comment, "modificado después de
// la firma"), or the empty lines under "Sin firmar".
void WriteSignatureBlock(ReportPage& page, const std::vector<SignatureReview>* signatures, QDate from, QDate to);

// The summary page's list: for each processor, who signed which part of the
// period, or "sin firmar".
void WriteSignedSummary(ReportPage& page, const std::vector<std::pair<QString, const std::vector<SignatureReview>*>>& processors,
                        QDate from, QDate to);

}  // namespace densilab
