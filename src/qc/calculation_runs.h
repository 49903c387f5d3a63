#pragma once

namespace densilab {

class MessageService;
class QualityMethods;
class ReadingTable;
class StripFile;

// "Calcula": the six methods, once rows 7 to 15 all read as numbers other
// than 0. Otherwise one message and nothing changes.
void CalculateAll(const ReadingTable& table, QualityMethods& methods, MessageService& messages);

// "CARGAR + cálculos": loads the strip, then runs the six methods whatever
// the load did.
void LoadAndCalculate(StripFile& strip, QualityMethods& methods);

}  // namespace densilab
